// PNG files: 1-bit grey for a monochrome memory bitmap, 8-bit RGB otherwise, with the
// resolution in the pHYs chunk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devices/memory_bitmap.h"

namespace devices {

// Compression levels as zlib numbers them: 0 stores, 1 is fastest, 9 smallest; 6 is zlib's own
// default. A monochrome picture whose rows mostly repeat the row above (a symbol's) is
// compressed by deflate_rows, which copies those rows and spends the level's effort on the
// others; any other picture by libdeflate at the level.
inline constexpr int kPngFastestLevel = 1;
inline constexpr int kPngZlibDefaultLevel = 6;
inline constexpr int kPngSmallestLevel = 9;

// The whole PNG file, compressed at `level` (0 to 9); nothing (and `error` set) for a picture
// without pixels, a level outside 0 to 9, or a build without libdeflate.
std::optional<std::vector<uint8_t>> EncodePng(const MemoryBitmap& bitmap, int32_t dpi, int level, std::string& error);

// Writes EncodePng's bytes, replacing the file only when the write completes.
[[nodiscard]] bool SavePngFile(const MemoryBitmap& bitmap, int32_t dpi, int level, const std::filesystem::path& path,
                               std::string& error);

}  // namespace devices
