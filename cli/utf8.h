// UTF-8 input to the UTF-16 text that DrawPDF417 takes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Decodes strict UTF-8 (no overlong forms, surrogates or values above U+10FFFF). On failure
// returns nothing and sets `badOffset` to the offset of the first byte that is not valid.
std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes, std::size_t& badOffset);

}  // namespace cli
