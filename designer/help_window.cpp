#include "help_window.h"

#include <QPointer>
#include <QTextBrowser>

namespace valdeen {

void ShowHelpWindow(const QUrl& url) {
    static QPointer<QTextBrowser> window;
    if (window.isNull()) {
        window = new QTextBrowser();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("HelpWindow"));
        window->setWindowTitle(QStringLiteral("帮助"));
        window->setAccessibleName(QStringLiteral("帮助页"));
        window->setOpenLinks(true);
        window->setOpenExternalLinks(false);
        window->resize(720, 560);
        // It never keeps the designer running once the main window is closed.
        window->setAttribute(Qt::WA_QuitOnClose, false);
    }
    window->setSource(url);
    if (window->document()->isEmpty())
        window->setPlainText(QStringLiteral("找不到帮助页：%1").arg(url.toLocalFile()));
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace valdeen
