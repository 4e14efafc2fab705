#include <gtest/gtest.h>

#include <QDir>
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

}  // namespace
}  // namespace valdeen
