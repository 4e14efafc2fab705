// The run tests that choose between the compaction modes at a position of the text. Defined here
// rather than in one source file so that the compaction loops, which ask them for every byte,
// can have them inlined.
#pragma once

#include "barcode.h"
#include "text_table.h"

namespace orvane {

// Runs at least this long switch compaction mode; shorter ones stay in byte compaction.
inline constexpr int kNumericRunMin = 14;
inline constexpr int kTextRunMin = 6;

inline bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

inline bool TPDF417Barcode::IsDoubleByte(int32_t p, int32_t last) const {
    // No supported code page starts a two-byte character below 0x80 (UTF-8 included): most
    // bytes of most texts need no look at the code page.
    if (p >= last || Byte(p) < 0x80) return false;
    return platform::DecodesToOneUnit(FCodePage, Byte(p), Byte(p + 1));
}

inline bool TPDF417Barcode::IsNumericRun(int32_t p, int32_t last) const {
    int count = 0;
    for (int32_t q = p; q <= last && count < kNumericRunMin; ++q, ++count)
        if (!IsDigit(Byte(q)) || IsDoubleByte(q, last)) break;
    return count >= kNumericRunMin;
}

inline bool TPDF417Barcode::IsTextChar(int32_t p, int32_t last) const {
    if (IsDoubleByte(p, last)) return false;
    const uint8_t b = Byte(p);
    return b < TextTable.size() && TextValue(TextTable[b]) >= 0;
}

inline bool TPDF417Barcode::IsTextRun(int32_t p, int32_t last) const {
    int count = 0;
    for (int32_t q = p; q <= last && count < kTextRunMin; ++q, ++count)
        if (!IsTextChar(q, last)) break;
    return count >= kTextRunMin;
}

}  // namespace orvane
