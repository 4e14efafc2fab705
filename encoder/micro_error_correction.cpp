// MicroPDF417 error correction: every symbol is one block of the row method, so each codeword is
// a sum of rows with no wait from one data codeword to the next, where the divider waits for
// every feedback value.
#include "micro_error_correction.h"

#include <algorithm>
#include <array>

#include "error_correction.h"
#include "micro_tables.h"
#include "rs_kernels.h"

namespace orvane {

namespace {

// The most cells of any count's rows: 50 codewords padded to 56.
constexpr std::size_t kMaxMicroCells = 56;

}  // namespace

void ComputeMicroErrorCorrection(std::span<const int32_t> data, std::span<int32_t> out) {
    const int count = static_cast<int>(out.size());
    const PositionRows* rows = MicroPositionRows(count);
    if (rows == nullptr || data.size() > static_cast<std::size_t>(rows->block) ||
        static_cast<std::size_t>(rows->k) > kMaxMicroCells) {
        ComputeErrorCorrection(data, MicroCoefficients(count), out);
        return;
    }
    std::array<int32_t, kMaxMicroCells> padded;
    ChosenRows()(data.data(), data.size(), *rows, padded.data());
    // The padding cells are the highest registers, written first: the codewords follow them.
    const auto first = padded.begin() + (rows->k - count);
    std::copy(first, first + count, out.begin());
}

}  // namespace orvane
