// The colours offered for the bars, by name: the 16 standard colours and 4 extended ones, in
// the order the designer's list shows them. The command-line tool accepts the same names.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/gdi.h"

namespace picture {

struct NamedColor {
    std::string_view name;   // as the list shows it ("Money Green")
    std::string_view alias;  // another accepted spelling, or empty
    COLORREF color;
};

std::span<const NamedColor> NamedColors();

// The colour of a name in NamedColors, matched without case and spaces ("moneygreen", "Sky
// Blue"), or of #RRGGBB.
std::optional<COLORREF> ColorByName(std::string_view text);

}  // namespace picture
