// PNG files through libpng: 1-bit grey for a monochrome memory bitmap, 8-bit RGB otherwise,
// with the resolution in the pHYs chunk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory_bitmap.h"

namespace platform {

// The whole PNG file; nothing (and `error` set) when libpng fails or is not built in.
std::optional<std::vector<uint8_t>> EncodePng(const MemoryBitmap& bitmap, int32_t dpi, std::string& error);

// Writes EncodePng's bytes, replacing the file only when the write completes.
[[nodiscard]] bool SavePngFile(const MemoryBitmap& bitmap, int32_t dpi, const std::filesystem::path& path,
                               std::string& error);

}  // namespace platform
