// The bars of the 929 codewords in clusters 0, 3 and 6, for drawing each bar whole.
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

// kCodewordBars[c][v]: the four bars of codeword v in cluster 3 * c, byte i for bar i: first
// module (0 to 16) in bits 3 to 7, width in modules (1 to 6) in bits 0 to 2.
extern const std::array<std::array<uint32_t, 929>, 3> kCodewordBars;

}  // namespace orvane
