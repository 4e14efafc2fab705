// Shape selection: from the number of codewords a symbol must hold and the settings, its rows,
// columns and error correction; and what follows from a shape (width, row indicators).
#pragma once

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

// The row indicator codewords of row `row`: each row of a group of three carries the row count,
// the level and the column count, in a different order on each side. Inline: placement asks
// for two per row.
inline int32_t LeftRowIndicator(const TShape& shape, int32_t row) {
    const int32_t base = 30 * (row / 3);
    switch (row % 3) {
        case 0: return base + (shape.rows - 1) / 3;
        case 1: return base + 3 * shape.level + (shape.rows - 1) % 3;
        default: return base + shape.columns - 1;
    }
}

inline int32_t RightRowIndicator(const TShape& shape, int32_t row) {
    const int32_t base = 30 * (row / 3);
    switch (row % 3) {
        case 0: return base + shape.columns - 1;
        case 1: return base + (shape.rows - 1) / 3;
        default: return base + 3 * shape.level + (shape.rows - 1) % 3;
    }
}

}  // namespace orvane
