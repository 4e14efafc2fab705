// The encoding pass: walks FText and hands each run to numeric, text or byte compaction, and the
// run tests that choose between them.
#include "barcode.h"
#include "text_table.h"

namespace orvane {

namespace {
// Runs at least this long switch compaction mode; shorter ones stay in byte compaction.
constexpr int kNumericRunMin = 14;
constexpr int kTextRunMin = 6;

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }
}  // namespace

void TPDF417Barcode::EncodeData() {
    // The pad codewords after the data are written by FinishBuild, up to the capacity only.
    FCodewordCount = 1;
    FHalfPending = false;
    // The ECI of the character set comes first; a reader stays in text compaction across it.
    if (FCharsetEci >= 0) {
        AddCodeword(kGliSmall);
        AddCodeword(FCharsetEci);
    }
    const int32_t last = Last();
    int32_t pos = 1;
    // Once the buffer is full the text fits no symbol (the capacity check reports it), so a huge
    // text stops here instead of being walked to its end.
    while (pos <= last && FCodewordCount < kSlots) {
        if (IsNumericRun(pos, last)) {
            EncodeNumeric(pos, last);
        } else if (IsTextRun(pos, last)) {
            // A symbol starts in text compaction; later text runs must latch back to it.
            if (pos > 1) AddCodeword(kLatchText);
            EncodeText(pos, last);
        } else {
            EncodeBytes(pos, last);
        }
    }
}

bool TPDF417Barcode::IsDoubleByte(int32_t p, int32_t last) const {
    // No supported code page starts a two-byte character below 0x80 (UTF-8 included): most
    // bytes of most texts need no look at the code page.
    if (p >= last || Byte(p) < 0x80) return false;
    return platform::DecodesToOneUnit(FCodePage, Byte(p), Byte(p + 1));
}

bool TPDF417Barcode::IsNumericRun(int32_t p, int32_t last) const {
    int count = 0;
    for (int32_t q = p; q <= last && count < kNumericRunMin; ++q, ++count)
        if (!IsDigit(Byte(q)) || IsDoubleByte(q, last)) break;
    return count >= kNumericRunMin;
}

bool TPDF417Barcode::IsTextChar(int32_t p, int32_t last) const {
    if (IsDoubleByte(p, last)) return false;
    const uint8_t b = Byte(p);
    return b < TextTable.size() && TextValue(TextTable[b]) >= 0;
}

bool TPDF417Barcode::IsTextRun(int32_t p, int32_t last) const {
    int count = 0;
    for (int32_t q = p; q <= last && count < kTextRunMin; ++q, ++count)
        if (!IsTextChar(q, last)) break;
    return count >= kTextRunMin;
}

}  // namespace orvane
