// The inner step of Reed-Solomon error correction, c[j] += t * a[j] over k registers, in a
// portable form and, on x86 processors that have it, an AVX2 form chosen at run time.
// Values stay below 929, so no product needs a reduction: a register holds a sum of at most
// 512 products below 929 * 929, which fits in 32 bits.
#pragma once

#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ORVANE_HAVE_AVX2_KERNEL 1
#else
#define ORVANE_HAVE_AVX2_KERNEL 0
#endif

namespace orvane {

// c[j] += t * a[j] for j = 0 to k - 1; k is a power of two, t and every a[j] below 929.
using MultiplyAddKernel = void (*)(uint32_t* c, const uint16_t* a, uint32_t t, int k);

void MultiplyAddPortable(uint32_t* c, const uint16_t* a, uint32_t t, int k);
#if ORVANE_HAVE_AVX2_KERNEL
// Needs a processor with AVX2 (see ProcessorHasAvx2).
void MultiplyAddAvx2(uint32_t* c, const uint16_t* a, uint32_t t, int k);
#endif

// True when the AVX2 kernel exists in this build and the processor runs it.
bool ProcessorHasAvx2();

// The fastest kernel this processor runs, chosen once.
MultiplyAddKernel ChosenMultiplyAdd();

}  // namespace orvane
