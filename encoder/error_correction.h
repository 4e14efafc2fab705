// Reed-Solomon error correction over GF(929), usable apart from the symbol object so that each
// multiply-add kernel can be held against the others.
#pragma once

#include <cstdint>
#include <span>

#include "rs_kernels.h"

namespace orvane {

// Writes the k = coefficients.size() error-correction codewords of `data` into `out` (k slots,
// highest register first). Every data value is reduced modulo 929 on the way in.
void ComputeErrorCorrection(std::span<const int32_t> data, std::span<const uint16_t> coefficients,
                            std::span<int32_t> out, DivideKernel kernel = ChosenDivide());

}  // namespace orvane
