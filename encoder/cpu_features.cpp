// The processor check behind the choice of kernels.
#include "cpu_features.h"

namespace orvane {

bool ProcessorHasAvx2() {
#if ORVANE_HAVE_AVX2_KERNEL
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

}  // namespace orvane
