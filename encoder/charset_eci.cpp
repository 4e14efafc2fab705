// Code pages and the ECI assignments of their character sets (AIM ECI registry).
#include "charset_eci.h"

#include <array>

namespace orvane {

namespace {

struct CharsetRow {
    uint32_t codePage;
    int32_t eci;
};

constexpr std::array<CharsetRow, 6> kCharsets{{
    {1252, 23},   // Windows-1252, Western European
    {936, 32},    // GB 18030, which holds every character of GBK (code page 936)
    {950, 28},    // Big5, traditional Chinese
    {932, 20},    // Shift JIS, Japanese
    {949, 30},    // KS X 1001 (EUC-KR), Korean
    {65001, 26},  // UTF-8
}};

}  // namespace

int32_t CharsetEci(uint32_t codePage) {
    for (const auto& row : kCharsets)
        if (row.codePage == codePage) return row.eci;
    return -1;
}

}  // namespace orvane
