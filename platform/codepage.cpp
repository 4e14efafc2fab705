// Windows code pages: 1252 and the double-byte code pages from constant tables (the latter taken
// once from glibc's iconv, so nothing is built or loaded on the first call), UTF-8 by hand, and a
// fast path for ASCII, which every supported code page holds as it stands.
#include "platform/codepage.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "codepage_tables.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr char kDefaultChar = '?';

struct ByteRange {
    uint8_t first = 1;
    uint8_t last = 0;  // first > last: no bytes
    constexpr bool Holds(uint8_t b) const { return first <= b && b <= last; }
};

// Where a double-byte code page puts its lead and trail bytes. Windows decodes every lead byte
// followed by a trail byte to one unit, even where the pair is unassigned or user-defined (glibc,
// and so the tables, leave those undefined), and leaves a lead byte followed by anything else on
// its own.
struct DoubleByteLayout {
    uint32_t codePage;
    std::array<ByteRange, 2> leads;
    std::array<ByteRange, 3> trails;
    const DoubleByteTable* table;
};

constexpr std::array<DoubleByteLayout, 4> kLayouts{{
    {936, {{{0x81, 0xFE}}}, {{{0x40, 0x7E}, {0x80, 0xFE}}}, &kCodePage936},
    {932, {{{0x81, 0x9F}, {0xE0, 0xFC}}}, {{{0x40, 0x7E}, {0x80, 0xFC}}}, &kCodePage932},
    {949, {{{0x81, 0xFE}}}, {{{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}}, &kCodePage949},
    {950, {{{0x81, 0xFE}}}, {{{0x40, 0x7E}, {0xA1, 0xFE}}}, &kCodePage950},
}};

const DoubleByteLayout* FindLayout(uint32_t codePage) {
    switch (codePage) {
        case 936: return &kLayouts[0];
        case 932: return &kLayouts[1];
        case 949: return &kLayouts[2];
        case 950: return &kLayouts[3];
        default: return nullptr;
    }
}

template <size_t N>
constexpr bool AnyHolds(const std::array<ByteRange, N>& ranges, uint8_t b) {
    for (const auto& r : ranges) {
        if (r.Holds(b)) return true;
    }
    return false;
}

// Per layout and byte: bit 0 set for a lead byte, bit 1 for a trail byte. One load answers
// what the ranges answer by up to five comparisons, for every byte of a text.
constexpr uint8_t kLead = 1, kTrail = 2;
constexpr std::array<std::array<uint8_t, 256>, kLayouts.size()> kByteRoles = [] {
    std::array<std::array<uint8_t, 256>, kLayouts.size()> roles{};
    for (size_t l = 0; l < kLayouts.size(); ++l)
        for (unsigned b = 0; b < 256; ++b)
            roles[l][b] = static_cast<uint8_t>((AnyHolds(kLayouts[l].leads, static_cast<uint8_t>(b)) ? kLead : 0) |
                                               (AnyHolds(kLayouts[l].trails, static_cast<uint8_t>(b)) ? kTrail : 0));
    return roles;
}();

// True when `lead` and `trail` form one double-byte character of the layout.
bool IsPair(const DoubleByteLayout& layout, uint8_t lead, uint8_t trail) {
    const auto& roles = kByteRoles[static_cast<size_t>(&layout - kLayouts.data())];
    return (roles[lead] & kLead) != 0 && (roles[trail] & kTrail) != 0;
}

// Code page 1252 differs from Latin-1 only in bytes 0x80 to 0x9F; five of them are unassigned,
// and Windows passes those through as the C1 controls of the same value.
constexpr std::array<char16_t, 32> kCp1252C1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80-0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88-0x8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90-0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98-0x9F
};

char16_t Cp1252ToUnit(uint8_t b) { return b >= 0x80 && b <= 0x9F ? kCp1252C1[b - 0x80] : b; }

// The byte of each unit below U+0100 in 1252, or kNoBytes (most of U+0080 to U+009F).
constexpr std::array<uint16_t, 256> kCp1252Low = [] {
    std::array<uint16_t, 256> bytes{};
    for (unsigned u = 0; u < 256; ++u) bytes[u] = u < 0x80 || u >= 0xA0 ? static_cast<uint16_t>(u) : kNoBytes;
    for (size_t i = 0; i < kCp1252C1.size(); ++i)
        if (kCp1252C1[i] < 0x100) bytes[kCp1252C1[i]] = static_cast<uint16_t>(0x80 + i);
    return bytes;
}();

uint16_t UnitToCp1252(char16_t u) {
    if (u < 0x100) return kCp1252Low[u];
    for (size_t i = 0; i < kCp1252C1.size(); ++i)
        if (kCp1252C1[i] == u) return static_cast<uint16_t>(0x80 + i);
    return kNoBytes;
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Copies the ASCII units of `text` from `i` on to `out` as bytes, kBlock at a time while a whole
// block is ASCII (loops the compiler turns into a few vector instructions); returns where it
// stopped.
template <size_t kBlock>
size_t CopyAsciiBlocks(std::u16string_view text, char* out, size_t i) {
    for (; i + kBlock <= text.size(); i += kBlock) {
        // Local copies: `out` may alias anything, which would keep the loops scalar.
        std::array<char16_t, kBlock> units;
        std::memcpy(units.data(), text.data() + i, sizeof units);
        char16_t any = 0;
        for (const char16_t u : units) any |= u;
        if (any >= 0x80) break;
        std::array<char, kBlock> bytes;
        for (size_t k = 0; k < kBlock; ++k) bytes[k] = static_cast<char>(units[k]);
        std::memcpy(out + i, bytes.data(), kBlock);
    }
    return i;
}

// Copies the ASCII units at the start of `text` to `out` as bytes: blocks of 16, then one of 8
// (most labels are short), then one by one; returns how many it copied.
size_t CopyAscii(std::u16string_view text, char* out) {
    size_t i = CopyAsciiBlocks<8>(text, out, CopyAsciiBlocks<16>(text, out, 0));
    for (; i < text.size() && text[i] < 0x80; ++i) out[i] = static_cast<char>(text[i]);
    return i;
}

// The bytes of one character, written at `out`; returns the count (1 to 4).
size_t PutUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | c >> 18);
    out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// At most three bytes per unit: a pair of surrogates (two units) gives four.
size_t Utf16ToUtf8(std::u16string_view text, char* out) {
    size_t i = CopyAscii(text, out);
    size_t n = i;
    while (i < text.size()) {
        while (i < text.size() && text[i] < 0x80) out[n++] = static_cast<char>(text[i++]);
        if (i == text.size()) break;
        const char16_t u = text[i];
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            n += PutUtf8(out + n, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            i += 2;
        } else {
            n += PutUtf8(out + n, IsHighSurrogate(u) || IsLowSurrogate(u) ? kReplacement : u);
            ++i;
        }
    }
    return n;
}

// The range a continuation byte of UTF-8 may take right after `lead`; the narrower ranges after
// E0, ED, F0 and F4 exclude overlong forms, surrogates and values above U+10FFFF.
ByteRange SecondByteRange(uint8_t lead) {
    switch (lead) {
        case 0xE0: return {0xA0, 0xBF};
        case 0xED: return {0x80, 0x9F};
        case 0xF0: return {0x90, 0xBF};
        case 0xF4: return {0x80, 0x8F};
        default: return {0x80, 0xBF};
    }
}

// Bytes of the UTF-8 sequence that `lead` starts: 1 for ASCII, 2 to 4, or 0 for no lead byte.
int Utf8Length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes UTF-8; each invalid sequence, taken as long as it stays a valid start, gives one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        const int length = Utf8Length(lead);
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        char32_t value = lead & (0x7F >> length);
        int taken = 1;
        while (length > 0 && taken < length && i + taken < bytes.size()) {
            const auto next = static_cast<uint8_t>(bytes[i + taken]);
            const ByteRange range = taken == 1 ? SecondByteRange(lead) : ByteRange{0x80, 0xBF};
            if (!range.Holds(next)) break;
            value = value << 6 | (next & 0x3F);
            ++taken;
        }
        i += static_cast<size_t>(taken);
        if (length == 0 || taken < length) {
            out.push_back(kReplacement);
        } else if (value >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(value));
        }
    }
    return out;
}

uint32_t ParseOverride(const char* text) {
    if (text == nullptr || *text == '\0') return 0;
    uint32_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9' || value > 100000) return 0;
        value = value * 10 + static_cast<uint32_t>(*p - '0');
    }
    return value;
}

// The code page of a locale's language and territory, for a locale that names no character set
// (or one no code page here matches): what that locale's own character set is written in.
uint32_t CodePageOfLanguage(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t languageEnd = locale.find_first_of("_.@");
    const std::string_view language = locale.substr(0, languageEnd);
    std::string_view territory;
    if (languageEnd != std::string_view::npos && locale[languageEnd] == '_') {
        territory = locale.substr(languageEnd + 1);
        territory = territory.substr(0, territory.find_first_of(".@"));
    }
    if (language == "zh") {
        if (territory == "CN" || territory == "SG") return 936;
        if (territory == "TW" || territory == "HK") return 950;
        return 1252;
    }
    if (language == "ja") return 932;
    if (language == "ko") return 949;
    return 1252;
}

// The character set part of a locale name, in lower case without '-' and '_' ("UTF-8" and
// "utf8" both give "utf8"); empty when there is none.
std::string CodesetOf(std::string_view locale) {
    const size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view codeset = locale.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    std::string letters;
    for (const char c : codeset)
        if (c != '-' && c != '_') letters.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    return letters;
}

struct CodesetRow {
    std::string_view codeset;
    uint32_t codePage;
};

// Character sets whose text one of the code pages here holds as the same bytes.
constexpr std::array<CodesetRow, 15> kCodesets{{
    {"utf8", kCodePageUtf8},
    {"gbk", 936},
    {"gb18030", 936},
    {"gb2312", 936},
    {"euccn", 936},
    {"cp936", 936},
    {"big5", 950},
    {"big5hkscs", 950},
    {"cp950", 950},
    {"sjis", 932},
    {"shiftjis", 932},
    {"cp932", 932},
    {"euckr", 949},
    {"uhc", 949},
    {"cp949", 949},
}};

uint32_t CodePageOfLocale(std::string_view locale) {
    const std::string codeset = CodesetOf(locale);
    for (const auto& row : kCodesets)
        if (row.codeset == codeset) return row.codePage;
    return CodePageOfLanguage(locale);
}

uint32_t AnsiCodePageFromEnvironment() {
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    return ChooseAnsiCodePage(std::getenv("ORVANE_CODEPAGE"), locale);
}

}  // namespace

uint32_t GetACP() {
    static const uint32_t acp = AnsiCodePageFromEnvironment();
    return acp;
}

namespace {
// Settles the code page while the program or library loads, before any caller can change the
// environment.
[[maybe_unused]] const uint32_t kAcpAtLoad = GetACP();
}  // namespace

uint32_t ChooseAnsiCodePage(const char* override, const char* locale) {
    const uint32_t requested = ParseOverride(override);
    if (IsCodePageSupported(requested)) return requested;
    if (locale == nullptr) return 1252;
    return CodePageOfLocale(locale);
}

bool IsCodePageSupported(uint32_t codePage) {
    return codePage == kCodePageUtf8 || codePage == 1252 || IsDoubleByteCodePage(codePage);
}

bool IsDoubleByteCodePage(uint32_t codePage) { return FindLayout(codePage) != nullptr; }

std::string WideCharToMultiByte(uint32_t codePage, std::u16string_view text) {
    // Room for the most bytes, cut to what was written.
    std::string out(MultiByteCapacity(codePage, text.size()), '\0');
    out.resize(WideCharToMultiByte(codePage, text, out.data()));
    return out;
}

size_t WideCharToMultiByte(uint32_t codePage, std::u16string_view text, char* out) {
    if (codePage == kCodePageUtf8) return Utf16ToUtf8(text, out);
    size_t i = CopyAscii(text, out);
    size_t n = i;
    // No such character in the code page, or a lone surrogate: one default character stands for
    // the whole character. No code page here holds a character beyond the BMP.
    auto putDefault = [&] {
        out[n++] = kDefaultChar;
        i += (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ? 2 : 1;
    };
    const DoubleByteLayout* layout = FindLayout(codePage);  // null: 1252, also for unsupported code pages
    if (layout == nullptr) {
        // One byte per unit; the units below U+0100 (nearly all of a Latin text) by table.
        while (i < text.size()) {
            const char16_t u = text[i];
            const uint16_t code = u < 0x100 ? kCp1252Low[u] : UnitToCp1252(u);
            if (code == kNoBytes) {
                putDefault();
                continue;
            }
            out[n++] = static_cast<char>(code);
            ++i;
        }
    }
    while (i < text.size()) {
        const char16_t u = text[i];
        const uint16_t code = u < 0x80 ? u : layout->table->Encode(u);
        if (code == kNoBytes) {
            putDefault();
            continue;
        }
        if (code > 0xFF) out[n++] = static_cast<char>(code >> 8);
        out[n++] = static_cast<char>(code & 0xFF);
        ++i;
    }
    return n;
}

std::u16string MultiByteToWideChar(uint32_t codePage, std::string_view bytes) {
    if (codePage == kCodePageUtf8) return Utf8ToUtf16(bytes);
    std::u16string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size() && static_cast<uint8_t>(bytes[i]) < 0x80) out.push_back(static_cast<uint8_t>(bytes[i++]));
    if (i == bytes.size()) return out;

    const DoubleByteLayout* layout = FindLayout(codePage);  // null: 1252, also for unsupported code pages
    if (layout == nullptr) {
        for (; i < bytes.size(); ++i) out.push_back(Cp1252ToUnit(static_cast<uint8_t>(bytes[i])));
        return out;
    }
    while (i < bytes.size()) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (i + 1 < bytes.size() && IsPair(*layout, b, static_cast<uint8_t>(bytes[i + 1]))) {
            out.push_back(layout->table->Pair(b, static_cast<uint8_t>(bytes[i + 1])));
            i += 2;
            continue;
        }
        out.push_back(layout->table->Single(b));
        ++i;
    }
    return out;
}

bool DecodesToOneUnit(uint32_t codePage, uint8_t first, uint8_t second) {
    // A complete two-byte sequence gives one unit, and so does the valid start of a longer one,
    // which decodes to one U+FFFD.
    if (codePage == kCodePageUtf8) return Utf8Length(first) >= 2 && SecondByteRange(first).Holds(second);
    const DoubleByteLayout* layout = FindLayout(codePage);
    return layout != nullptr && IsPair(*layout, first, second);
}

}  // namespace platform
