#include "services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QMessageBox>
#include <QPrinterInfo>

#include "first_start.h"

namespace valdeen {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

Services DefaultServices() {
    Services services;
    services.showMessage = [](const MessageRequest& request) {
        QMessageBox box(ToQtIcon(request.icon), request.caption, request.text, QMessageBox::Ok, request.owner);
        if (request.owner != nullptr) {
            box.exec();
            return;
        }
        // A box without an owner leaves every window usable (QDialog::exec would block them
        // all); it still waits in an event loop of its own until it is closed.
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
        box.show();
        loop.exec();
    };
    services.beep = [] { QApplication::beep(); };
    services.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    services.printerInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    services.firstStartIniPath = [] { return DefaultFirstStartIniPath(); };
    return services;
}

Services& CurrentServices() {
    static Services services = DefaultServices();
    return services;
}

void ShowMessage(const MessageRequest& request) {
    if (const auto& show = CurrentServices().showMessage) show(request);
}

}  // namespace valdeen
