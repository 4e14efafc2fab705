// TTextCursor: the 8-bit text of one symbol as the compaction stages read it, one byte or one
// escape item at a time, with the run tests that choose between the compaction modes.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "orvane/symbol_settings.h"
#include "text_table.h"

namespace orvane {

// Largest value a decimal byte escape (\nnn) may name.
inline constexpr int32_t kMaxByteEscape = 255;

// Runs at least this long switch compaction mode; shorter ones stay in byte compaction.
inline constexpr std::size_t kNumericRunMin = 14;
inline constexpr std::size_t kTextRunMin = 6;

// One item of the text: a character value, or codewords an escape names.
struct TItem {
    bool isCodeword = false;  // false: a character value
    int32_t value = 0;        // character value or raw codeword
    int prefixCount = 0;      // GLI only: codewords that come before the value
    std::array<int32_t, 2> prefix{};
    bool IsGli() const { return prefixCount > 0; }
};

// A digit group of numeric compaction: "1" followed by 1 to 38 digits.
struct TDigitGroup {
    std::array<char, 39> digits{};
    int length = 0;
};

// Reads a number field of an escape: blanks, a sign, an optional hexadecimal marker
// ($, x, X, 0x, 0X) and the leading digits. Never fails; a malformed field gives its valid part.
int32_t ReadNumber(std::string_view field);

class TTextCursor {
public:
    // `text` in `codePage`; with `escapes`, backslash escapes are read as the items they name.
    TTextCursor(std::string_view text, uint32_t codePage, bool escapes)
        : FText(text), FCodePage(codePage), FEscapes(escapes) {}

    bool AtEnd() const { return FPos >= FText.size(); }
    std::size_t Position() const { return FPos; }
    std::string_view Text() const { return FText; }
    uint8_t At(std::size_t p) const { return static_cast<uint8_t>(FText[p]); }

    // The next item, the cursor moved past it. Most bytes are plain, and the text loops ask for
    // every one, so escapes are read apart.
    TItem Next() {
        if (!IsEscapeAt(FPos)) {
            TItem item;
            item.value = At(FPos++);
            return item;
        }
        return ReadEscape();
    }
    // True when an escape starts at `p` (before the end): a backslash with a byte after it.
    bool IsEscapeAt(std::size_t p) const { return FEscapes && At(p) == '\\' && p + 1 != FText.size(); }
    // Moves the cursor past `n` plain bytes that were read through Text().
    void Skip(std::size_t n) { FPos += n; }

    // The longest digit group at the cursor (length 0 when it stands on no digit), moved past.
    TDigitGroup NextDigitGroup();
    // The next `n` bytes as they stand, moved past.
    std::span<const uint8_t> TakeBytes(std::size_t n) {
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(FText.data()) + FPos, n);
        FPos += n;
        return bytes;
    }

    // Run tests at the cursor, from the class table alone: the bytes from 0x80 on, where a code
    // page may start a two-byte character, are neither digits nor text characters anyway.
    bool IsNumericRun() const { return IsNumericRunAt(FPos); }
    bool IsNumericRunAt(std::size_t p) const { return DigitRunAt(p) == kNumericRunMin; }
    // The digits from `p`, counted up to kNumericRunMin.
    std::size_t DigitRunAt(std::size_t p) const { return DigitRun(p, kNumericRunMin); }
    bool IsTextRun() const { return RunOf(FPos, kClassText, kTextRunMin) == kTextRunMin; }
    // Bytes up to where a numeric or a text run begins. Digits are text characters, so a numeric
    // run is always a text run as well: the run ends at the first of kTextRunMin text characters
    // in a row.
    std::size_t ByteRunLength() const;

    // True when the bytes at `p` and `p + 1` form one character of a double-byte code page.
    bool IsDoubleByte(std::size_t p) const;

    // The first failure an escape met (a byte or GLI number that cannot be encoded), or None.
    Error Failure() const { return FFailure; }
    // When set, receives the position of every escape the cursor reads.
    void LogEscapesTo(std::vector<std::size_t>* log) { FEscapeLog = log; }

private:
    // Bytes of the class from `from`, counted up to `most`.
    std::size_t RunOf(std::size_t from, uint8_t classBit, std::size_t most) const {
        const std::size_t end = std::min(FText.size(), from + most);
        std::size_t p = from;
        while (p < end && (kByteClasses[At(p)] & classBit) != 0) ++p;
        return p - from;
    }
    // The digits from `from`, counted up to `most`: eight bytes at a time while eight are left.
    std::size_t DigitRun(std::size_t from, std::size_t most) const {
        const std::size_t end = std::min(FText.size(), from + most);
        std::size_t p = from;
        // Most calls stand on a byte that is no digit.
        if (p >= end || (kByteClasses[At(p)] & kClassDigit) == 0) return 0;
        while (p < end && p + 8 <= FText.size()) {
            const std::size_t digits = LeadingDigits(FText.data() + p);
            p += digits;
            if (digits < 8) return std::min(p, end) - from;
        }
        while (p < end && (kByteClasses[At(p)] & kClassDigit) != 0) ++p;
        return std::min(p, end) - from;
    }
    // The digits that open the eight bytes at `bytes` (0 to 8), from one 64-bit test. A byte is a
    // digit when b ^ '0' is below 10; adding 0x76 sets the high bit of the values 10 to 127, and
    // those from 128 have it already. Only a byte that is no digit carries into the next, so the
    // first such byte is always found.
    static std::size_t LeadingDigits(const char* bytes) {
        uint64_t v = 0;
        std::memcpy(&v, bytes, sizeof v);
        static_assert(std::endian::native == std::endian::little);
        const uint64_t x = v ^ 0x3030303030303030;  // '0' in every byte
        const uint64_t notDigit = ((x + 0x7676767676767676) | x) & 0x8080808080808080;
        return notDigit == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(notDigit)) / 8;
    }
    TItem ReadEscape();

    std::string_view FText;
    std::size_t FPos = 0;
    uint32_t FCodePage;
    bool FEscapes;
    Error FFailure = Error::None;
    std::vector<std::size_t>* FEscapeLog = nullptr;
};

}  // namespace orvane
