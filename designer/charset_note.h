// The warning the designer shows when the text holds characters that the code page the
// library encodes in cannot carry: they would go into the symbol as '?'.
#pragma once

#include <cstdint>

#include <QString>

namespace valdeen {

// One line naming the first character of `text` that `codePage` cannot carry (its place, the
// character and its code point), and how many there are; empty when every character fits.
QString UnrepresentableNote(const QString& text, uint32_t codePage);

}  // namespace valdeen
