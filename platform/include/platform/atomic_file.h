// Writing a file all at once: the bytes go to a temporary file beside the target, which is
// renamed over it only when complete, so a failure never leaves a partial file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

// Writes `bytes` to `path`, replacing an existing file. On failure returns false, sets `error`
// to a message naming the file and the cause, and leaves `path` as it was.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                       std::string& error);

}  // namespace platform
