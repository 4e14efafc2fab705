#include "picture/colors.h"

#include <array>
#include <charconv>
#include <string>

#include "orvane/orvane.h"

namespace picture {

namespace {

constexpr std::array kColors{
    // Standard colours.
    NamedColor{"Black", "", ORVANE_RGB(0, 0, 0)},
    NamedColor{"Maroon", "", ORVANE_RGB(128, 0, 0)},
    NamedColor{"Green", "", ORVANE_RGB(0, 128, 0)},
    NamedColor{"Olive", "", ORVANE_RGB(128, 128, 0)},
    NamedColor{"Navy", "", ORVANE_RGB(0, 0, 128)},
    NamedColor{"Purple", "", ORVANE_RGB(128, 0, 128)},
    NamedColor{"Teal", "", ORVANE_RGB(0, 128, 128)},
    NamedColor{"Gray", "grey", ORVANE_RGB(128, 128, 128)},
    NamedColor{"Silver", "", ORVANE_RGB(192, 192, 192)},
    NamedColor{"Red", "", ORVANE_RGB(255, 0, 0)},
    NamedColor{"Lime", "", ORVANE_RGB(0, 255, 0)},
    NamedColor{"Yellow", "", ORVANE_RGB(255, 255, 0)},
    NamedColor{"Blue", "", ORVANE_RGB(0, 0, 255)},
    NamedColor{"Fuchsia", "", ORVANE_RGB(255, 0, 255)},
    NamedColor{"Aqua", "", ORVANE_RGB(0, 255, 255)},
    NamedColor{"White", "", ORVANE_RGB(255, 255, 255)},
    // Extended colours.
    NamedColor{"Money Green", "", ORVANE_RGB(192, 220, 192)},
    NamedColor{"Sky Blue", "", ORVANE_RGB(166, 202, 240)},
    NamedColor{"Cream", "", ORVANE_RGB(255, 251, 240)},
    NamedColor{"Medium Gray", "medgray", ORVANE_RGB(160, 160, 164)},
};

// Lower case without spaces: "Money Green" and "moneygreen" meet.
std::string Key(std::string_view text) {
    std::string key;
    for (const char c : text)
        if (c != ' ') key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return key;
}

}  // namespace

std::span<const NamedColor> NamedColors() { return kColors; }

std::optional<COLORREF> ColorByName(std::string_view text) {
    if (text.size() == 7 && text[0] == '#') {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
        if (ec != std::errc() || end != text.data() + 7) return std::nullopt;
        return ORVANE_RGB(value >> 16, value >> 8, value);
    }
    const std::string key = Key(text);
    for (const NamedColor& entry : kColors)
        if (key == Key(entry.name) || (!entry.alias.empty() && key == entry.alias)) return entry.color;
    return std::nullopt;
}

}  // namespace picture
