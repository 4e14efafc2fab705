// Test helpers: read a painted symbol back with the zxing-cpp reader.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/memory_bitmap.h"

namespace testing_support {

// Scans the bitmap for one PDF417 symbol; returns its bytes, or nothing when none is found.
std::optional<std::string> ScanPdf417(const platform::MemoryBitmap& bitmap);

// Scans an 8-bit grey image (row-major, `width` x `height`).
std::optional<std::string> ScanPdf417Grey(const std::vector<uint8_t>& grey, int width, int height);

}  // namespace testing_support
