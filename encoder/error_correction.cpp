// Reed-Solomon error correction over GF(929): the remainder of the data polynomial divided by
// the level's generator, computed with a shift register of k cells.
#include "error_correction.h"

#include <array>

#include "barcode.h"
#include "ec_coefficients.h"

namespace orvane {

namespace {

constexpr uint32_t kPrime = 929;

}  // namespace

// The registers are kept as the negated cells of the textbook divider, never reduced: after any
// number of steps cell j is a sum of at most j + 1 products t * a. Shifting the register is a
// move of its window one slot down a buffer, so each step is one multiply-add over k cells and
// one reduction for the next feedback value.
void ComputeErrorCorrection(std::span<const int32_t> data, std::span<const uint16_t> coefficients,
                            std::span<int32_t> out, MultiplyAddKernel kernel) {
    const int k = static_cast<int>(coefficients.size());
    const std::size_t n = data.size();
    std::array<uint32_t, TPDF417Barcode::kSlots + 1> buffer;
    if (k == 0 || n + static_cast<std::size_t>(k) > buffer.size() || out.size() != coefficients.size()) return;
    for (std::size_t i = 0; i < n + static_cast<std::size_t>(k); ++i) buffer[i] = 0;

    uint32_t* cells = buffer.data() + n;
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t d = static_cast<uint32_t>(data[i]) % kPrime;
        const uint32_t t = (d + kPrime - cells[k - 1] % kPrime) % kPrime;
        --cells;  // cell j takes the old cell j - 1; the new cell 0 starts at 0
        kernel(cells, coefficients.data(), t, k);
    }
    for (int s = 0; s < k; ++s) out[static_cast<std::size_t>(s)] = static_cast<int32_t>(cells[k - 1 - s] % kPrime);
}

void TPDF417Barcode::AddErrorCorrection(int32_t n) {
    const std::span<const uint16_t> a = ErrorCorrectionCoefficients(FEcLevel);
    const int32_t k = static_cast<int32_t>(a.size());
    if (k == 0 || k != FEcCount || n < 1 || n + k > kSlots) return;
    ComputeErrorCorrection(std::span<const int32_t>(FCodewords.data(), static_cast<std::size_t>(n)), a,
                           std::span<int32_t>(FCodewords.data() + n, static_cast<std::size_t>(k)));
}

}  // namespace orvane
