#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QFile>

#include "errors.h"
#include "first_start.h"
#include "ini_file.h"
#include "main_form.h"
#include "recorder.h"

namespace valdeen {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(FirstStart, IniFileLiesBesideTheProgramOrInTheConfigFolder) {
    EXPECT_EQ(FirstStartIniPath(QStringLiteral("/opt/v/valdeen"), true, QStringLiteral("/home/u/.config")),
              QStringLiteral("/opt/v/valdeen.ini"));
    EXPECT_EQ(FirstStartIniPath(QStringLiteral("/opt/v/Valdeen.exe"), true, QStringLiteral("/c")),
              QStringLiteral("/opt/v/Valdeen.ini"));
    EXPECT_EQ(FirstStartIniPath(QStringLiteral("/usr/bin/valdeen"), false, QStringLiteral("/home/u/.config")),
              QStringLiteral("/home/u/.config/valdeen.ini"));
}

TEST(FirstStart, FirstStartWritesTheFlagAndOpensTheHelpPageOnce) {
    testing::ServiceRecorder recorder;
    {
        TfrmMain form;
        ASSERT_EQ(recorder.opened.size(), 1u);
        EXPECT_TRUE(recorder.opened[0].isLocalFile());
        EXPECT_TRUE(recorder.opened[0].toLocalFile().endsWith(QStringLiteral("valdeen-help.html")));
    }
    const QByteArray ini = ReadAll(recorder.iniPath);
    EXPECT_TRUE(ini.contains("[AppProperty]")) << ini.constData();
    EXPECT_TRUE(ini.contains("AppFirstStart=1")) << ini.constData();
    recorder.Clear();
    TfrmMain second;
    EXPECT_TRUE(recorder.opened.empty());
    EXPECT_TRUE(recorder.messages.empty());
}

TEST(FirstStart, StoredValueIsReadAsAnInteger) {
    const struct {
        const char* stored;
        bool opensHelp;
    } cases[] = {
        {"AppFirstStart=1", false},    {"AppFirstStart=0", true},      {"AppFirstStart=abc", true},
        {"AppFirstStart=0x10", false}, {"appfirststart = 7", false},   {"AppFirstStart=", true},
        {"Other=1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        testing::ServiceRecorder recorder;
        WriteAll(recorder.iniPath, QByteArray("; kept\r\n[Other]\r\nAppFirstStart=1\r\n[AppProperty]\r\n") + c.stored +
                                       "\r\nKeep=yes\r\n");
        TfrmMain form;
        EXPECT_EQ(recorder.opened.size(), c.opensHelp ? 1u : 0u);
        const QByteArray after = ReadAll(recorder.iniPath);
        EXPECT_TRUE(after.contains("; kept") && after.contains("Keep=yes")) << after.constData();
        EXPECT_TRUE(TIniFile(recorder.iniPath).ReadBool(QStringLiteral("AppProperty"), QStringLiteral("AppFirstStart"),
                                                        false));
    }
}

TEST(FirstStart, UnwritableFileIsReportedAndTheWindowStillOpens) {
    testing::ServiceRecorder recorder;
    // A folder that cannot exist because a file has its name; this holds for root too.
    WriteAll(recorder.dir.filePath(QStringLiteral("file")), "x");
    recorder.iniPath = recorder.dir.filePath(QStringLiteral("file/valdeen.ini"));
    TfrmMain form;
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, AppTitle());
    EXPECT_EQ(recorder.messages[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Unable to write to ")));
    EXPECT_TRUE(recorder.opened.empty());
    ASSERT_NE(form.Preview(), nullptr);
    EXPECT_GT(form.Preview()->width(), 0);
}

// An INI file that is there but cannot be read may hold anything: writing the flag would leave
// only that key. It is left whole, and the write reports why. Root reads every file, so the
// write runs in a child process that has given up root.
TEST(FirstStart, UnreadableFileIsNeverOverwritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("valdeen.ini"));
    const QByteArray kept = "[Other]\r\nKeep=yes\r\n";
    WriteAll(path, kept);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const uid_t nobody = 65534;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    }

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
        try {
            TIniFile(path).WriteBool(QStringLiteral("AppProperty"), QStringLiteral("AppFirstStart"), true);
        } catch (const EIniFileException& e) {
            ::_exit(e.Message().contains(QStringLiteral("不能记录首次启动")) ? 0 : 2);
        }
        ::_exit(1);  // written over
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file was written over; 2: another message; 3: no other user";
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(ReadAll(path), kept);
}

}  // namespace
}  // namespace valdeen
