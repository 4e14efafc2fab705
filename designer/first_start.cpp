#include "first_start.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace valdeen {

QString FirstStartIniPath(const QString& executablePath, bool executableFolderWritable, const QString& configHome) {
    const QFileInfo exe(executablePath);
    QString name = exe.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0) name.truncate(dot);
    name += QStringLiteral(".ini");
    const QString folder = executableFolderWritable ? exe.path() : configHome;
    return QDir(folder).filePath(name);
}

QString DefaultFirstStartIniPath() {
    const QString exe = QCoreApplication::applicationFilePath();
    const QString folder = QFileInfo(exe).path();
    const bool writable = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::home().filePath(QStringLiteral(".config"));
    if (!writable) QDir().mkpath(configHome);  // a fresh account may not have it yet
    return FirstStartIniPath(exe, writable, configHome);
}

QString HelpPagePath() {
    const QDir dir(QCoreApplication::applicationDirPath());
    const QString beside = dir.filePath(QStringLiteral("valdeen-help.html"));
    if (QFileInfo::exists(beside)) return beside;
    return QDir::cleanPath(dir.filePath(QStringLiteral("../share/valdeen/valdeen-help.html")));
}

}  // namespace valdeen
