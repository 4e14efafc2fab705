// Writing an output file without harming what was there. A regular file is replaced whole: the
// bytes go to a temporary file in the same folder, renamed over it only when complete, keeping
// its permissions. Anything else that exists under the name (a device, a FIFO, a descriptor of
// this process such as /dev/stdout) is opened and written in place, never replaced. A symlink
// is followed and its target written; the link stays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `path` as described above. On failure returns false, sets `error` to a
// message naming the file and the cause, and leaves what was at `path` as it was (a partly
// written device or FIFO excepted) with no temporary file behind. Safe to call from several
// threads at once.
[[nodiscard]] bool WriteOutputFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                   std::string& error);

// Writes all of `bytes` to the open descriptor `fd` (standard output, say), which `name`
// describes in the error message. False with `error` set when any write fails.
[[nodiscard]] bool WriteToDescriptor(int fd, std::span<const uint8_t> bytes, std::string_view name,
                                     std::string& error);

// A function run when SIGINT, SIGTERM or SIGHUP ends the program during or between writes,
// after the temporary files have been removed; it must be async-signal-safe (write(2) only).
// The signal then takes its default course. Null removes it.
void SetInterruptNotice(void (*notice)(int signal));

}  // namespace platform
