// Huffman codes as deflate (RFC 1951) sends them: lengths limited to a number of bits, and the
// canonical codes for those lengths.
#pragma once

#include <cstdint>
#include <span>

namespace devices {

// The longest code deflate allows.
inline constexpr int kLongestCode = 15;

// Code lengths of at most `limit` bits (1 to kLongestCode) for symbols of the given counts, 0
// for a symbol of count 0; at most 2^limit symbols may have a count. The code is complete (the sum of 2^-length is one,
// as inflaters demand) and has at least two symbols: a lone used symbol is given a partner of count 0. Within the limit
// the total of count times length is the least Huffman's merging gives.
void LimitedCodeLengths(std::span<const uint32_t> counts, int limit, std::span<uint8_t> lengths);

// The canonical code for each length (shorter codes first, then by symbol), bit-reversed as
// deflate writes them, first bit lowest; symbols of length 0 are left as they are.
void CanonicalCodes(std::span<const uint8_t> lengths, std::span<uint16_t> codes);

}  // namespace devices
