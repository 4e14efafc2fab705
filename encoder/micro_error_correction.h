// The error correction of a MicroPDF417 symbol, by the row method from its generated rows.
#pragma once

#include <cstdint>
#include <span>

namespace orvane {

// Writes the out.size() error-correction codewords of `data` into `out`, highest register first,
// as ComputeErrorCorrection does with the coefficients of that count (MicroCoefficients); a count
// that no variant uses, or more data than its largest variant holds, takes the divider.
void ComputeMicroErrorCorrection(std::span<const int32_t> data, std::span<int32_t> out);

}  // namespace orvane
