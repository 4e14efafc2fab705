// Reed-Solomon error correction over GF(929): the remainder of the data polynomial divided by
// the level's generator, computed from the level's precomputed rows or with a shift register of
// k cells.
#include "error_correction.h"

#include <array>
#include <bit>

#include "codewords.h"
#include "ec_coefficients.h"

namespace orvane {

namespace {

constexpr uint32_t kPrime = 929;
// Data and error-correction values together, at most: a symbol's slots and one more.
constexpr std::size_t kMaxValues = static_cast<std::size_t>(kCodewordSlots) + 1;
static_assert(kMaxValues == kRowsMaxValues, "the row kernels take every data count the divider takes");

// The rows of the level whose coefficients these are, or null: the level follows from the count.
const PositionRows* RowsOf(std::span<const uint16_t> coefficients) {
    // Level L has 2^(L+1) coefficients.
    const std::size_t k = coefficients.size();
    if (k < 2 || k > 512 || (k & (k - 1)) != 0) return nullptr;  // no popcount call for has_single_bit
    const int level = std::countr_zero(k) - 1;
    return coefficients.data() == ErrorCorrectionCoefficients(level).data() ? PositionRowsOfLevel(level) : nullptr;
}

}  // namespace

void ComputeErrorCorrection(std::span<const int32_t> data, std::span<const uint16_t> coefficients,
                            std::span<int32_t> out) {
    const PositionRows* rows = RowsOf(coefficients);
    if (rows == nullptr) {
        ComputeErrorCorrection(data, coefficients, out, ChosenDivide());
        return;
    }
    if (data.size() + coefficients.size() > kMaxValues || out.size() != coefficients.size()) return;
    ChosenRows()(data.data(), data.size(), *rows, out.data());
}

void ComputeErrorCorrection(std::span<const int32_t> data, std::span<const uint16_t> coefficients,
                            std::span<int32_t> out, DivideKernel kernel) {
    const int k = static_cast<int>(coefficients.size());
    const std::size_t n = data.size();
    std::array<uint32_t, kMaxValues> cells;
    if (k == 0 || n + static_cast<std::size_t>(k) > cells.size() || out.size() != coefficients.size()) return;
    for (std::size_t i = 0; i < n + static_cast<std::size_t>(k); ++i) cells[i] = 0;
    kernel(data.data(), n, coefficients.data(), k, cells.data());
    // The cells are the negated registers, so they are the codewords as they stand.
    for (int s = 0; s < k; ++s)
        out[static_cast<std::size_t>(s)] = static_cast<int32_t>(cells[static_cast<std::size_t>(k - 1 - s)] % kPrime);
}

}  // namespace orvane
