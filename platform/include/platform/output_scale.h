// Screen pixels to output pixels: the one rounding rule that the designer and the command-line
// tool share, so that both make the same picture from the same settings.
#pragma once

#include <cstdint>

namespace platform {

// dpi x length / screenDpi to the nearest integer, halves to the even neighbour. The product is
// formed in 64 bits: 9999 dpi times a long preview would overflow 32.
int64_t ScaleLength(int32_t dpi, int64_t length, int32_t screenDpi);

}  // namespace platform
