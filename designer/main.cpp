// Valdeen, the PDF417 designer: one window that drives a live preview of the symbol.
#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "main_form.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("valdeen"));
    valdeen::TfrmMain frmMain;
    // Centred on the screen.
    if (const QScreen* screen = frmMain.screen())
        frmMain.move(screen->availableGeometry().center() - frmMain.rect().center());
    frmMain.show();
    return app.exec();
}
