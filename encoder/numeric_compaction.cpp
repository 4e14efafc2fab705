// Numeric compaction: digit runs in groups of up to 38 digits, each group prefixed with 1 and
// converted to base 900 with 32-bit arithmetic only.
#include "barcode.h"

namespace orvane {

namespace {
constexpr int kGroupDigits = 38;
}  // namespace

void TPDF417Barcode::EncodeNumeric(int32_t& pos, int32_t last) {
    AddCodeword(kLatchNumeric);
    // A full buffer ends the pass: the text fits no symbol anyway.
    while (FCodewordCount < kSlots) {
        const TDigitGroup group = NextDigitGroup(pos, last);
        if (group.length == 0) break;
        const TBase900 base900 = DigitsToBase900(group);
        for (int i = base900.count - 1; i >= 0; --i) AddCodeword(base900.codewords[static_cast<std::size_t>(i)]);
    }
}

TDigitGroup TPDF417Barcode::NextDigitGroup(int32_t& pos, int32_t last) const {
    TDigitGroup group;
    group.digits[0] = '1';
    int taken = 0;
    while (pos <= last && taken < kGroupDigits && Byte(pos) >= '0' && Byte(pos) <= '9') {
        group.digits[static_cast<std::size_t>(1 + taken)] = static_cast<char>(Byte(pos));
        ++taken;
        ++pos;
    }
    group.length = taken == 0 ? 0 : taken + 1;
    return group;
}

// Long division in decimal: each pass takes the two low digits off directly and divides the
// rest by 9, which together is a division by 900. Every pass shortens the window by exactly two
// digits, so a group of m digits yields at least (m - 7) / 2 codewords, leading zeros included:
// a full group of 38 digits always fills the 15 codewords a reader expects per block.
TBase900 TPDF417Barcode::DigitsToBase900(const TDigitGroup& group) {
    TBase900 result;
    std::array<int32_t, 39> d{};
    int window = group.length;
    for (int i = 0; i < window; ++i) d[static_cast<std::size_t>(i)] = group.digits[static_cast<std::size_t>(i)] - '0';
    const auto emit = [&result](int32_t codeword) {
        if (result.count < static_cast<int>(result.codewords.size()))
            result.codewords[static_cast<std::size_t>(result.count++)] = codeword;
    };
    while (window - 1 > 8) {
        const int32_t low = 10 * d[static_cast<std::size_t>(window - 2)] + d[static_cast<std::size_t>(window - 1)];
        window -= 2;
        int32_t r = 0;
        for (int j = 0; j < window; ++j) {
            r = 10 * r + d[static_cast<std::size_t>(j)];
            d[static_cast<std::size_t>(j)] = r / 9;
            r %= 9;
        }
        emit(100 * r + low);
    }
    int32_t v = 0;
    for (int j = 0; j < window; ++j) v = 10 * v + d[static_cast<std::size_t>(j)];
    while (v != 0) {
        emit(v % 900);
        v /= 900;
    }
    return result;
}

}  // namespace orvane
