// Placement: the codeword matrix becomes one rectangle per bar, placed at the target rectangle
// and turned by the rotation, then stored and painted with a single solid brush.
#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "arith32.h"
#include "bar_kernels.h"
#include "codeword_bars.h"
#include "codeword_patterns.h"
#include "codewords.h"
#include "micro_pdf417.h"
#include "micro_placement.h"
#include "placement.h"

namespace orvane {

namespace {

// Element widths in modules, bar first. The stop pattern ends in a one-module bar, which is
// all that a truncated symbol keeps of it.
constexpr std::string_view kStartPattern = "81111113";
constexpr std::string_view kStopPattern = "711311121";
constexpr std::string_view kTruncatedStop = "1";

bool IsCodeword(int32_t value) { return static_cast<uint32_t>(value) <= static_cast<uint32_t>(kMaxCodeword); }

// The bar-space pattern of a codeword in `cluster` (0, 1, 2 for clusters 0, 3, 6): 17 modules,
// module 0 in bit 16; 0 for a value outside 0 to 928.
uint32_t CodewordPattern(int32_t cluster, int32_t codeword) {
    if (!IsCodeword(codeword)) return 0;
    return kCodewordPatterns[static_cast<std::size_t>(cluster)][static_cast<std::size_t>(codeword)] + 0x10000u;
}

// The bars of a start or stop pattern in modules from its start, worked out once from the widths.
struct TPatternBars {
    std::array<std::pair<int32_t, int32_t>, 5> bars{};  // first module, width
    std::size_t count = 0;
};

constexpr TPatternBars BarsOf(std::string_view widths) {
    TPatternBars p;
    int32_t m = 0;
    bool bar = true;
    for (const char digit : widths) {
        const int32_t width = digit - '0';
        if (bar) p.bars[p.count++] = {m, width};
        m += width;
        bar = !bar;
    }
    return p;
}

constexpr TPatternBars kStartBars = BarsOf(kStartPattern);
constexpr TPatternBars kStopBars = BarsOf(kStopPattern);
constexpr TPatternBars kTruncatedStopBars = BarsOf(kTruncatedStop);

// The start or stop pattern, each bar across every row, from column offset x. The pattern is a
// template argument, so that the loop over its few bars unrolls with the widths as constants.
template <uint32_t Rotation, const TPatternBars& pattern>
RECT* PlaceWidths(RECT* out, const TRowFrame& f, int32_t x) {
    for (std::size_t i = 0; i < pattern.count; ++i)
        *out++ = PlaceBar<Rotation>(f, x + pattern.bars[i].first * f.module, 0, pattern.bars[i].second * f.module,
                                    f.symbolHeight);
    return out;
}

// Each bar as one rectangle straight from its pattern, the rotation fixed for the symbol. Only
// for geometry that never wraps (PlacesWholeBars). A count without places needs no bar placed.
template <uint32_t Rotation>
void PlaceRuns(const TCodewordMatrix& m, TRowFrame frame, bool anyBad, TRectSink& sink) {
    const TShape& s = m.shape;
    sink.Commit(PlaceWidths<Rotation, kStartBars>(sink.Reserve(), frame, 0));
    const std::size_t perRow = static_cast<std::size_t>(s.columns) + (s.truncated ? 1 : 2);
    if (sink.CountsOnly() && !anyBad) {
        sink.Count(kBarsPerCodeword * perRow * static_cast<std::size_t>(s.rows));
    } else {
        const PlaceRowsKernel placeRows = ChosenPlaceRows();
        const TSymbolRows rows(m);
        // The caller's buffer takes every row in one step, the sink's own chunk a row at a time.
        const int32_t step = sink.Buffered() ? s.rows : 1;
        for (int32_t i = 0; i < s.rows; i += step) {
            frame.y = i * frame.rowHeight;
            // A codeword outside 0 to 928 draws nothing but keeps its column.
            RECT* const first = sink.Reserve();
            sink.Commit(placeRows(first, rows, i, std::min(i + step, s.rows), frame));
        }
    }
    const int32_t stopColumn = (s.columns + (s.truncated ? 2 : 3)) * frame.column;
    RECT* const stop = sink.Reserve();
    sink.Commit(s.truncated ? PlaceWidths<Rotation, kTruncatedStopBars>(stop, frame, stopColumn)
                            : PlaceWidths<Rotation, kStopBars>(stop, frame, stopColumn));
}

// `width` modules of `bits` (the first in the highest bit), dark ones as module rectangles, from
// module `m` of row `row`; modules of one bar merge in the sink.
void PlaceModules(const TRowFrame& f, int32_t row, int32_t m, uint32_t bits, int width, TRectSink& sink) {
    const int32_t y = Mul32(row, f.rowHeight);
    const auto rotation = static_cast<Rotation>(f.rotation);
    for (int k = 0; k < width; ++k)
        if (((bits >> (width - 1 - k)) & 1u) != 0)
            sink.AddModule(PlaceBar(f.rotation, f, Mul32(m + k, f.module), y, f.module, f.rowHeight), rotation);
}

// The start or stop pattern module run by module run, from module m.
void PlaceWidthsAsModules(const TRowFrame& f, int32_t m, std::string_view widths, TRectSink& sink) {
    const auto rotation = static_cast<Rotation>(f.rotation);
    int32_t x = Mul32(m, f.module);
    bool bar = true;
    for (const char digit : widths) {
        const int32_t width = Mul32(digit - '0', f.module);
        if (bar) sink.AddModule(PlaceBar(f.rotation, f, x, 0, width, f.symbolHeight), rotation);
        x = Add32(x, width);
        bar = !bar;
    }
}

// Every bar module by module: right for any geometry.
void PlaceModulesOfMatrix(const TCodewordMatrix& m, const TRowFrame& f, TRectSink& sink) {
    const TShape& s = m.shape;
    PlaceWidthsAsModules(f, 0, kStartPattern, sink);
    const TSymbolRows rows(m);
    std::array<int32_t, kMaxColumns + 2> row;
    for (int32_t i = 0; i < s.rows; ++i) {
        const std::size_t count = rows.Row(i, row);
        for (std::size_t j = 0; j < count; ++j)
            PlaceModules(f, i, static_cast<int32_t>(j + 1) * kModulesPerCodeword, CodewordPattern(i % 3, row[j]),
                         kModulesPerCodeword, sink);
    }
    PlaceWidthsAsModules(f, (s.columns + (s.truncated ? 2 : 3)) * kModulesPerCodeword,
                         s.truncated ? kTruncatedStop : kStopPattern, sink);
}

// A MicroPDF417 symbol: each row's row address patterns and codewords module by module, then
// the stop bar, one module wide across the whole symbol.
void PlaceMicro(const TCodewordMatrix& matrix, const TRowFrame& f, TRectSink& sink) {
    const TShape& s = matrix.shape;
    const TMicroVariant& v = kMicroVariants[static_cast<std::size_t>(s.microVariant)];
    const int32_t centreBefore = MicroCentreBefore(s.columns);
    int32_t m = 0;
    for (int32_t i = 0; i < s.rows; ++i) {
        const int left = MicroRapOfRow(v.leftRap, i);
        m = 0;
        PlaceModules(f, i, m, kSideRaps[static_cast<std::size_t>(left - 1)], kMicroRapModules, sink);
        m += kMicroRapModules;
        for (int32_t j = 0; j < s.columns; ++j) {
            if (j == centreBefore) {
                PlaceModules(f, i, m, kCentreRaps[static_cast<std::size_t>(MicroRapOfRow(v.centreRap, i) - 1)],
                             kMicroRapModules, sink);
                m += kMicroRapModules;
            }
            const int32_t codeword = matrix.codewords[static_cast<std::size_t>(i * s.columns + j)];
            PlaceModules(f, i, m, CodewordPattern(MicroClusterOfRap(left), codeword), kModulesPerCodeword, sink);
            m += kModulesPerCodeword;
        }
        PlaceModules(f, i, m, kSideRaps[static_cast<std::size_t>(MicroRapOfRow(v.rightRap, i) - 1)], kMicroRapModules,
                     sink);
        m += kMicroRapModules;
    }
    sink.AddModule(PlaceBar(f.rotation, f, Mul32(m, f.module), 0, f.module, f.symbolHeight),
                   static_cast<Rotation>(f.rotation));
}

// PlacesWholeBars for a symbol of `width` by `height` device units with rows `rowHeight` high.
bool WholeBarsFit(const SymbolSettings& settings, const RECT& target, int64_t rowHeight, int64_t width,
                  int64_t height) {
    if (settings.moduleWidth <= 0 || rowHeight <= 0) return false;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    const bool turned = IsQuarterTurn(settings.rotation);
    return width <= kMax && height <= kMax && target.left + (turned ? height : width) <= kMax &&
           target.top + (turned ? width : height) <= kMax;
}

}  // namespace

TRowHeight RowHeightFor(int32_t rows, const SymbolSettings& settings, const RECT& target) {
    // The target sets the row height when asked to fit it, or when its extent across the rows
    // is less than they want; a target with no extent there gives only a position.
    const int32_t available =
        IsQuarterTurn(settings.rotation) ? Sub32(target.right, target.left) : Sub32(target.bottom, target.top);
    const int32_t fitted = available / rows;
    const int64_t wanted =
        settings.rowRatio > 0 ? int64_t{settings.rowRatio} * settings.moduleWidth : int64_t{settings.moduleHeight};
    const bool fromTarget = settings.fitHeight || (available > 0 && fitted < wanted);
    return {fromTarget ? fitted : wanted, fromTarget};
}

// Positive module sizes keep every bar a rectangle with area, separated from the next by a space;
// coordinates that never wrap keep the rotation a plain mirror. Both together make the merged
// modules of a bar exactly the bar's own rectangle.
bool PlacesWholeBars(const TShape& shape, const SymbolSettings& settings, const RECT& target) {
    const int64_t rowHeight = RowHeightFor(shape.rows, settings, target).height;
    return WholeBarsFit(settings, target, rowHeight, SymbolModules(shape) * settings.moduleWidth,
                        shape.rows * rowHeight);
}

uint32_t PlaceMatrix(const TCodewordMatrix& matrix, const SymbolSettings& settings, RECT& bounds, RECT* rectBuffer,
                     HDC dc, COLORREF color, bool modulesOnly) {
    const TShape& shape = matrix.shape;
    const bool turned = IsQuarterTurn(settings.rotation);
    const auto [rowHeight, heightFromTarget] = RowHeightFor(shape.rows, settings, bounds);
    const int64_t symbolWidth = SymbolModules(shape) * settings.moduleWidth;
    const int64_t symbolHeight = rowHeight * shape.rows;
    // Rows that the target squeezes below one unit would make an invisible symbol, and an extent
    // beyond 32-bit coordinates would wrap around: both are refused before anything is placed.
    const auto fits = [](int64_t v) {
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    };
    if ((heightFromTarget && rowHeight < 1) || !fits(symbolWidth) || !fits(symbolHeight) ||
        !fits(bounds.left + (turned ? symbolHeight : symbolWidth)) ||
        !fits(bounds.top + (turned ? symbolWidth : symbolHeight)))
        return ResultWord(Error::DoesNotFit);

    TRowFrame frame;
    frame.rotation = static_cast<uint32_t>(settings.rotation);
    frame.symbolWidth = static_cast<int32_t>(symbolWidth);
    frame.symbolHeight = static_cast<int32_t>(symbolHeight);
    frame.left = bounds.left;
    frame.top = bounds.top;
    frame.module = settings.moduleWidth;
    frame.column = kModulesPerCodeword * settings.moduleWidth;
    frame.x0 = frame.column;  // the left row indicator's column
    frame.rowHeight = static_cast<int32_t>(rowHeight);

    // A codeword above 928 has no bars: error 3, the rest still placed and stored, none painted.
    const bool anyBad = std::any_of(matrix.codewords.begin(), matrix.codewords.end(),
                                    [](int32_t codeword) { return !IsCodeword(codeword); });
    std::size_t count = 0;
    {
        TRectSink sink(rectBuffer, anyBad ? nullptr : dc, color);
        const bool whole = !modulesOnly && WholeBarsFit(settings, bounds, rowHeight, symbolWidth, symbolHeight);
        if (shape.Micro() && whole) {
            ChosenPlaceMicro()(matrix, frame, sink);
        } else if (shape.Micro()) {
            PlaceMicro(matrix, frame, sink);
        } else if (!whole) {
            PlaceModulesOfMatrix(matrix, frame, sink);
        } else {
            switch (frame.rotation) {
                case 1: PlaceRuns<1>(matrix, frame, anyBad, sink); break;
                case 2: PlaceRuns<2>(matrix, frame, anyBad, sink); break;
                case 3: PlaceRuns<3>(matrix, frame, anyBad, sink); break;
                default: PlaceRuns<0>(matrix, frame, anyBad, sink); break;
            }
        }
        sink.Finish();
        count = sink.Size();
    }

    const int32_t across = frame.symbolHeight;
    const int32_t along = frame.symbolWidth;
    bounds.right = Add32(bounds.left, turned ? across : along);
    bounds.bottom = Add32(bounds.top, turned ? along : across);
    return ResultWord(anyBad ? Error::BadCodeword : Error::None, static_cast<uint32_t>(count));
}

}  // namespace orvane
