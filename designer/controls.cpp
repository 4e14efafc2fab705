#include "controls.h"

#include <QKeyEvent>
#include <QTextBlock>

namespace valdeen {

TLabeledEdit::TLabeledEdit(const QString& caption, QWidget* parent) : QLineEdit(parent), label_(caption, parent) {}

void TLabeledEdit::PlaceLabel() { label_.move(x(), y() - label_.height() - 2); }

void TLabeledEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    PlaceLabel();
}

TScrollBox::TScrollBox(QWidget* parent) : QFrame(parent), client_(this) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void TScrollBox::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    client_.setGeometry(contentsRect());
}

void TScrollBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    client_.setGeometry(contentsRect());
}

void TScrollBox::ClientArea::mousePressEvent(QMouseEvent* event) { event->accept(); }

QString TMemo::LinesText() const {
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        line.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ControlModifier) textCursor().insertBlock();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace valdeen
