// The desktop services the designer calls (message boxes, the beep, the browser, the printer
// list, where the first-start flag lives), gathered in one replaceable table so that tests can
// record what the program asks for instead of showing dialogs or opening a browser.
#pragma once

#include <functional>

#include <QString>
#include <QUrl>

class QWidget;

namespace valdeen {

enum class MessageIcon { Information, Warning, Critical };

// One message box: caption, text, icon and owner window (null: no owner). Always one OK button.
struct MessageRequest {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    QWidget* owner = nullptr;
};

struct Services {
    std::function<void(const MessageRequest&)> showMessage;
    std::function<void()> beep;
    std::function<void(const QUrl&)> openUrl;
    std::function<bool()> printerInstalled;
    std::function<QString()> firstStartIniPath;
};

// The real services: QMessageBox, QApplication::beep, QDesktopServices, QPrinterInfo, the INI
// file beside the executable (or in the user's configuration folder).
Services DefaultServices();

// The table in force; tests assign their recorders to its members.
Services& CurrentServices();

// Shows a modal message box with one OK button through the current services.
void ShowMessage(const MessageRequest& request);

}  // namespace valdeen
