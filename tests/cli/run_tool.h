// Running the orvane program from tests, in a private scratch folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cli_testing {

struct RunResult {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args` (no shell), feeding `input` on standard input.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input = "");
// Runs the orvane program under test.
RunResult RunTool(const std::vector<std::string>& args, const std::string& input = "");

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // The names of the files in the folder, sorted.
    std::vector<std::string> Listing() const;

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace cli_testing
