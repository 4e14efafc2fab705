// Placing the bars of one row of codewords as rectangles on the device, each bar whole: a
// portable form for each rotation and, on x86 processors that have it, an AVX2 form chosen at
// run time. Both are for geometry known not to wrap around (no coordinate leaves 32 bits).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "cpu_features.h"
#include "platform/system.h"

namespace orvane {

// Where the bars of one row go. A bar in symbol coordinates runs along the row from x to x + a
// and across it from y to y + b; the rotation turns that onto the device.
struct TRowFrame {
    uint32_t rotation = 0;     // 0 to 3, as in the options
    int32_t symbolWidth = 0;   // along the rows, before turning
    int32_t symbolHeight = 0;
    int32_t left = 0;          // the target's top-left corner on the device
    int32_t top = 0;
    int32_t x0 = 0;            // offset of the first codeword's column
    int32_t column = 0;        // width of one codeword's column (17 modules)
    int32_t module = 0;        // module width
    int32_t y = 0;             // the row's offset across the rows
    int32_t rowHeight = 0;
};

// Where a bar lands on the device under each rotation.
template <uint32_t Rotation>
RECT PlaceBar(const TRowFrame& f, int32_t x, int32_t y, int32_t a, int32_t b) {
    if constexpr (Rotation == 1)  // left 90 degrees: the start pattern ends up at the bottom
        return {f.left + y, f.top + f.symbolWidth - x - a, f.left + y + b, f.top + f.symbolWidth - x};
    else if constexpr (Rotation == 2)  // right 90 degrees: the start pattern at the top
        return {f.left + f.symbolHeight - y - b, f.top + x, f.left + f.symbolHeight - y, f.top + x + a};
    else if constexpr (Rotation == 3)  // 180 degrees
        return {f.left + f.symbolWidth - x - a, f.top + f.symbolHeight - y - b, f.left + f.symbolWidth - x,
                f.top + f.symbolHeight - y};
    else
        return {f.left + x, f.top + y, f.left + x + a, f.top + y + b};
}

// Writes the four bars of each codeword (bars from kCodewordBars' `cluster`), the codewords in
// consecutive columns from frame.x0, and returns the slot after the last bar. A codeword outside
// 0 to 928 draws nothing but keeps its column.
using PlaceRowKernel = RECT* (*)(RECT* out, std::span<const int32_t> codewords,
                                 const std::array<uint32_t, 929>& cluster, const TRowFrame& frame);

RECT* PlaceRowPortable(RECT* out, std::span<const int32_t> codewords, const std::array<uint32_t, 929>& cluster,
                       const TRowFrame& frame);
#if ORVANE_HAVE_AVX2_KERNEL
// Needs a processor with AVX2 (see ProcessorHasAvx2).
RECT* PlaceRowAvx2(RECT* out, std::span<const int32_t> codewords, const std::array<uint32_t, 929>& cluster,
                   const TRowFrame& frame);
#endif

// The fastest kernel this processor runs, chosen once.
PlaceRowKernel ChosenPlaceRow();

}  // namespace orvane
