// Rendering: bar rectangles, rotations, truncation, merging, painting and the result word.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bar_kernels.h"
#include "codeword_bars.h"
#include "codeword_matrix.h"
#include "codewords.h"
#include "devices/memory_bitmap.h"
#include "pipeline.h"
#include "placement.h"
#include "support/scan.h"

namespace {

orvane::SymbolSettings SettingsOf(uint32_t options, int32_t moduleWidth, int32_t moduleHeight, int32_t rows,
                                  int32_t columns) {
    return orvane::SettingsOfCall(moduleWidth, moduleHeight, rows, columns, options, 1252);
}

// Records every fill.
class RecordingDevice final : public devices::DeviceContext {
public:
    std::vector<RECT> fills;

protected:
    bool Fill(const RECT& rect, HBRUSH, COLORREF) override {
        fills.push_back(rect);
        return true;
    }
};

// A matrix of the empty text with the settings, its codewords copied out so that a test can
// change them before placement.
struct OwnMatrix {
    std::vector<int32_t> codewords;
    orvane::TShape shape;
    orvane::TCodewordMatrix Matrix() const { return {shape, codewords}; }
};

OwnMatrix EmptyMatrix(const orvane::SymbolSettings& settings) {
    orvane::TCodewordSlots slots;
    const orvane::TBuiltSymbol built = orvane::BuildSymbol("", settings, slots);
    EXPECT_TRUE(built.matrix.has_value());
    if (!built.matrix) return {};
    return {{built.matrix->codewords.begin(), built.matrix->codewords.end()}, built.matrix->shape};
}

struct Rendered {
    uint32_t result;
    RECT bounds;
    std::vector<RECT> rects;
};

// The 3 x 3 example: module width 1, row height 2, empty text at level 0.
Rendered RenderSmall(uint32_t options, RECT target = RECT{0, 0, 200, 200}, HDC dc = nullptr) {
    const orvane::SymbolSettings settings = SettingsOf(options | (1u << 12), 1, 2, 3, 3);
    std::vector<RECT> buffer(200, RECT{-7, -7, -7, -7});
    RECT bounds = target;
    const uint32_t result = orvane::DrawSymbol8(dc, "", bounds, buffer.data(), settings, 0);
    buffer.resize(result & 0xFFFF);
    // Without a buffer the same call gives the same result and bounds, and paints the same bars.
    RecordingDevice device;
    RECT ownBounds = target;
    EXPECT_EQ(orvane::DrawSymbol8(device.handle(), "", ownBounds, nullptr, settings, 0), result);
    EXPECT_EQ(ownBounds.right, bounds.right);
    EXPECT_EQ(ownBounds.bottom, bounds.bottom);
    EXPECT_EQ(buffer.size(), device.fills.size());
    for (std::size_t i = 0; i < buffer.size() && i < device.fills.size(); ++i) {
        EXPECT_EQ(buffer[i].left, device.fills[i].left);
        EXPECT_EQ(buffer[i].right, device.fills[i].right);
        EXPECT_EQ(buffer[i].top, device.fills[i].top);
        EXPECT_EQ(buffer[i].bottom, device.fills[i].bottom);
    }
    return {result, bounds, buffer};
}

::testing::AssertionResult RectIs(const RECT& r, const RECT& want) {
    if (r.left == want.left && r.top == want.top && r.right == want.right && r.bottom == want.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                                         << ") instead of (" << want.left << ", " << want.top << ", " << want.right
                                         << ", " << want.bottom << ")";
}

TEST(Render, ExactRectanglesOfASmallSymbol) {
    const Rendered r = RenderSmall(0);
    ASSERT_EQ(r.result, 9u + 4 * 3 * (3 + 2));
    const std::vector<RECT> first = {{0, 0, 8, 6}, {9, 0, 10, 6}, {11, 0, 12, 6}, {13, 0, 14, 6}};
    const std::vector<RECT> last = {
        {102, 0, 109, 6}, {110, 0, 111, 6}, {114, 0, 115, 6}, {116, 0, 117, 6}, {119, 0, 120, 6}};
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(RectIs(r.rects[i], first[i]));
    for (std::size_t i = 0; i < last.size(); ++i) EXPECT_TRUE(RectIs(r.rects[r.rects.size() - 5 + i], last[i]));
    EXPECT_TRUE(RectIs(r.bounds, RECT{0, 0, 120, 6}));
}

TEST(Render, RotationsMapTheStartPattern) {
    struct Case {
        uint32_t rotation;
        RECT first, second, bounds;
    };
    const std::vector<Case> cases = {
        {1, {0, 112, 6, 120}, {0, 110, 6, 111}, {0, 0, 6, 120}},
        {2, {0, 0, 6, 8}, {0, 9, 6, 10}, {0, 0, 6, 120}},
        {3, {112, 0, 120, 6}, {110, 0, 111, 6}, {0, 0, 120, 6}},
    };
    const Rendered plain = RenderSmall(0);
    for (const Case& c : cases) {
        const Rendered r = RenderSmall(c.rotation << 8);
        EXPECT_EQ(r.result, plain.result) << c.rotation;  // same bars, only turned
        EXPECT_TRUE(RectIs(r.rects[0], c.first)) << c.rotation;
        EXPECT_TRUE(RectIs(r.rects[1], c.second)) << c.rotation;
        EXPECT_TRUE(RectIs(r.bounds, c.bounds)) << c.rotation;
    }
}

TEST(Render, TargetOriginShiftsEverything) {
    for (uint32_t rotation = 0; rotation < 4; ++rotation) {
        const Rendered at0 = RenderSmall(rotation << 8);
        const Rendered at4 = RenderSmall(rotation << 8, RECT{4, 4, 204, 204});
        ASSERT_EQ(at0.rects.size(), at4.rects.size());
        for (std::size_t i = 0; i < at0.rects.size(); ++i) {
            RECT moved = at0.rects[i];
            OffsetRect(&moved, 4, 4);
            ASSERT_TRUE(RectIs(at4.rects[i], moved)) << "rotation " << rotation << " rect " << i;
        }
        EXPECT_EQ(at4.bounds.left, 4);
        EXPECT_EQ(at4.bounds.right, 4 + at0.bounds.right);
        EXPECT_EQ(at4.bounds.bottom, 4 + at0.bounds.bottom);
    }
}

TEST(Render, TruncatedSymbolEndsInOneBar) {
    const Rendered r = RenderSmall(1u << 21);
    EXPECT_EQ(r.result, 5u + 4 * 3 * (3 + 1));
    EXPECT_TRUE(RectIs(r.rects.back(), RECT{85, 0, 86, 6}));
    EXPECT_TRUE(RectIs(r.bounds, RECT{0, 0, 86, 6}));
    // No bar reaches into the column of the right row indicator's successor.
    for (const RECT& rect : r.rects) EXPECT_LE(rect.right, 86);
}

TEST(Render, CodewordOutOfRangeIsReportedButStillMeasured) {
    for (const int32_t bad : {929, 65535}) {
        std::vector<RECT> buffer(200, RECT{-7, -7, -7, -7});
        devices::MemoryBitmap bitmap(130, 20, 24);
        const orvane::SymbolSettings settings = SettingsOf(1u << 12, 1, 2, 3, 3);
        OwnMatrix m = EmptyMatrix(settings);
        m.codewords[1] = bad;
        RECT bounds{0, 0, 200, 200};
        const uint32_t result = orvane::PlaceMatrix(m.Matrix(), settings, bounds, buffer.data(), bitmap.handle(), 0);
        EXPECT_EQ(result >> 16, 3u);
        EXPECT_NE(buffer[(result & 0xFFFF) - 1].left, -7);  // every rectangle counted was stored
        EXPECT_EQ(buffer[result & 0xFFFF].left, -7);
        EXPECT_LT(result & 0xFFFF, 9u + 4 * 3 * 5);  // the bad codeword adds nothing
        EXPECT_EQ(bounds.right, 120);
        for (int x = 0; x < 130; ++x) ASSERT_EQ(bitmap.Pixel(x, 2), ORVANE_RGB(255, 255, 255));  // nothing painted
    }
}

// Fills succeed until the given one, which fails.
class DeviceFailingAt final : public devices::DeviceContext {
public:
    explicit DeviceFailingAt(int failing) : failing_(failing) {}
    int fills = 0;

protected:
    bool Fill(const RECT&, HBRUSH, COLORREF) override { return ++fills != failing_; }

private:
    int failing_;
};

TEST(Render, PaintingStopsAtAFailedFillWhichTheDeviceRecords) {
    for (const int failing : {1, 2, 40}) {
        DeviceFailingAt device(failing);
        const Rendered r = RenderSmall(0, RECT{0, 0, 200, 200}, device.handle());
        EXPECT_EQ(device.fills, failing);  // nothing more is drawn on a picture that misses bars
        EXPECT_TRUE(device.failed());
        // The result word keeps its meaning: the symbol was made, and the device tells the rest.
        EXPECT_EQ(r.result, 9u + 4u * 3u * 5u);
    }
    DeviceFailingAt never(0);
    RenderSmall(0, RECT{0, 0, 200, 200}, never.handle());
    EXPECT_EQ(never.fills, 9 + 4 * 3 * 5);
    EXPECT_FALSE(never.failed());
}

TEST(Render, BitmapPixelsMatchTheRectangles) {
    std::vector<RECT> buffer(400);
    devices::MemoryBitmap bitmap(160, 40, 24);
    RECT bounds{4, 4, 156, 36};
    const uint32_t result = orvane::DrawSymbol8(bitmap.handle(), "", bounds, buffer.data(), SettingsOf(0, 1, 2, 0, 0),
                                                ORVANE_RGB(200, 10, 30));
    ASSERT_EQ(result, 89u);
    std::vector<bool> inside(160 * 40, false);
    for (std::size_t i = 0; i < (result & 0xFFFF); ++i)
        for (int y = buffer[i].top; y < buffer[i].bottom; ++y)
            for (int x = buffer[i].left; x < buffer[i].right; ++x) inside[static_cast<std::size_t>(y * 160 + x)] = true;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(bitmap.Pixel(x, y), inside[static_cast<std::size_t>(y * 160 + x)] ? ORVANE_RGB(200, 10, 30)
                                                                                        : ORVANE_RGB(255, 255, 255))
                << x << "," << y;
}

// Bars placed whole must be exactly the modules merged one by one, in every rotation, truncated
// or not, with out-of-range codewords, and next to the edge of the coordinate range; where the
// geometry rules whole bars out (empty or mirrored modules) the module path is used.
TEST(Render, WholeBarsEqualMergedModules) {
    struct Case {
        int32_t moduleWidth, moduleHeight, rows, columns;
        RECT target;
        bool runs;  // whether whole bars apply
    };
    constexpr int32_t kMax = 2147483647;
    const std::vector<Case> cases = {
        {1, 2, 3, 1, {0, 0, 500, 500}, true},
        {3, 7, 40, 12, {-40, 25, 5000, 5000}, true},
        {2, 4, 90, 10, {4, 4, 5000, 5000}, true},
        {2, 4, 30, 30, {4, 4, 5000, 5000}, true},
        {1, 1, 10, 5, {kMax - 160, kMax - 160, kMax, kMax}, true},  // ends just short of the limit
        {2, 0, 10, 5, {0, 0, 500, 500}, false},                     // rows without height
        {-2, 3, 10, 5, {0, 0, 500, 500}, false},
    };
    for (const Case& c : cases)
        for (uint32_t rotation = 0; rotation < 4; ++rotation)
            for (const bool truncated : {false, true}) {
                const uint32_t options = (rotation << 8) | (truncated ? 1u << 21 : 0u) | (1u << 12);
                std::vector<std::vector<RECT>> buffers(2, std::vector<RECT>(90 * 34 * 17));
                std::vector<uint32_t> results;
                std::vector<RECT> bounds(2, c.target), rects[2];
                const orvane::SymbolSettings settings =
                    SettingsOf(options, c.moduleWidth, c.moduleHeight, c.rows, c.columns);
                OwnMatrix m = EmptyMatrix(settings);
                ASSERT_FALSE(m.codewords.empty());
                for (int32_t i = 1; i < c.rows * c.columns; ++i)  // 929 to 939 are out of range
                    m.codewords[static_cast<std::size_t>(i)] = static_cast<int32_t>((i * 7919 + c.rows) % 940);
                EXPECT_EQ(orvane::PlacesWholeBars(m.shape, settings, c.target), c.runs)
                    << c.moduleWidth << " " << rotation;
                for (int path = 0; path < 2; ++path) {
                    const auto p = static_cast<std::size_t>(path);
                    results.push_back(
                        orvane::PlaceMatrix(m.Matrix(), settings, bounds[p], buffers[p].data(), nullptr, 0, path == 1));
                    rects[path].assign(buffers[p].begin(), buffers[p].begin() + (results.back() & 0xFFFF));
                }
                const std::string where = "module " + std::to_string(c.moduleWidth) + " rotation " +
                                          std::to_string(rotation) + (truncated ? " truncated" : "");
                ASSERT_EQ(results[0], results[1]) << where;
                EXPECT_TRUE(RectIs(bounds[0], bounds[1])) << where;
                ASSERT_EQ(rects[0].size(), rects[1].size()) << where;
                for (std::size_t i = 0; i < rects[0].size(); ++i) {
                    ASSERT_TRUE(RectIs(rects[0][i], rects[1][i])) << where << " rectangle " << i;
                    ASSERT_TRUE(RectIs(buffers[0][i], buffers[1][i])) << where << " buffer slot " << i;
                }
            }
}

// The smallest symbol with content a reader reports: one text-compaction codeword, "AB".
// The whole-bar comparison above runs the placement kernel this processor gets; here every
// kernel the build has must place random rows exactly as the portable one does, in every
// rotation, with out-of-range codewords keeping their column, and on negative origins too.
orvane::TRowFrame RandomFrame(std::mt19937& random, uint32_t rotation) {
    orvane::TRowFrame frame;
    frame.rotation = rotation;
    frame.module = 1 + static_cast<int32_t>(random() % 6);
    frame.column = 17 * frame.module;
    frame.rowHeight = 1 + static_cast<int32_t>(random() % 12);
    frame.symbolWidth = 35 * frame.column;
    frame.symbolHeight = 90 * frame.rowHeight;
    frame.left = static_cast<int32_t>(random() % 2001) - 1000;
    frame.top = static_cast<int32_t>(random() % 2001) - 1000;
    frame.x0 = frame.column;
    frame.y = static_cast<int32_t>(random() % 90) * frame.rowHeight;
    return frame;
}

// Codewords with one in ten outside 0 to 928, above or below.
std::vector<int32_t> RandomCodewords(std::mt19937& random, std::size_t count) {
    std::vector<int32_t> codewords(count);
    for (int32_t& v : codewords)
        v = random() % 10 == 0 ? static_cast<int32_t>(929 + random() % 70000) - 1000 * (random() % 2)
                               : static_cast<int32_t>(random() % 929);
    return codewords;
}

TEST(Render, EveryPlacementKernelPlacesTheSameBars) {
    std::vector<std::pair<const char*, orvane::PlaceRowKernel>> kernels;
#if ORVANE_HAVE_AVX2_KERNEL
    if (orvane::ProcessorHasAvx2())
        kernels.emplace_back("avx2", orvane::PlaceRowAvx2);
    else
        std::printf("no AVX2 on this processor: only the portable kernel runs\n");
#endif
    std::mt19937 random(417);
    for (int round = 0; round < 400; ++round) {
        const orvane::TRowFrame frame = RandomFrame(random, static_cast<uint32_t>(round % 4));
        const std::vector<int32_t> row = RandomCodewords(random, 1 + random() % 32);
        const auto& cluster = orvane::kCodewordBars[static_cast<std::size_t>(round % 3)];
        std::vector<RECT> want(4 * row.size() + 1, RECT{-7, -7, -7, -7});
        const auto wantCount = orvane::PlaceRowPortable(want.data(), row, cluster, frame) - want.data();
        for (const auto& [name, kernel] : kernels) {
            std::vector<RECT> got(want.size(), RECT{-7, -7, -7, -7});
            ASSERT_EQ(kernel(got.data(), row, cluster, frame) - got.data(), wantCount) << name;
            for (std::size_t i = 0; i < got.size(); ++i)
                ASSERT_TRUE(RectIs(got[i], want[i])) << name << " rotation " << frame.rotation << " slot " << i;
        }
    }
}

// The rows kernels: each row's indicators around its data, the cluster and the row offset
// moving from row to row, over any run of rows of a matrix, truncated or not.
TEST(Render, EveryRowsKernelPlacesTheSameBars) {
    std::vector<std::pair<const char*, orvane::PlaceRowsKernel>> kernels{{"portable", orvane::PlaceRowsPortable}};
#if ORVANE_HAVE_AVX2_KERNEL
    if (orvane::ProcessorHasAvx2()) kernels.emplace_back("avx2", orvane::PlaceRowsAvx2);
#endif
    std::mt19937 random(928);
    for (int round = 0; round < 200; ++round) {
        orvane::TRowFrame frame = RandomFrame(random, static_cast<uint32_t>(round % 4));
        orvane::TShape shape;
        shape.columns = 1 + static_cast<int32_t>(random() % 30);
        shape.rows = 3 + static_cast<int32_t>(random() % 10);
        shape.level = static_cast<int32_t>(random() % 9);
        shape.truncated = random() % 2 == 0;
        const std::vector<int32_t> codewords =
            RandomCodewords(random, static_cast<std::size_t>(shape.columns * shape.rows));
        const orvane::TSymbolRows rows(orvane::TCodewordMatrix{shape, codewords});
        const int32_t first = static_cast<int32_t>(random() % static_cast<uint32_t>(shape.rows));
        const int32_t end = first + 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(shape.rows - first));
        frame.y = first * frame.rowHeight;
        // Row by row with the one-row kernel, as placement drew them before.
        std::vector<RECT> want(4 * 32 * static_cast<std::size_t>(end - first) + 1, RECT{-7, -7, -7, -7});
        RECT* wantEnd = want.data();
        orvane::TRowFrame rowFrame = frame;
        std::array<int32_t, orvane::kMaxColumns + 2> row;
        for (int32_t i = first; i < end; ++i, rowFrame.y += rowFrame.rowHeight) {
            const std::size_t count = rows.Row(i, row);
            EXPECT_EQ(row[0], orvane::LeftRowIndicator(shape, i));
            if (!shape.truncated) {
                EXPECT_EQ(row[count - 1], orvane::RightRowIndicator(shape, i));
            }
            wantEnd = orvane::PlaceRowPortable(wantEnd, std::span<const int32_t>(row.data(), count),
                                               orvane::kCodewordBars[static_cast<std::size_t>(i % 3)], rowFrame);
        }
        for (const auto& [name, kernel] : kernels) {
            std::vector<RECT> got(want.size(), RECT{-7, -7, -7, -7});
            ASSERT_EQ(kernel(got.data(), rows, first, end, frame) - got.data(), wantEnd - want.data()) << name;
            for (std::size_t i = 0; i < got.size(); ++i)
                ASSERT_TRUE(RectIs(got[i], want[i])) << name << " rotation " << frame.rotation << " slot " << i;
        }
    }
}

TEST(Render, ReaderFindsAOneCodewordSymbolInEveryRotation) {
    for (uint32_t rotation = 0; rotation < 4; ++rotation) {
        for (const bool truncated : {false, true}) {
            const orvane::SymbolSettings settings =
                SettingsOf((rotation << 8) | (truncated ? 1u << 21 : 0u), 3, 9, 0, 0);
            orvane::TCodewordSlots slots;
            slots[1] = 1;  // values 0 and 1 in Alpha: "AB"
            const auto shape = orvane::SelectShape(2, settings);
            ASSERT_TRUE(shape);
            const orvane::TCodewordMatrix matrix = orvane::AssembleMatrix(slots, 2, {}, *shape);
            RECT bounds{12, 12, 400, 400};
            const uint32_t measured = orvane::PlaceMatrix(matrix, settings, bounds, nullptr, nullptr, 0);
            ASSERT_LT(measured, 65536u);
            devices::MemoryBitmap bitmap(bounds.right + 12, bounds.bottom + 12, 1);
            RECT paintBounds{12, 12, 400, 400};
            EXPECT_EQ(orvane::PlaceMatrix(matrix, settings, paintBounds, nullptr, bitmap.handle(), 0), measured);
            const auto text = testing_support::ScanPdf417(bitmap);
            ASSERT_TRUE(text.has_value()) << "rotation " << rotation << " truncated " << truncated;
            EXPECT_EQ(*text, "AB");
        }
    }
}

}  // namespace
