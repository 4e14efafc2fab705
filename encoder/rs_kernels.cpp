// Multiply-add kernels of the error correction and the choice between them.
#include "rs_kernels.h"

#if ORVANE_HAVE_AVX2_KERNEL
#include <immintrin.h>
#endif

namespace orvane {

void MultiplyAddPortable(uint32_t* c, const uint16_t* a, uint32_t t, int k) {
    if (k < 8) {
        for (int j = 0; j < k; ++j) c[j] += t * a[j];
        return;
    }
    // Fixed blocks of eight let the compiler use vector registers without a remainder loop.
    for (int j = 0; j < k; j += 8)
        for (int l = 0; l < 8; ++l) c[j + l] += t * a[j + l];
}

#if ORVANE_HAVE_AVX2_KERNEL
__attribute__((target("avx2"))) void MultiplyAddAvx2(uint32_t* c, const uint16_t* a, uint32_t t, int k) {
    if (k < 8) {
        for (int j = 0; j < k; ++j) c[j] += t * a[j];
        return;
    }
    // Each 32-bit lane holds a value below 2^15 in its low half and 0 in its high half, so the
    // signed 16-bit multiply-add of a lane pair is exactly the 32-bit product.
    const __m256i factor = _mm256_set1_epi32(static_cast<int32_t>(t));
    for (int j = 0; j < k; j += 8) {
        const __m256i coefficients =
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + j)));
        __m256i* cell = reinterpret_cast<__m256i*>(c + j);
        _mm256_storeu_si256(cell, _mm256_add_epi32(_mm256_loadu_si256(cell), _mm256_madd_epi16(coefficients, factor)));
    }
}
#endif

bool ProcessorHasAvx2() {
#if ORVANE_HAVE_AVX2_KERNEL
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

MultiplyAddKernel ChosenMultiplyAdd() {
#if ORVANE_HAVE_AVX2_KERNEL
    static const MultiplyAddKernel chosen = ProcessorHasAvx2() ? MultiplyAddAvx2 : MultiplyAddPortable;
    return chosen;
#else
    return MultiplyAddPortable;
#endif
}

}  // namespace orvane
