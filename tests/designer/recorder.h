// Replaces the designer's desktop services for one test: message boxes, beeps, opened pages
// and save dialogs are recorded, the first-start file goes to a private folder.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <vector>

#include "services.h"

namespace valdeen::testing {

class ServiceRecorder {
public:
    ServiceRecorder() : saved_(CurrentServices()) {
        iniPath = dir.filePath(QStringLiteral("valdeen.ini"));
        Services& s = CurrentServices();
        s.showMessage = [this](const MessageRequest& r) { messages.push_back(r); };
        s.beep = [this] { ++beeps; };
        s.openUrl = [this](const QUrl& url) { opened.push_back(url); };
        s.printerInstalled = [this] { return printerInstalled; };
        s.firstStartIniPath = [this] { return iniPath; };
        s.savePicturePath = [this](const SaveDialogRequest& r) {
            dialogs.push_back(r);
            return chosenPath;
        };
    }
    ~ServiceRecorder() { CurrentServices() = saved_; }
    ServiceRecorder(const ServiceRecorder&) = delete;
    ServiceRecorder& operator=(const ServiceRecorder&) = delete;

    void Clear() {
        messages.clear();
        beeps = 0;
        opened.clear();
        dialogs.clear();
    }

    QTemporaryDir dir;
    QString iniPath;
    bool printerInstalled = false;
    std::vector<MessageRequest> messages;
    int beeps = 0;
    std::vector<QUrl> opened;
    // The save dialogs opened, and the path each one answers (empty: cancelled).
    std::vector<SaveDialogRequest> dialogs;
    QString chosenPath;

private:
    Services saved_;
};

}  // namespace valdeen::testing
