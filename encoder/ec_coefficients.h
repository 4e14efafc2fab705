// Reed-Solomon generator coefficients of the nine error-correction levels.
#pragma once

#include <cstdint>
#include <span>

namespace orvane {

// Coefficients a0..a(k-1) for `level` (k = 2^(level+1)); empty for a level outside 0 to 8.
std::span<const uint16_t> ErrorCorrectionCoefficients(int level);

}  // namespace orvane
