// Assembling the codeword matrix: descriptor, data, pads, trailer, error correction.
#include "codeword_matrix.h"

#include <algorithm>

#include "codewords.h"
#include "ec_coefficients.h"
#include "error_correction.h"
#include "micro_error_correction.h"

namespace orvane {

namespace {

constexpr std::size_t At(int32_t i) { return static_cast<std::size_t>(i); }

// The error correction of the shape's capacity, behind it: the matrix is complete.
TCodewordMatrix Protect(std::span<int32_t> slots, const TShape& shape, std::span<const uint16_t> coefficients) {
    const int32_t capacity = shape.Capacity();
    ComputeErrorCorrection(slots.first(At(capacity)), coefficients, slots.subspan(At(capacity), At(shape.ecCount)));
    return {shape, slots.first(At(shape.columns * shape.rows))};
}

}  // namespace

TCodewordMatrix AssembleMatrix(std::span<int32_t> slots, int32_t dataEnd, std::span<const int32_t> trailer,
                               const TShape& shape) {
    const int32_t capacity = shape.Capacity();
    const auto trailerStart = slots.begin() + (capacity - static_cast<int32_t>(trailer.size()));
    slots[0] = capacity;
    std::fill(slots.begin() + dataEnd, trailerStart, kLatchText);
    std::copy(trailer.begin(), trailer.end(), trailerStart);
    return Protect(slots, shape, ErrorCorrectionCoefficients(shape.level));
}

TCodewordMatrix AssembleMicroMatrix(std::span<int32_t> slots, int32_t dataCount, const TShape& shape) {
    const int32_t capacity = shape.Capacity();
    std::fill(slots.begin() + dataCount, slots.begin() + capacity, kLatchText);
    ComputeMicroErrorCorrection(slots.first(At(capacity)), slots.subspan(At(capacity), At(shape.ecCount)));
    return {shape, slots.first(At(shape.columns * shape.rows))};
}

}  // namespace orvane
