// Small widgets the main form is built from: an edit that carries its caption label, the
// framed preview area and the memo that takes no line breaks from the Enter key.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

namespace valdeen {

// The caption label of a TLabeledEdit: a label of its own kind, so that colouring "every
// label" of a form can pass it by.
class TBoundLabel : public QLabel {
public:
    using QLabel::QLabel;
};

// A line edit with its caption label 2 pixels above it, left-aligned with it. The label is a
// sibling in the same parent and follows the edit wherever it goes.
class TLabeledEdit : public QLineEdit {
public:
    TLabeledEdit(const QString& caption, QWidget* parent);

    TBoundLabel& EditLabel() { return label_; }
    const TBoundLabel& EditLabel() const { return label_; }

    // Moves and sizes the edit and takes the label along (also while hidden, when Qt holds
    // back the move events).
    void SetBounds(int left, int top, int width, int height);

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    void PlaceLabel();

    TBoundLabel label_;
};

// The preview area: a one-pixel flat frame around a client area that holds its children, so
// that child positions count from inside the frame.
class TScrollBox : public QFrame {
public:
    explicit TScrollBox(QWidget* parent);

    // Parent for the area's children; its size is the client size.
    QWidget* Client() { return &client_; }
    int ClientWidth() const { return client_.width(); }
    int ClientHeight() const { return client_.height(); }

    // Moves and sizes the area and its client at once (also while hidden).
    void SetBounds(int left, int top, int width, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Presses inside the area stay here: they must not reach the form and move the window.
    class ClientArea : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void mousePressEvent(QMouseEvent* event) override;
    };

    ClientArea client_;
};

// The multi-line data box. The Enter key inserts no line break (Ctrl+Enter still does, as
// with the platform's memo); LinesText joins the lines with CR LF.
class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent) : QPlainTextEdit(parent) {}

    QString LinesText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace valdeen
