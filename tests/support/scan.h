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

// One symbol as the reader reports it, with its Macro PDF417 (structured append) fields; index
// and count are -1 when the symbol is not part of a set.
struct ScannedSymbol {
    std::string bytes;
    int index = -1;
    int count = -1;
    std::string id;
};

// Scans an 8-bit grey image for one PDF417 symbol with its structured-append fields.
std::optional<ScannedSymbol> ScanPdf417Symbol(const std::vector<uint8_t>& grey, int width, int height);

// Converts a painted bitmap to the grey image that the scanners take.
std::vector<uint8_t> GreyOf(const platform::MemoryBitmap& bitmap);

}  // namespace testing_support
