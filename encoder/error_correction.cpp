// Reed-Solomon error correction over GF(929): the remainder of the data polynomial divided by
// the level's generator, computed with a shift register of k cells.
#include <array>

#include "barcode.h"
#include "ec_coefficients.h"

namespace orvane {

namespace {

constexpr int32_t kPrime = 929;

}  // namespace

void TPDF417Barcode::AddErrorCorrection(int32_t n) {
    const std::span<const uint16_t> a = ErrorCorrectionCoefficients(FEcLevel);
    const int32_t k = static_cast<int32_t>(a.size());
    if (k == 0 || k != FEcCount || n < 1 || n + k > kSlots) return;

    std::array<int32_t, 512> c{};
    for (int32_t s = 0; s < k; ++s) FCodewords[static_cast<std::size_t>(n + s)] = 0;

    for (int32_t i = 0; i < n; ++i) {
        // Reduce on the way in: slots may hold values above 928 that only fail when drawn.
        const int32_t d = static_cast<int32_t>(static_cast<uint32_t>(FCodewords[static_cast<std::size_t>(i)]) % kPrime);
        const int32_t t = (d + c[static_cast<std::size_t>(k - 1)]) % kPrime;
        for (int32_t j = k - 1; j >= 1; --j)
            c[static_cast<std::size_t>(j)] =
                (c[static_cast<std::size_t>(j - 1)] + kPrime - (t * a[static_cast<std::size_t>(j)]) % kPrime) % kPrime;
        c[0] = (kPrime - (t * a[0]) % kPrime) % kPrime;
    }
    for (int32_t s = 0; s < k; ++s) {
        const int32_t value = c[static_cast<std::size_t>(k - 1 - s)];
        FCodewords[static_cast<std::size_t>(n + s)] = (kPrime - value) % kPrime;
    }
}

}  // namespace orvane
