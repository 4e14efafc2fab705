// Shape selection: from the number of codewords a symbol must hold and the settings, its rows,
// columns and error correction; and what follows from a shape (width, row indicators).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "orvane/symbol_settings.h"

namespace orvane {

struct TShape {
    int32_t columns = 0;  // data columns
    int32_t rows = 0;
    int32_t level = 0;       // error-correction level (PDF417)
    int32_t ecCount = 0;     // error-correction codewords
    int microVariant = -1;   // index into kMicroVariants for MicroPDF417, else -1
    bool truncated = false;  // PDF417 without right row indicators, one-bar stop pattern
    // Slots for descriptor, data, pads and trailer.
    int32_t Capacity() const { return columns * rows - ecCount; }
    bool Micro() const { return microVariant >= 0; }
};

// The shape of a PDF417 symbol for `codewords` slots (descriptor, data and trailer), or nothing
// when none holds them within the requested rows and columns and 928 codewords, or the settings
// name no level, rotation or shape (error 1). The automatic level grows with the data.
std::optional<TShape> SelectShape(int32_t codewords, const SymbolSettings& settings);

// The smallest MicroPDF417 variant that holds `codewords` data codewords within the requested
// rows and columns, or nothing.
std::optional<TShape> SelectMicroShape(int32_t codewords, const SymbolSettings& settings);

// Width of a row in modules: start, left row indicator, data, right row indicator and stop
// pattern, or the MicroPDF417 row with its row address patterns.
int64_t SymbolModules(const TShape& shape);

// The row indicators of a shape. Each row of a group of three carries the row count, the level
// or the column count on each side, in a different order per place in the group, plus 30 per
// group before it: three values per side, worked out once per symbol.
struct TRowIndicators {
    std::array<int32_t, 3> left{};
    std::array<int32_t, 3> right{};

    explicit TRowIndicators(const TShape& shape) {
        const int32_t rows = (shape.rows - 1) / 3;
        const int32_t level = 3 * shape.level + (shape.rows - 1) % 3;
        const int32_t columns = shape.columns - 1;
        left = {rows, level, columns};
        right = {columns, rows, level};
    }
    int32_t Left(int32_t row) const { return 30 * (row / 3) + left[static_cast<std::size_t>(row % 3)]; }
    int32_t Right(int32_t row) const { return 30 * (row / 3) + right[static_cast<std::size_t>(row % 3)]; }
};

// The row indicator codewords of row `row`.
inline int32_t LeftRowIndicator(const TShape& shape, int32_t row) { return TRowIndicators(shape).Left(row); }
inline int32_t RightRowIndicator(const TShape& shape, int32_t row) { return TRowIndicators(shape).Right(row); }

}  // namespace orvane
