// The character table of text compaction: for each byte value 0 to 127, its text value and the
// sub-modes (Alpha, Lower, Mixed, Punctuation) that hold it.
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

// Bits 0-7: the value 0 to 29 as a signed byte, -1 for a byte without a text value.
// Bits 8-11: the set of sub-modes holding the character, bit n for sub-mode n (TSubMode).
extern const std::array<uint16_t, 128> TextTable;

// The signed text value of an entry.
constexpr int TextValue(uint16_t entry) { return static_cast<int8_t>(entry & 0xFF); }
// The sub-mode set of an entry.
constexpr uint8_t TextSubModes(uint16_t entry) { return static_cast<uint8_t>(entry >> 8); }

}  // namespace orvane
