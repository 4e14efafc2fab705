// Placing the bars of rows of codewords as rectangles on the device, each bar whole: a portable
// form for each rotation and, on x86 processors that have it, an AVX2 form chosen at run time.
// Both are for geometry known not to wrap around (no coordinate leaves 32 bits).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "arith32.h"
#include "codeword_matrix.h"
#include "cpu_features.h"
#include "platform/system.h"

namespace orvane {

// Where the bars of one row go. A bar in symbol coordinates runs along the row from x to x + a
// and across it from y to y + b; the rotation turns that onto the device.
struct TRowFrame {
    uint32_t rotation = 0;    // 0 to 3, as in the options
    int32_t symbolWidth = 0;  // along the rows, before turning
    int32_t symbolHeight = 0;
    int32_t left = 0;  // the target's top-left corner on the device
    int32_t top = 0;
    int32_t x0 = 0;      // offset of the first codeword's column
    int32_t column = 0;  // width of one codeword's column (17 modules)
    int32_t module = 0;  // module width
    int32_t y = 0;       // the row's offset across the rows
    int32_t rowHeight = 0;
};

// Where a bar lands on the device under each rotation: the one transform every placement uses.
// Coordinates wrap around in 32 bits rather than overflow.
constexpr RECT PlaceBar(uint32_t rotation, const TRowFrame& f, int32_t x, int32_t y, int32_t a, int32_t b) {
    switch (rotation) {
        case 1:  // left 90 degrees: the start pattern ends up at the bottom
            return {Add32(f.left, y), Add32(f.top, Sub32(Sub32(f.symbolWidth, x), a)), Add32(f.left, Add32(y, b)),
                    Add32(f.top, Sub32(f.symbolWidth, x))};
        case 2:  // right 90 degrees: the start pattern at the top
            return {Add32(f.left, Sub32(Sub32(f.symbolHeight, y), b)), Add32(f.top, x),
                    Add32(f.left, Sub32(f.symbolHeight, y)), Add32(f.top, Add32(x, a))};
        case 3:  // 180 degrees
            return {Add32(f.left, Sub32(Sub32(f.symbolWidth, x), a)), Add32(f.top, Sub32(Sub32(f.symbolHeight, y), b)),
                    Add32(f.left, Sub32(f.symbolWidth, x)), Add32(f.top, Sub32(f.symbolHeight, y))};
        default: return {Add32(f.left, x), Add32(f.top, y), Add32(f.left, Add32(x, a)), Add32(f.top, Add32(y, b))};
    }
}

// The same with the rotation fixed at compile time, for the loops that place every bar.
template <uint32_t Rotation>
constexpr RECT PlaceBar(const TRowFrame& f, int32_t x, int32_t y, int32_t a, int32_t b) {
    return PlaceBar(Rotation, f, x, y, a, b);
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

// The rows of a PDF417 matrix as placement draws them: each row's left row indicator, its data
// codewords and (unless truncated) its right row indicator, in consecutive columns.
struct TSymbolRows {
    explicit TSymbolRows(const TCodewordMatrix& matrix)
        : data(matrix.codewords),
          columns(matrix.shape.columns),
          truncated(matrix.shape.truncated),
          indicators(matrix.shape) {}

    // Row i in drawing order, written into `row`; returns its length.
    std::size_t Row(int32_t i, std::array<int32_t, kMaxColumns + 2>& row) const {
        const auto n = static_cast<std::size_t>(columns);
        const std::span<const int32_t> codewords = data.subspan(static_cast<std::size_t>(i) * n, n);
        row[0] = indicators.Left(i);
        std::copy(codewords.begin(), codewords.end(), row.begin() + 1);
        if (truncated) return n + 1;
        row[n + 1] = indicators.Right(i);
        return n + 2;
    }

    std::span<const int32_t> data;  // columns x rows, row by row
    int32_t columns;
    bool truncated;
    TRowIndicators indicators;
};

// Writes the bars of rows `first` to `end - 1` of `rows`, each row's from kCodewordBars' cluster
// i % 3: row `first` at frame.y and each next one frame.rowHeight further, every row from
// frame.x0. Returns the slot after the last bar. A codeword outside 0 to 928 draws nothing but
// keeps its column. One call for many rows spares the set-up of a call per row.
using PlaceRowsKernel = RECT* (*)(RECT* out, const TSymbolRows& rows, int32_t first, int32_t end,
                                  const TRowFrame& frame);

RECT* PlaceRowsPortable(RECT* out, const TSymbolRows& rows, int32_t first, int32_t end, const TRowFrame& frame);
#if ORVANE_HAVE_AVX2_KERNEL
// Needs a processor with AVX2 (see ProcessorHasAvx2).
RECT* PlaceRowsAvx2(RECT* out, const TSymbolRows& rows, int32_t first, int32_t end, const TRowFrame& frame);
#endif

// The fastest rows kernel this processor runs, chosen once.
PlaceRowsKernel ChosenPlaceRows();

}  // namespace orvane
