// Placement: the codeword matrix becomes bars, one rectangle each, placed at the target rectangle
// and turned by the rotation; the rectangles go to the caller's buffer and to the device.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "codeword_matrix.h"
#include "orvane/symbol_settings.h"
#include "platform/system.h"

namespace orvane {

// Where the rectangles of one symbol go: the caller's buffer (may be null), the device (may be
// null; painted with one solid brush, made when the first rectangle is painted), and the count.
// Without either only the count is kept, and bars need not be placed to be counted.
class TRectSink {
public:
    TRectSink(RECT* buffer, HDC dc, COLORREF color) : FBuffer(buffer), FDc(dc), FColor(color) {}
    ~TRectSink();
    TRectSink(const TRectSink&) = delete;
    TRectSink& operator=(const TRectSink&) = delete;

    // Only the count is wanted.
    bool CountsOnly() const { return FBuffer == nullptr && FDc == nullptr; }
    // Reserve gives room in the caller's buffer, which has room for the whole symbol, rather
    // than in the sink's chunk.
    bool Buffered() const { return FBuffer != nullptr; }
    // Counts `n` rectangles that were not placed (CountsOnly).
    void Count(std::size_t n) { FCount += n; }

    // Room for up to kChunk rectangles (the rest of the symbol when Buffered): in the caller's
    // buffer, or in the sink's own chunk.
    RECT* Reserve() {
        FReserved = FBuffer != nullptr ? FBuffer + FCount : FChunk.data();
        return FReserved;
    }
    // The rectangles from the last Reserve up to `end` are complete: stored, and painted. Inline,
    // as placement commits every row.
    void Commit(const RECT* end) {
        const auto n = static_cast<std::size_t>(end - FReserved);
        if (FDc != nullptr) Paint({FReserved, n});
        FCount += n;
    }

    // A rectangle of a bar drawn module by module: it continues the previous one when it touches
    // it along the reading direction of `rotation` (every pattern ends in a space, so only the
    // modules of one bar join), and is stored once the next one does not continue it.
    void AddModule(const RECT& r, Rotation rotation);
    // Stores the module rectangle still open. Call once at the end.
    void Finish();

    std::size_t Size() const { return FCount; }

    // The most rectangles one placement step writes: a row of data columns and two indicators,
    // four bars each; the start and stop patterns have fewer.
    static constexpr std::size_t kChunk = 4 * (kMaxColumns + 2);

private:
    void Paint(std::span<const RECT> rects);

    RECT* FBuffer;
    HDC FDc;
    COLORREF FColor;
    HBRUSH FBrush = nullptr;
    bool FBrushMade = false;
    bool FPaintFailed = false;
    std::size_t FCount = 0;
    RECT* FReserved = nullptr;
    bool FModuleOpen = false;
    RECT FModule{};
    std::array<RECT, kChunk> FChunk;  // not cleared: every rectangle is written before it is read
};

// The row height in device units for a symbol of `rows` rows at `target`, and whether the
// target set it: rows of a symbol turned by 90 degrees stack along the target's width.
struct TRowHeight {
    int64_t height = 0;
    bool fromTarget = false;
};
TRowHeight RowHeightFor(int32_t rows, const SymbolSettings& settings, const RECT& target);

// True when each bar of a symbol of `shape` placed at `target` can be placed whole, with the
// same rectangles as module by module: positive module sizes, and coordinates that never wrap.
bool PlacesWholeBars(const TShape& shape, const SymbolSettings& settings, const RECT& target);

// Places the matrix at `bounds` with the settings' module sizes, rotation and row height, into
// `sink`, and writes the extent back into `bounds`. Returns the result word: error 1 when the
// rows would be squeezed below one unit or the extent leaves 32-bit coordinates (nothing placed,
// `bounds` unchanged), error 3 with the count when a codeword lies above 928 (nothing painted).
// `modulesOnly` places every bar module by module even where it could be placed whole.
uint32_t PlaceMatrix(const TCodewordMatrix& matrix, const SymbolSettings& settings, RECT& bounds, RECT* rectBuffer,
                     HDC dc, COLORREF color, bool modulesOnly = false);

}  // namespace orvane
