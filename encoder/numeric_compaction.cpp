// Numeric compaction: digit runs in groups of up to 38 digits, each group prefixed with 1 and
// converted to base 900 in base-10^9 limbs with 64-bit arithmetic.
#include "compaction.h"

#include <bit>
#include <cstring>

namespace orvane {

void EncodeNumeric(TTextCursor& cursor, TCodewordWriter& out) {
    out.Add(kLatchNumeric);
    // A full writer ends the pass: the text fits no symbol anyway.
    while (!out.Full()) {
        const TDigitGroup group = cursor.NextDigitGroup();
        if (group.length == 0) break;
        const TBase900 base900 = DigitsToBase900(group);
        for (int i = base900.count - 1; i >= 0; --i) out.Add(base900.codewords[static_cast<std::size_t>(i)]);
    }
}

namespace {

// The value of eight digit characters, the first the most significant: the bytes are paired,
// then the pairs, then the quads, with one multiply each instead of one per digit.
inline uint64_t EightDigits(const char* digits) {
    uint64_t v = 0;
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(&v, digits, sizeof v);
    v -= 0x3030303030303030;  // '0' in every byte
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
    return (v * 10000 + (v >> 32)) & 0xFFFFFFFF;
}

}  // namespace

// The group's value in base-10^9 limbs, divided by 900^3 per pass: three base-900 digits at a
// time in 64-bit arithmetic. A reader takes every full block as 15 codewords, so a group of m
// digits yields at least (m - 7) / 2 codewords (for m of 9 or more), leading zeros included: a
// full group of 38 digits always fills its 15.
TBase900 DigitsToBase900(const TDigitGroup& group) {
    constexpr uint64_t kLimbBase = 1000000000;      // 10^9
    constexpr uint64_t kDivisor = 900 * 900 * 900;  // 900^3, below 10^9
    TBase900 result;
    const int length = group.length;
    if (length <= 0) return result;

    // Limbs of nine digits, the first one holding what is left over (1 to 9 digits).
    std::array<uint64_t, 5> limbs{};  // most significant first; 39 digits need 5
    const std::size_t count = static_cast<std::size_t>(length + 8) / 9;
    const char* digit = group.digits.data();
    const int first = length - 9 * static_cast<int>(count - 1);
    for (int i = 0; i < first; ++i) limbs[0] = limbs[0] * 10 + static_cast<uint64_t>(*digit++ - '0');
    for (std::size_t l = 1; l < count; ++l, digit += 9)
        limbs[l] = static_cast<uint64_t>(digit[0] - '0') * 100000000 + EightDigits(digit + 1);

    std::size_t top = 0;  // first non-zero limb
    std::size_t digits = 0;
    while (top < count && digits + 3 <= result.codewords.size()) {
        uint64_t r = 0;
        for (std::size_t i = top; i < count; ++i) {
            const uint64_t current = r * kLimbBase + limbs[i];
            limbs[i] = current / kDivisor;
            r = current % kDivisor;
        }
        while (top < count && limbs[top] == 0) ++top;
        // r is below 900^3 < 2^32: 32-bit division is enough.
        for (uint32_t rest = static_cast<uint32_t>(r), i = 0; i < 3; ++i, rest /= 900)
            result.codewords[digits++] = static_cast<int32_t>(rest % 900);
    }
    while (digits > 0 && result.codewords[digits - 1] == 0) --digits;

    const int digitCount = length - 1;
    const int minimum = digitCount >= 9 ? (digitCount - 7) / 2 : 0;
    // The slots above `digits` are already 0.
    result.count = static_cast<int>(digits) > minimum ? static_cast<int>(digits) : minimum;
    return result;
}

}  // namespace orvane
