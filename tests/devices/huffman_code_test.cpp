#include <gtest/gtest.h>

#include <vector>

#include "devices/huffman_code.h"

namespace devices {
namespace {

double KraftSum(const std::vector<uint8_t>& lengths) {
    double sum = 0;
    for (const uint8_t l : lengths)
        if (l > 0) sum += 1.0 / (1 << l);
    return sum;
}

// Optimal where no limit bites, complete always, within the limit always: Fibonacci counts make
// an unlimited code 29 bits deep.
TEST(HuffmanCode, LengthsAreOptimalCompleteAndLimited) {
    struct Case {
        std::vector<uint32_t> counts;
        int limit;
        std::vector<uint8_t> expected;  // empty: only complete and within the limit
    };
    std::vector<uint32_t> fibonacci{1, 1};
    while (fibonacci.size() < 30)
        fibonacci.push_back(fibonacci[fibonacci.size() - 1] + fibonacci[fibonacci.size() - 2]);
    const Case cases[] = {
        {{1, 1, 2, 4}, 15, {3, 3, 2, 1}},
        {{0, 5, 0, 5, 0}, 15, {0, 1, 0, 1, 0}},
        {{0, 0, 9}, 15, {1, 0, 1}},  // a lone symbol gets a partner
        {{0, 0, 0}, 7, {1, 1, 0}},
        {{8, 1, 1, 1, 1, 1, 1, 1, 1}, 4, {1, 4, 4, 4, 4, 4, 4, 4, 4}},  // just fits
        {{100, 50, 20, 10, 5, 1, 1, 1, 1}, 4, {}},                      // 7 bits deep unlimited
        {fibonacci, 15, {}},
        {fibonacci, 7, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> lengths(c.counts.size(), 99);
        LimitedCodeLengths(c.counts, c.limit, lengths);
        if (!c.expected.empty()) {
            EXPECT_EQ(lengths, c.expected);
        }
        EXPECT_EQ(KraftSum(lengths), 1.0);
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            EXPECT_LE(lengths[s], c.limit);
            if (c.counts[s] > 0) {
                EXPECT_GT(lengths[s], 0) << s;
            }
        }
    }
    std::vector<uint8_t> lengths(30);
    LimitedCodeLengths(fibonacci, 15, lengths);
    EXPECT_EQ(lengths[0], 15);  // the rarest at the limit, the commonest still shortest
    EXPECT_LE(lengths[29], 2);
}

// RFC 1951's own example (section 3.2.2): lengths 3 3 3 3 3 2 4 4 give codes 010 011 100 101 110
// 00 1110 1111, sent first bit lowest.
TEST(HuffmanCode, CanonicalCodesAsDeflateSendsThem) {
    const std::vector<uint8_t> lengths{3, 3, 3, 3, 3, 2, 4, 4, 0};
    std::vector<uint16_t> codes(lengths.size(), 0x7777);
    CanonicalCodes(lengths, codes);
    EXPECT_EQ(codes, (std::vector<uint16_t>{0b010, 0b110, 0b001, 0b101, 0b011, 0b00, 0b0111, 0b1111, 0x7777}));
}

}  // namespace
}  // namespace devices
