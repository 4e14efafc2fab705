// A batch reads its file a line at a time: 100 MB of mostly blank lines go through within a
// 1 GB address space.
#include <gtest/gtest.h>

#include <fstream>

#include "pictures.h"
#include "run_tool.h"

namespace cli_testing {
namespace {

TEST(ToolBatchMemory, HundredMegabytesOfBlankLinesWithinOneGigabyte) {
    ScratchFolder folder;
    constexpr std::size_t kBlankLines = 100 * 1024 * 1024;
    {
        std::ofstream out(folder / "list.txt", std::ios::binary);
        out << "first label\n";
        const std::string blanks(1024 * 1024, '\n');
        for (std::size_t done = 0; done < kBlankLines; done += blanks.size()) out << blanks;
        out << "last label\n";
        ASSERT_TRUE(out.flush());
    }
    const std::string last = std::to_string(kBlankLines + 2);
    // Two jobs: each worker thread reserves address space of its own, which would make the
    // limit depend on the machine's core count.
    const RunResult run = RunProgram("sh", {"-c", "ulimit -v 1048576 && exec \"$@\"", "sh", ORVANE_TOOL, "--batch",
                                            folder / "list.txt", "-j", "2", "-o", folder / "label-{n}.png"});
    std::filesystem::remove(folder / "list.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"label-1.png", "label-" + last + ".png"}));
    EXPECT_EQ(Scan(ReadPng(folder / "label-1.png")), "first label");
    EXPECT_EQ(Scan(ReadPng(folder / ("label-" + last + ".png"))), "last label");
}

}  // namespace
}  // namespace cli_testing
