// Which vector kernels this build holds, and whether the processor runs them.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ORVANE_HAVE_AVX2_KERNEL 1
#else
#define ORVANE_HAVE_AVX2_KERNEL 0
#endif

namespace orvane {

// True when the AVX2 kernels exist in this build and the processor runs them.
bool ProcessorHasAvx2();

}  // namespace orvane
