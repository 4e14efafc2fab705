// Batches: a line that no symbol can hold fails alone, and any number of jobs gives the files,
// messages and exit status of a single job, in the same order.
#include <gtest/gtest.h>

#include "line_reader.h"
#include "pictures.h"
#include "run_tool.h"

namespace cli_testing {
namespace {

TEST(ToolBatch, EveryJobCountGivesTheSameFilesAndMessages) {
    ScratchFolder folder;
    std::string list;
    for (int n = 1; n <= 40; ++n) {
        if (n == 2)
            list += std::string(cli::kMaxLineBytes + 1, 'y');  // more than a symbol holds
        else if (n % 7 == 0)
            list += "bad \\G999999 GLI";  // refused by the encoder
        else if (n % 11 == 0)
            list += "\xCE\xA9 not in code page 1252";  // a warning, still made
        else if (n % 5 != 0)
            list += "label " + std::to_string(n) + std::string(n * 3, '0' + n % 10);
        list += n % 2 == 0 ? "\r\n" : "\n";  // blank lines (n % 5 == 0) are skipped
    }
    WriteBytes(folder / "list.txt", list);
    std::vector<RunResult> runs;
    for (const std::string jobs : {"1", "3"}) {
        std::filesystem::create_directory(folder.path() / jobs);
        runs.push_back(RunTool({"--batch", folder / "list.txt", "--escapes", "--codepage", "1252", "-j", jobs, "-o",
                                folder / (jobs + "/{n}.png")}));
    }
    EXPECT_EQ(runs[0].status, 1);
    EXPECT_EQ(runs[1].status, 1);
    EXPECT_EQ(runs[0].err, runs[1].err);
    const std::string& err = runs[0].err;
    // Every message, in line order, and the summary last.
    std::size_t at = 0;
    const std::string tooLong = "line 2: longer than " + std::to_string(cli::kMaxLineBytes) + " bytes";
    for (const std::string message : {tooLong.c_str(), "line 7: a GLI escape", "line 11: some characters",
                                      "line 14: a GLI", "line 21: a GLI", "line 22: some characters", "line 28: a GLI",
                                      "line 33: some characters", "line 35: a GLI", "6 of 33 symbols failed"}) {
        const std::size_t found = err.find(message, at);
        ASSERT_NE(found, std::string::npos) << message << " after " << at << " in\n" << err;
        at = found + message.size();
    }
    for (int n = 1; n <= 40; ++n) {
        const std::string name = std::to_string(n) + ".png";
        const bool made = n != 2 && n % 7 != 0 && (n % 5 != 0 || n % 11 == 0);
        ASSERT_EQ(std::filesystem::exists(folder.path() / "1" / name), made) << name;
        if (made) {
            EXPECT_EQ(ReadBytes(folder.path() / "1" / name), ReadBytes(folder.path() / "3" / name)) << name;
        }
    }
    EXPECT_EQ(Scan(ReadPng(folder / "3/13.png")), "label 13" + std::string(39, '3'));
}

// "-" reads the lines from standard input: the same files and messages as the lines in a file,
// a line longer than the reader's buffer included.
TEST(ToolBatch, StandardInputGivesWhatAFileGives) {
    ScratchFolder folder;
    const std::string list = "first\n\xCE\xA9 omega\r\n\n" + std::string(70000, '7') + "\nlast";
    WriteBytes(folder / "list.txt", list);
    std::filesystem::create_directory(folder.path() / "file");
    std::filesystem::create_directory(folder.path() / "in");
    const RunResult fromFile =
        RunTool({"--batch", folder / "list.txt", "--codepage", "1252", "-o", folder / "file/{n}.png"});
    const RunResult fromInput = RunTool({"--batch", "-", "--codepage", "1252", "-o", folder / "in/{n}.png"}, list);
    EXPECT_EQ(fromInput.status, fromFile.status);
    EXPECT_EQ(fromInput.err, fromFile.err);
    EXPECT_NE(fromInput.err.find("line 2: some characters"), std::string::npos) << fromInput.err;
    EXPECT_NE(fromInput.err.find("line 4: longer than"), std::string::npos) << fromInput.err;
    for (const std::string name : {"1.png", "2.png", "5.png"}) {
        ASSERT_TRUE(std::filesystem::exists(folder.path() / "in" / name)) << name;
        EXPECT_EQ(ReadBytes(folder.path() / "in" / name), ReadBytes(folder.path() / "file" / name)) << name;
    }
    EXPECT_EQ(Scan(ReadPng(folder / "in/5.png")), "last");
}

}  // namespace
}  // namespace cli_testing
