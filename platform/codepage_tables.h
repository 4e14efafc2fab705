// The conversion tables of the double-byte code pages (platform/codepage_936.cpp and its
// siblings), generated once from glibc's iconv by tools/gen_codepages.py.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform {

// 256 values: UTF-16 units when decoding, byte codes when encoding.
using CodePageRow = std::array<uint16_t, 256>;

// What an encoding row holds for a unit the code page lacks (0xFF is never a lead byte).
inline constexpr uint16_t kNoBytes = 0xFFFF;

// One code page: indexes into its rows, which are shared wherever two are alike.
struct DoubleByteTable {
    // By the high byte of a unit: the row giving, by its low byte, the unit's byte, its
    // lead << 8 | trail, or kNoBytes.
    std::array<uint16_t, 256> encode;
    // By lead byte: the row giving, by trail byte, the unit of the pair (U+FFFD where undefined).
    std::array<uint16_t, 256> pairs;
    // The row giving the unit of each single byte (U+FFFD where undefined).
    uint16_t single;
    std::span<const CodePageRow> rows;

    uint16_t Encode(char16_t u) const { return rows[encode[u >> 8]][u & 0xFF]; }
    char16_t Single(uint8_t b) const { return rows[single][b]; }
    char16_t Pair(uint8_t lead, uint8_t trail) const { return rows[pairs[lead]][trail]; }
};

extern const DoubleByteTable kCodePage936;
extern const DoubleByteTable kCodePage932;
extern const DoubleByteTable kCodePage949;
extern const DoubleByteTable kCodePage950;

}  // namespace platform
