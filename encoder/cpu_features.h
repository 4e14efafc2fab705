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

// The kernel to run: `avx2` where this build holds the AVX2 kernels and the processor runs
// them, `portable` otherwise. A build without them never names `avx2`, which does not exist there.
#if ORVANE_HAVE_AVX2_KERNEL
#define ORVANE_CHOOSE_KERNEL(avx2, portable) (::orvane::ProcessorHasAvx2() ? (avx2) : (portable))
#else
#define ORVANE_CHOOSE_KERNEL(avx2, portable) (portable)
#endif
