// Windows code pages on top of glibc's iconv: the system ANSI code page and the conversions
// between UTF-16 and 8-bit text that the encoder relies on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The system ANSI code page, fixed once when the program or library loads: ORVANE_CODEPAGE when
// it names a supported code page, otherwise from the locale (LC_ALL, LC_CTYPE, LANG).
uint32_t GetACP();

// The rule behind GetACP, for tests: `override` is ORVANE_CODEPAGE's value and `locale` the
// locale name in force (either may be null). zh_CN/zh_SG 936, zh_TW/zh_HK 950, ja 932, ko 949,
// anything else 1252.
uint32_t ChooseAnsiCodePage(const char* override, const char* locale);

// True for the code pages this platform converts: 1252, 936, 932, 949, 950.
bool IsCodePageSupported(uint32_t codePage);

// True for the double-byte code pages (936, 932, 949, 950).
bool IsDoubleByteCodePage(uint32_t codePage);

// UTF-16 to the code page, with no flags: a character the code page cannot represent (and a lone
// surrogate) becomes one default character '?'; no look-alike substitutes. An unsupported code
// page gives 1252.
std::string WideCharToMultiByte(uint32_t codePage, std::u16string_view text);

// The code page's bytes to UTF-16 units. A byte or pair the code page does not define still
// gives one unit each (U+FFFD), so the count of units tells how the bytes split into characters.
std::u16string MultiByteToWideChar(uint32_t codePage, std::string_view bytes);

// True when the two bytes decode to one UTF-16 unit: a lead byte and a valid trail byte of a
// double-byte code page (assigned or not, as on Windows). Always false on a single-byte code page
// or an unsupported one. Fast: a table per code page.
bool DecodesToOneUnit(uint32_t codePage, uint8_t first, uint8_t second);

}  // namespace platform
