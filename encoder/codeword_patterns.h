// The bar-space patterns of the 929 codewords in clusters 0, 3 and 6.
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

// kCodewordPatterns[c][v]: codeword v in cluster 3 * c, modules 2 to 17 (module 2 highest).
extern const std::array<std::array<uint16_t, 929>, 3> kCodewordPatterns;

}  // namespace orvane
