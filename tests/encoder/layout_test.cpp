// Shape selection, capacity check, row height, extents and row indicators.
#include <gtest/gtest.h>

#include <vector>

#include "barcode.h"

namespace {

using orvane::TPDF417Barcode;

// A symbol object with `count` slots in use (descriptor included), sized by FinishBuild.
TPDF417Barcode Sized(int32_t count, int32_t level, int32_t rows = 0, int32_t columns = 0) {
    TPDF417Barcode b(std::string(), RECT{0, 0, 1000, 1000}, nullptr, 1, 1, rows, columns,
                     static_cast<uint32_t>(level + 1) << 12, 1252);
    b.EncodeData();
    b.FCodewordCount = count;
    b.FinishBuild();
    return b;
}

TEST(SelectSize, ChoosesTheShapesOfTheSearchRules) {
    struct Case {
        int32_t count, level, rows, columns;
        int32_t wantColumns, wantRows;
        uint32_t wantError;
    };
    const std::vector<Case> cases = {
        // joint search, rows first, exact fit accepted
        {1, 2, 0, 0, 2, 5, 0},
        {10, 2, 0, 0, 3, 6, 0},
        {100, 2, 0, 0, 9, 12, 0},
        {1, 0, 0, 0, 1, 3, 0},
        {500, 8, 0, 0, 30, 34, 0},
        // one dimension requested: an exact fit still gets one more of the other
        {10, 2, 5, 0, 4, 5, 0},
        {10, 2, 0, 3, 3, 7, 0},
        {14, 2, 0, 2, 2, 12, 0},
        {292, 2, 10, 0, 30, 10, 0},
        {293, 2, 10, 0, 30, 10, 1},
        {2693, 2, 0, 30, 30, 90, 1},
        // beyond the largest symbol
        {2693, 2, 0, 0, 30, 90, 1},
        // both requested: used as they are
        {5, 2, 4, 4, 4, 4, 0},
        {9, 2, 4, 4, 4, 4, 1},
    };
    for (const Case& c : cases) {
        const TPDF417Barcode b = Sized(c.count, c.level, c.rows, c.columns);
        EXPECT_EQ(b.FColumns, c.wantColumns) << "count " << c.count;
        EXPECT_EQ(b.FRows, c.wantRows) << "count " << c.count;
        EXPECT_EQ(b.FError, c.wantError) << "count " << c.count;
        EXPECT_EQ(b.FEcCount, 2 << c.level);
        if (c.wantError == 0) {
            EXPECT_EQ(b.FCodewords[0], b.FColumns * b.FRows - b.FEcCount);
        }
    }
}

// The search may overshoot to a capacity above 928, which no descriptor can state although
// the data would fit below it; the chosen dimensions step back.
TEST(SelectSize, StepsBackFromCapacitiesTheDescriptorCannotState) {
    const TPDF417Barcode joint = Sized(921, 2);
    EXPECT_EQ(joint.FColumns, 30);
    EXPECT_EQ(joint.FRows, 31);
    EXPECT_EQ(joint.FCodewords[0], 922);
    EXPECT_EQ(joint.FError, 0u);

    // Columns requested, rows chosen: the exact fit of 922 would get a 32nd row (952).
    const TPDF417Barcode rowsOnly = Sized(922, 2, 0, 30);
    EXPECT_EQ(rowsOnly.FRows, 31);
    EXPECT_EQ(rowsOnly.FCodewords[0], 922);
    EXPECT_EQ(rowsOnly.FError, 0u);

    // Both requested: left as asked, and rendering reports the descriptor.
    TPDF417Barcode both = Sized(10, 2, 40, 30);
    EXPECT_EQ(both.FCodewords[0], 30 * 40 - 8);
    RECT bounds{0, 0, 1000, 1000};
    EXPECT_EQ(both.Render(nullptr, 0, bounds) >> 16, 3u);

    // More data than one descriptor can count: nothing to step back to.
    const TPDF417Barcode large = Sized(1000, 2);
    EXPECT_GT(large.FCodewords[0], 928);
}

TEST(SelectSize, AutomaticLevelFollowsTheCodewordCount) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {{1, 2},   {40, 2},  {41, 3},  {160, 3},
                                                            {161, 4}, {320, 4}, {321, 5}, {900, 5}};
    for (const auto& [count, level] : cases) {
        TPDF417Barcode b(std::string(), RECT{0, 0, 100, 100}, nullptr, 1, 1, 0, 0, 0, 1252);
        b.EncodeData();
        b.FCodewordCount = count;
        b.FinishBuild();
        EXPECT_EQ(b.FEcLevel, level) << count;
    }
}

TEST(Layout, RowHeightIsLimitedByTheTarget) {
    struct Case {
        RECT target;
        uint32_t options;
        int32_t moduleWidth, moduleHeight, want;
    };
    // 10 rows requested with 4 columns; ratio in bits 16-19, fit height bit 22, rotation bits 8-11.
    const std::vector<Case> cases = {
        {{0, 0, 500, 160}, 8u << 16, 2, 5, 16},      // ratio 8 x module width 2
        {{0, 0, 500, 100}, 8u << 16, 2, 5, 10},      // limited to 100 / 10
        {{0, 0, 500, 500}, 0, 2, 5, 5},              // module height when the ratio is 0
        {{0, 0, 500, 9}, 0, 2, 5, 0},                // target lower than the row count
        {{0, 0, 500, 500}, 1u << 22, 2, 5, 50},      // fitted to the target
        {{0, 0, 70, 500}, (8u << 16) | (1u << 8), 2, 5, 7},   // turned: the width limits
        {{0, 0, 70, 500}, (8u << 16) | (2u << 8), 2, 5, 7},
        {{0, 0, 70, 500}, (8u << 16) | (3u << 8), 2, 5, 16},
    };
    for (const Case& c : cases) {
        TPDF417Barcode b(std::string(), c.target, nullptr, c.moduleWidth, c.moduleHeight, 10, 4, c.options, 1252);
        b.Build();
        ASSERT_EQ(b.FError, 0u);
        EXPECT_EQ(b.CalcRowHeight(), c.want) << c.target.right << "x" << c.target.bottom << " " << c.options;
    }
}

TEST(Layout, SymbolWidthAndRowIndicators) {
    TPDF417Barcode b(std::string(), RECT{0, 0, 500, 500}, nullptr, 1, 2, 10, 4, 3u << 12, 1252);
    b.Build();
    ASSERT_EQ(b.FEcLevel, 2);
    const std::vector<int32_t> left = {3, 6, 3, 33, 36, 33}, right = {3, 3, 6, 33, 33, 36};
    for (int32_t row = 0; row < 6; ++row) {
        EXPECT_EQ(b.LeftRowIndicator(row), left[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(b.RightRowIndicator(row), right[static_cast<std::size_t>(row)]) << row;
    }
    b.FColumns = 3;
    EXPECT_EQ(b.CalcSymbolWidth(), 120);
    b.FTruncated = true;
    EXPECT_EQ(b.CalcSymbolWidth(), 86);
    b.FModuleWidth = 3;
    EXPECT_EQ(b.CalcSymbolWidth(), 258);
}

}  // namespace
