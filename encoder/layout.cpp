// Symbol layout: the shape (columns, rows, error-correction count) and its width.
#include "codewords.h"
#include "micro_pdf417.h"
#include "shape.h"

namespace orvane {

namespace {

// The automatic level grows with the amount of data, the descriptor slot included.
int32_t AutomaticLevel(int32_t codewords) {
    if (codewords < 41) return 2;
    if (codewords < 161) return 3;
    if (codewords < 321) return 4;
    return 5;
}

}  // namespace

std::optional<TShape> SelectShape(int32_t codewords, const SymbolSettings& settings) {
    // Requests outside the symbology's limits are refused rather than drawn.
    if (settings.level > kMaxLevel || !settings.OptionsInRange() || !settings.ShapeInRange()) return std::nullopt;
    TShape shape;
    shape.truncated = settings.truncated;
    shape.level = settings.level < 0 ? AutomaticLevel(codewords) : settings.level;
    shape.ecCount = 2 << shape.level;
    shape.columns = settings.columns;
    shape.rows = settings.rows;
    const bool rowsChosen = settings.rows <= 0;
    const bool columnsChosen = settings.columns <= 0;

    if (rowsChosen && columnsChosen) {
        // Joint search, rows first; an exact fit is accepted.
        shape.columns = 1;
        shape.rows = kMinRows;
        while (shape.Capacity() < codewords && !(shape.columns == kMaxColumns && shape.rows == kMaxRows)) {
            if (shape.rows < kMaxRows) ++shape.rows;
            if (shape.columns < kMaxColumns && shape.Capacity() < codewords) ++shape.columns;
        }
    } else if (columnsChosen) {
        // Rows fixed: an exact fit still gets one more column.
        shape.columns = 1;
        while (shape.columns < kMaxColumns && shape.Capacity() <= codewords) ++shape.columns;
    } else if (rowsChosen) {
        shape.rows = kMinRows;
        while (shape.rows < kMaxRows && shape.Capacity() <= codewords) ++shape.rows;
    }

    // The searches can overshoot the largest symbol the error correction protects although the
    // data would fit within it; step the chosen dimensions back while they may. Shapes within
    // the limit are never touched.
    const auto total = [&shape] { return shape.columns * shape.rows; };
    if (codewords + shape.ecCount <= kMaxSymbolCodewords) {
        if (rowsChosen)
            while (total() > kMaxSymbolCodewords && shape.rows > kMinRows &&
                   shape.columns * (shape.rows - 1) - shape.ecCount >= codewords)
                --shape.rows;
        if (columnsChosen)
            while (total() > kMaxSymbolCodewords && shape.columns > 1 &&
                   (shape.columns - 1) * shape.rows - shape.ecCount >= codewords)
                --shape.columns;
    }
    // Refused from the counts alone: a shape beyond the largest protected symbol, or one too
    // small for the data.
    if (total() > kMaxSymbolCodewords || shape.Capacity() < codewords) return std::nullopt;
    return shape;
}

std::optional<TShape> SelectMicroShape(int32_t codewords, const SymbolSettings& settings) {
    const int variant = ChooseMicroVariant(codewords, settings.rows, settings.columns);
    if (variant < 0) return std::nullopt;
    const TMicroVariant& v = kMicroVariants[static_cast<std::size_t>(variant)];
    TShape shape;
    shape.columns = v.columns;
    shape.rows = v.rows;
    shape.ecCount = v.ecCount;
    shape.microVariant = variant;
    return shape;
}

int64_t SymbolModules(const TShape& shape) {
    if (shape.Micro()) return MicroModules(shape.columns);
    // Start pattern, left indicator, data, right indicator 17 modules each, stop pattern 18; a
    // truncated symbol keeps only the stop pattern's last bar and drops the right indicator.
    const int64_t columns = int64_t{shape.columns} + (shape.truncated ? 2 : 4);
    return columns * kModulesPerCodeword + 1;
}

}  // namespace orvane
