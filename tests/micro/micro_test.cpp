// MicroPDF417 symbols: which variant holds which data, the error correction of every variant,
// the geometry and the result word, every variant module for module against Zint's encoder,
// and symbols of every variant, rotation and compaction mode read back by zxing-cpp 3.x.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "devices/memory_bitmap.h"
#include "devices/png_file.h"
#include "error_correction.h"
#include "micro_error_correction.h"
#include "micro_pdf417.h"
#include "micro_placement.h"
#include "orvane/draw.h"
#include "orvane/orvane.h"
#include "pipeline.h"
#include "placement.h"

namespace {

using orvane::ChooseMicroVariant;
using orvane::kMicroVariants;
using orvane::TMicroVariant;

constexpr uint32_t kCodePage1252 = 1252;
constexpr uint32_t kMicro = ORVANE_OPT_MICRO;

std::u16string Wide(std::string_view latin1) {
    std::u16string out;
    for (const char c : latin1) out += static_cast<char16_t>(static_cast<uint8_t>(c));
    return out;
}

// The built MicroPDF417 matrix of an 8-bit text, with the slots it lives in.
struct Built {
    orvane::TCodewordSlots slots;
    orvane::TBuiltSymbol symbol;
};

std::unique_ptr<Built> Build(const std::string& text8, int32_t rows, int32_t columns, uint32_t options = kMicro) {
    orvane::SymbolSettings settings = orvane::SymbolSettings::FromOptionWord(options);
    settings.rows = rows;
    settings.columns = columns;
    settings.codePage = kCodePage1252;
    auto built = std::make_unique<Built>();
    built->symbol = orvane::BuildSymbol(text8, settings, built->slots);
    return built;
}

// Upper-case letters that encode to exactly `codewords` data codewords: the latch 900, then two
// letters a codeword.
std::string LettersFor(int codewords) {
    std::string text;
    for (int i = 0; i < 2 * (codewords - 1); ++i) text += static_cast<char>('A' + (i * 7) % 26);
    return text;
}

std::string VariantName(const TMicroVariant& v) { return std::to_string(v.columns) + "x" + std::to_string(v.rows); }

std::string RunCommand(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), n);
    return out;
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[static_cast<uint8_t>(c) >> 4];
        out += digits[static_cast<uint8_t>(c) & 15];
    }
    return out;
}

// ---- variant choice ----

TEST(MicroVariant, SmallestThatHoldsTheDataOrTheRequestedOne) {
    struct Case {
        int32_t count, rows, columns;
        const char* expected;  // "CxR", or "" for none
    };
    const Case cases[] = {
        {0, 0, 0, "1x11"},  {4, 0, 0, "1x11"},   {5, 0, 0, "1x14"},  // 14 codewords beat 4x4's 16
        {8, 0, 0, "2x8"},                                            // 2x8 and 4x4 both have 16: fewer columns
        {13, 0, 0, "2x11"}, {126, 0, 0, "4x44"}, {127, 0, 0, ""},
        {10, 0, 3, "3x8"},  {11, 0, 3, "3x10"},  {83, 0, 3, ""},    // columns fixed
        {10, 8, 0, "3x8"},  {19, 8, 0, ""},      {1, 8, 0, "2x8"},  // rows fixed
        {8, 4, 4, "4x4"},   {9, 4, 4, ""},       {1, 7, 0, ""},     // both; 7 rows is no variant
        {1, 0, 5, ""},      {1, 3, 0, ""},
    };
    for (const Case& c : cases) {
        const int index = ChooseMicroVariant(c.count, c.rows, c.columns);
        const std::string got = index < 0 ? "" : VariantName(kMicroVariants[static_cast<std::size_t>(index)]);
        EXPECT_EQ(got, c.expected) << c.count << " codewords, rows " << c.rows << ", columns " << c.columns;
    }
}

// Every count and request against the rule written out: of the variants that fit, the one with
// the fewest codewords, then the fewest columns.
TEST(MicroVariant, ChoiceFollowsTheRuleForEveryRequest) {
    for (int32_t count = 0; count <= 127; ++count)
        for (int32_t rows = 0; rows <= 45; ++rows)
            for (int32_t columns = 0; columns <= 5; ++columns) {
                int expected = -1;
                for (std::size_t i = 0; i < kMicroVariants.size(); ++i) {
                    const TMicroVariant& v = kMicroVariants[i];
                    if ((rows > 0 && v.rows != rows) || (columns > 0 && v.columns != columns) || v.Capacity() < count)
                        continue;
                    const auto size = [](const TMicroVariant& x) { return std::pair(x.columns * x.rows, x.columns); };
                    if (expected < 0 || size(v) < size(kMicroVariants[static_cast<std::size_t>(expected)]))
                        expected = static_cast<int>(i);
                }
                ASSERT_EQ(ChooseMicroVariant(count, rows, columns), expected)
                    << count << " codewords, rows " << rows << ", columns " << columns;
            }
}

TEST(MicroVariant, TableHoldsThe34SizesOfTheStandard) {
    // Data capacities from ISO/IEC 24728 table 1, by column count, smallest first.
    const std::map<int, std::vector<int>> capacities = {
        {1, {4, 7, 10, 12, 16, 20}},
        {2, {8, 13, 19, 24, 29, 33, 37}},
        {3, {6, 10, 14, 18, 24, 34, 46, 58, 70, 82}},
        {4, {8, 12, 18, 24, 30, 39, 54, 72, 90, 108, 126}},
    };
    std::map<int, std::vector<int>> got;
    for (const TMicroVariant& v : kMicroVariants) got[v.columns].push_back(v.Capacity());
    EXPECT_EQ(got, capacities);
}

// ---- encoding, error correction, geometry ----

TEST(MicroEncoding, EverySegmentLatchesSinceTheSymbolStartsInByteCompaction) {
    struct Case {
        std::string text;
        std::vector<int32_t> start;
    };
    const Case cases[] = {
        {"ABCDEFG", {900, 1, 2 * 30 + 3, 4 * 30 + 5, 6 * 30 + 29, 900}},  // text at the very start latches too
        {"12345678901234", {902}},                                        // numeric
        {std::string("\x80\x81\x82", 3), {901, 128, 129, 130}},           // bytes, not a multiple of six
    };
    for (const Case& c : cases) {
        const auto built = Build(c.text, 0, 0);
        ASSERT_TRUE(built->symbol.matrix) << c.text;
        const std::span<const int32_t> codewords = built->symbol.matrix->codewords;
        const std::vector<int32_t> start(codewords.begin(), codewords.begin() + static_cast<long>(c.start.size()));
        EXPECT_EQ(start, c.start) << "no length descriptor comes first: " << c.text;
    }
}

TEST(MicroEncoding, ErrorCorrectionOfEveryVariantHasTheGeneratorsRoots) {
    for (const TMicroVariant& v : kMicroVariants) {
        const auto built = Build(LettersFor(v.Capacity()), v.rows, v.columns);
        ASSERT_TRUE(built->symbol.matrix) << VariantName(v);
        const std::span<const int32_t> codewords = built->symbol.matrix->codewords;
        const int total = v.columns * v.rows;
        ASSERT_EQ(codewords.size(), static_cast<std::size_t>(total));
        ASSERT_EQ(built->symbol.matrix->shape.ecCount, v.ecCount);
        // Slot 0 is the highest power: C(3^j) = 0 for j = 1 .. k.
        int64_t root = 1;
        for (int j = 1; j <= v.ecCount; ++j) {
            root = root * 3 % 929;
            int64_t value = 0;
            for (int i = 0; i < total; ++i) value = (value * root + codewords[static_cast<std::size_t>(i)]) % 929;
            ASSERT_EQ(value, 0) << VariantName(v) << " root 3^" << j;
        }
    }
}

// The generated rows give exactly the divider's codewords: every row kernel this build has, every
// codeword count, every data count up to the largest variant's, and data values that need
// reducing (negative ones included, which both take as unsigned).
TEST(MicroEncoding, RowMethodMatchesTheDividerForEveryCount) {
    std::vector<std::pair<const char*, orvane::RowsKernel>> kernels{{"portable", orvane::RowsPortable}};
#if ORVANE_HAVE_AVX2_KERNEL
    if (orvane::ProcessorHasAvx2()) kernels.emplace_back("avx2", orvane::RowsAvx2);
#endif
    std::mt19937 random(24728);
    for (int k = 1; k <= 50; ++k) {
        const orvane::PositionRows* rows = orvane::MicroPositionRows(k);
        const auto a = orvane::MicroCoefficients(k);
        ASSERT_EQ(rows == nullptr, a.empty()) << "k " << k;
        if (rows == nullptr) continue;
        int largest = 0;
        for (const TMicroVariant& v : kMicroVariants)
            if (v.ecCount == k) largest = std::max(largest, v.Capacity());
        ASSERT_GE(rows->block, largest) << "k " << k;
        ASSERT_EQ(rows->k % 8, 0) << "k " << k;
        for (int n = 1; n <= largest; ++n) {
            std::vector<int32_t> data(static_cast<std::size_t>(n));
            const int style = n % 3;
            for (int32_t& v : data)
                v = style == 0   ? static_cast<int32_t>(random() % 929)
                    : style == 1 ? static_cast<int32_t>(random() % 65536)
                                 : static_cast<int32_t>(random());
            std::vector<int32_t> expected(static_cast<std::size_t>(k), -1);
            orvane::ComputeErrorCorrection(data, a, expected, orvane::DividePortable);
            for (const auto& [name, kernel] : kernels) {
                std::vector<int32_t> padded(static_cast<std::size_t>(rows->k), -1);
                kernel(data.data(), data.size(), *rows, padded.data());
                const std::vector<int32_t> leading(padded.begin(), padded.begin() + (rows->k - k));
                EXPECT_EQ(leading, std::vector<int32_t>(leading.size(), 0)) << name << " k " << k << " n " << n;
                const std::vector<int32_t> got(padded.begin() + (rows->k - k), padded.end());
                ASSERT_EQ(got, expected) << name << " k " << k << " n " << n;
            }
            std::vector<int32_t> chosen(static_cast<std::size_t>(k), -1);
            orvane::ComputeMicroErrorCorrection(data, chosen);
            ASSERT_EQ(chosen, expected) << "k " << k << " n " << n;
        }
        // More data than any variant with the count holds takes the divider.
        std::vector<int32_t> data(static_cast<std::size_t>(rows->block + 3), 5);
        std::vector<int32_t> expected(static_cast<std::size_t>(k), -1);
        std::vector<int32_t> chosen(static_cast<std::size_t>(k), -1);
        orvane::ComputeErrorCorrection(data, a, expected, orvane::DividePortable);
        orvane::ComputeMicroErrorCorrection(data, chosen);
        ASSERT_EQ(chosen, expected) << "k " << k << " beyond the rows";
    }
}

TEST(MicroGeometry, CountsExtentsAndRotationsOfEveryVariant) {
    for (const TMicroVariant& v : kMicroVariants) {
        const std::u16string text = Wide(LettersFor(v.Capacity()));
        // Bars a row: three in each row address pattern, four in each codeword; one stop bar.
        const uint32_t bars = static_cast<uint32_t>(v.rows * (3 * (v.columns >= 3 ? 3 : 2) + 4 * v.columns) + 1);
        const int32_t modules = orvane::MicroModules(v.columns);
        for (uint32_t rotation = 0; rotation < 4; ++rotation) {
            RECT bounds{5, 7, 100000, 100000};
            std::vector<RECT> rects(ORVANE_MAX_RECTS);
            const uint32_t options = kMicro | (rotation << ORVANE_ROTATION_SHIFT);
            const uint32_t result = orvane::DrawSymbol(nullptr, text, bounds, rects.data(), 2, 3, v.rows, v.columns, 0,
                                                       options, kCodePage1252);
            ASSERT_EQ(result, bars) << VariantName(v) << " rotation " << rotation;
            const bool turned = rotation == 1 || rotation == 2;
            EXPECT_EQ(bounds.right - 5, turned ? 3 * v.rows : 2 * modules);
            EXPECT_EQ(bounds.bottom - 7, turned ? 2 * modules : 3 * v.rows);
            for (uint32_t i = 0; i < result; ++i) {
                ASSERT_TRUE(rects[i].left >= 5 && rects[i].top >= 7 && rects[i].right <= bounds.right &&
                            rects[i].bottom <= bounds.bottom && rects[i].left < rects[i].right &&
                            rects[i].top < rects[i].bottom)
                    << VariantName(v) << " rotation " << rotation << " rectangle " << i;
            }
            // The bars placed whole are the modules merged one by one.
            const auto built = Build(LettersFor(v.Capacity()), v.rows, v.columns, options);
            ASSERT_TRUE(built->symbol.matrix);
            orvane::SymbolSettings settings = orvane::SymbolSettings::FromOptionWord(options);
            settings.moduleWidth = 2;
            settings.moduleHeight = 3;
            RECT moduleBounds{5, 7, 100000, 100000};
            std::vector<RECT> modules(ORVANE_MAX_RECTS);
            ASSERT_EQ(
                orvane::PlaceMatrix(*built->symbol.matrix, settings, moduleBounds, modules.data(), nullptr, 0, true),
                result);
            for (uint32_t i = 0; i < result; ++i)
                ASSERT_TRUE(modules[i].left == rects[i].left && modules[i].top == rects[i].top &&
                            modules[i].right == rects[i].right && modules[i].bottom == rects[i].bottom)
                    << VariantName(v) << " rotation " << rotation << " rectangle " << i;
        }
    }
}

// Each placement kernel this build has places exactly the merged modules, in the same order: every
// variant in every rotation, at random origins and sizes, with codewords outside 0 to 928 (which
// draw nothing but keep their column) in some symbols.
TEST(MicroGeometry, EveryKernelPlacesTheMergedModules) {
    std::vector<std::pair<const char*, orvane::PlaceMicroKernel>> kernels{{"portable", orvane::PlaceMicroPortable}};
#if ORVANE_HAVE_AVX2_KERNEL
    if (orvane::ProcessorHasAvx2()) kernels.emplace_back("avx2", orvane::PlaceMicroAvx2);
#endif
    std::mt19937 random(24728);
    for (const TMicroVariant& v : kMicroVariants) {
        const auto built = Build(LettersFor(v.Capacity()), v.rows, v.columns);
        ASSERT_TRUE(built->symbol.matrix) << VariantName(v);
        for (int round = 0; round < 8; ++round) {
            std::vector<int32_t> codewords(built->symbol.matrix->codewords.begin(),
                                           built->symbol.matrix->codewords.end());
            if (round % 2 == 1)
                for (int bad = 0; bad < 3; ++bad)
                    codewords[random() % codewords.size()] =
                        random() % 2 == 0 ? 929 + static_cast<int32_t>(random() % 9000) : -5;
            const orvane::TCodewordMatrix matrix{built->symbol.matrix->shape, codewords};
            orvane::SymbolSettings settings = orvane::SymbolSettings::FromOptionWord(kMicro);
            settings.rotation = static_cast<orvane::Rotation>(round % 4);
            settings.moduleWidth = 1 + static_cast<int32_t>(random() % 5);
            settings.moduleHeight = 1 + static_cast<int32_t>(random() % 9);
            const int32_t left = static_cast<int32_t>(random() % 2001) - 1000;
            const int32_t top = static_cast<int32_t>(random() % 2001) - 1000;
            RECT bounds{left, top, left, top};  // no extent: the settings give the row height
            std::vector<RECT> want(ORVANE_MAX_RECTS);
            const uint32_t result = orvane::PlaceMatrix(matrix, settings, bounds, want.data(), nullptr, 0, true);
            const std::size_t count = result & 0xFFFFu;

            orvane::TRowFrame frame;
            frame.rotation = static_cast<uint32_t>(settings.rotation);
            frame.symbolWidth = orvane::MicroModules(v.columns) * settings.moduleWidth;
            frame.symbolHeight = v.rows * settings.moduleHeight;
            frame.left = left;
            frame.top = top;
            frame.module = settings.moduleWidth;
            frame.column = 17 * settings.moduleWidth;
            frame.rowHeight = settings.moduleHeight;
            for (const auto& [name, kernel] : kernels) {
                std::vector<RECT> got(ORVANE_MAX_RECTS, RECT{-7, -7, -7, -7});
                std::size_t placed = 0;
                {
                    orvane::TRectSink sink(got.data(), nullptr, 0);
                    kernel(matrix, frame, sink);
                    placed = sink.Size();
                }
                ASSERT_EQ(placed, count) << name << " " << VariantName(v) << " round " << round;
                for (std::size_t i = 0; i < count; ++i)
                    ASSERT_TRUE(got[i].left == want[i].left && got[i].top == want[i].top &&
                                got[i].right == want[i].right && got[i].bottom == want[i].bottom)
                        << name << " " << VariantName(v) << " round " << round << " rectangle " << i;
            }
        }
    }
}

// Empty modules (width or height 0 or less) do not merge into bars; the count still stays within
// the bound that callers size their buffers by.
TEST(MicroGeometry, EmptyModulesStayWithinTheRectangleBound) {
    const TMicroVariant& largest = kMicroVariants.back();
    const std::u16string text = Wide(LettersFor(largest.Capacity()));
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{-3, 2}, std::pair{2, -1}}) {
        RECT bounds{0, 0, 1000, 1000};
        std::vector<RECT> rects(ORVANE_MAX_RECTS);
        const uint32_t result =
            orvane::DrawSymbol(nullptr, text, bounds, rects.data(), width, height, 0, 0, 0, kMicro, kCodePage1252);
        EXPECT_EQ(ORVANE_ERROR(result), ORVANE_OK) << width << " " << height;
        EXPECT_GT(ORVANE_COUNT(result), 0u);
        EXPECT_LE(ORVANE_COUNT(result), ORVANE_MAX_RECTS);
    }
}

TEST(MicroGeometry, LevelAndTruncatedBitsChangeNothingAndFailuresLeaveBoundsAlone) {
    const std::u16string text = u"MicroPDF417 1234567890";
    RECT plain{0, 0, 1000, 1000};
    RECT other{0, 0, 1000, 1000};
    std::vector<RECT> a(ORVANE_MAX_RECTS), b(ORVANE_MAX_RECTS);
    const uint32_t r1 = orvane::DrawSymbol(nullptr, text, plain, a.data(), 2, 4, 0, 0, 0, kMicro, kCodePage1252);
    const uint32_t r2 = orvane::DrawSymbol(nullptr, text, other, b.data(), 2, 4, 0, 0, 0,
                                           kMicro | ORVANE_OPTIONS(0, 8, 0) | ORVANE_OPT_TRUNCATED, kCodePage1252);
    ASSERT_LT(r1, 65536u);
    ASSERT_EQ(r1, r2);
    EXPECT_EQ(plain.right, other.right);
    for (uint32_t i = 0; i < r1; ++i)
        ASSERT_TRUE(a[i].left == b[i].left && a[i].top == b[i].top && a[i].right == b[i].right &&
                    a[i].bottom == b[i].bottom)
            << i;

    struct Failure {
        std::u16string text;
        int32_t rows, columns;
        uint32_t extra;
    };
    const Failure failures[] = {
        {Wide(LettersFor(127)), 0, 0, 0},  // more than the largest variant holds
        {u"A", 7, 0, 0},                   // no variant has 7 rows
        {u"A", 0, 5, 0},                   // nor 5 columns
        {Wide(LettersFor(9)), 4, 4, 0},    // 4x4 holds 8
        {u"A", 0, 0, 4u << ORVANE_ROTATION_SHIFT},
    };
    for (const Failure& f : failures) {
        RECT bounds{1, 2, 3, 4};
        const uint32_t result = orvane::DrawSymbol(nullptr, f.text, bounds, nullptr, 2, 4, f.rows, f.columns, 0,
                                                   kMicro | f.extra, kCodePage1252);
        EXPECT_EQ(result, ORVANE_ERR_DOES_NOT_FIT << 16) << f.rows << "x" << f.columns;
        EXPECT_TRUE(bounds.left == 1 && bounds.top == 2 && bounds.right == 3 && bounds.bottom == 4);
    }
    // A raw codeword escape above 928 is drawn as nothing and reported, as in PDF417.
    RECT bounds{0, 0, 1000, 1000};
    const uint32_t bad = orvane::DrawSymbol(nullptr, u"ABCDEF\\C999", bounds, nullptr, 2, 4, 0, 0, 0,
                                            kMicro | ORVANE_OPT_ESCAPES, kCodePage1252);
    EXPECT_EQ(ORVANE_ERROR(bad), ORVANE_ERR_BAD_CODEWORD);
}

// ---- module for module against Zint ----

// The symbol painted with 1-unit modules and rows: one string of '0' and '1' per row.
std::vector<std::string> Modules(const std::u16string& text, int32_t rows, int32_t columns) {
    RECT extent{0, 0, 100000, 100000};
    const uint32_t measured =
        orvane::DrawSymbol(nullptr, text, extent, nullptr, 1, 1, rows, columns, 0, kMicro, kCodePage1252);
    if (measured > 0xFFFF) return {};
    devices::MemoryBitmap bitmap(extent.right, extent.bottom, 24);
    RECT bounds{0, 0, 100000, 100000};
    orvane::DrawSymbol(bitmap.handle(), text, bounds, nullptr, 1, 1, rows, columns, 0, kMicro, kCodePage1252);
    std::vector<std::string> out;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.width(); ++x) row += bitmap.Pixel(x, y) == 0 ? '1' : '0';
        out.push_back(row);
    }
    return out;
}

// Zint's symbol as its --dump prints it, cut to `width` modules a row.
std::vector<std::string> ZintModules(const std::string& text, int columns, int width) {
    std::istringstream dump(
        RunCommand("zint -b 84 --cols=" + std::to_string(columns) + " --dump -d " + Quoted(text) + " 2>&1"));
    std::vector<std::string> out;
    for (std::string line; std::getline(dump, line);) {
        std::istringstream bytes(line);
        std::string row;
        // Hexadecimal digits, four modules each (a row's last byte may be a single digit).
        for (std::string byte; bytes >> byte;)
            for (const char digit : byte)
                for (int bit = 3; bit >= 0; --bit)
                    row += ((std::stoi(std::string(1, digit), nullptr, 16) >> bit) & 1) ? '1' : '0';
        if (!row.empty()) out.push_back(row.substr(0, static_cast<std::size_t>(width)));
    }
    return out;
}

TEST(MicroAgainstZint, EveryVariantModuleForModule) {
    if (RunCommand("command -v zint").empty()) GTEST_FAIL() << "zint is not installed: run scripts/install-deps";
    // Letters fill each variant exactly, and both encoders write them the one way text compaction
    // allows: the latch 900, then two letters a codeword. Zint, given the columns, takes the
    // smallest variant that holds them: this one.
    for (const TMicroVariant& v : kMicroVariants) {
        const std::string text = LettersFor(v.Capacity());
        const auto ours = Modules(Wide(text), 0, v.columns);
        ASSERT_EQ(static_cast<int>(ours.size()), v.rows) << VariantName(v);
        const auto zint = ZintModules(text, v.columns, orvane::MicroModules(v.columns));
        EXPECT_EQ(ours, zint) << VariantName(v);
    }
}

// ---- read back by zxing-cpp 3.x ----

struct ReadCase {
    std::string name;
    std::u16string text;
    std::string bytes;  // what the reader must return
    int32_t rows = 0, columns = 0;
    uint32_t options = 0;
    uint32_t codePage = kCodePage1252;
};

// Paints each case (3-unit modules, rows three modules high, a quiet zone of 4 modules) into a
// PNG file and reads them all with one run of the reader; returns each file's line.
std::map<std::string, std::string> ReadBack(const std::vector<ReadCase>& cases, const std::filesystem::path& dir) {
    std::string files;
    for (const ReadCase& c : cases) {
        constexpr int32_t kModule = 3;
        constexpr int32_t kQuiet = 4 * kModule;
        RECT extent{kQuiet, kQuiet, 100000, 100000};
        const uint32_t options = kMicro | c.options | ORVANE_OPTIONS(0, -1, 3);
        const uint32_t measured =
            orvane::DrawSymbol(nullptr, c.text, extent, nullptr, kModule, 0, c.rows, c.columns, 0, options, c.codePage);
        EXPECT_LT(measured, 65536u) << c.name;
        if (measured > 0xFFFF) continue;
        devices::MemoryBitmap bitmap(extent.right + kQuiet, extent.bottom + kQuiet, 1);
        RECT bounds{kQuiet, kQuiet, 100000, 100000};
        orvane::DrawSymbol(bitmap.handle(), c.text, bounds, nullptr, kModule, 0, c.rows, c.columns, 0, options,
                           c.codePage);
        const std::filesystem::path file = dir / (c.name + ".png");
        std::string error;
        EXPECT_TRUE(devices::SavePngFile(bitmap, 300, devices::kPngFastestLevel, file, error)) << error;
        files += " " + Quoted(file.string());
    }
    std::map<std::string, std::string> lines;
    std::istringstream out(RunCommand("node " ORVANE_MICRO_READER_DIR "/read.mjs" + files + " 2>&1"));
    for (std::string line; std::getline(out, line);) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        lines[std::filesystem::path(line.substr(0, space)).stem().string()] = line.substr(space + 1);
    }
    return lines;
}

class MicroReadBack : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(ORVANE_MICRO_READER_DIR "/node_modules/zxing-wasm"))
            GTEST_FAIL() << "the reader is not installed in " ORVANE_MICRO_READER_DIR ": run scripts/install-deps";
        dir_ =
            std::filesystem::temp_directory_path() / ("orvane-micro-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void ExpectRead(const std::vector<ReadCase>& cases) {
        const auto lines = ReadBack(cases, dir_);
        for (const ReadCase& c : cases) {
            const auto it = lines.find(c.name);
            EXPECT_TRUE(it != lines.end() && it->second == "MicroPDF417:" + Hex(c.bytes))
                << c.name << ": read " << (it == lines.end() ? std::string("nothing") : it->second);
        }
    }

    std::filesystem::path dir_;
};

TEST_F(MicroReadBack, EveryVariantInEveryRotation) {
    std::vector<ReadCase> cases;
    for (const TMicroVariant& v : kMicroVariants) {
        const std::string text = LettersFor(v.Capacity());  // fills the variant
        for (uint32_t rotation = 0; rotation < 4; ++rotation)
            cases.push_back({VariantName(v) + "-r" + std::to_string(rotation), Wide(text), text, v.rows, v.columns,
                             rotation << ORVANE_ROTATION_SHIFT});
    }
    ExpectRead(cases);
}

TEST_F(MicroReadBack, EachCompactionModeEscapesAndEci) {
    // Bytes of every range but 0x80 to 0x9F, where code page 1252 differs from Latin-1.
    std::string binary;
    for (int i = 0; binary.size() < 40; ++i)
        if (const int b = i * 37 % 256; b < 0x80 || b > 0x9F) binary += static_cast<char>(b);
    std::string high150;
    for (int i = 0; i < 150; ++i) high150 += static_cast<char>(0xA0 + i * 11 % 96);
    const std::string capitals250 = LettersFor(126);
    const std::u16string utf8Text = u"Grüße, 世界 ¥1";
    const std::string utf8Bytes =
        "Gr\xC3\xBC\xC3\x9F\x65, \xE4\xB8\x96\xE7\x95\x8C \xC2\xA5"
        "1";
    const std::vector<ReadCase> cases = {
        {"text-submodes", u"Hello, World! a@b.c ~{}|", "Hello, World! a@b.c ~{}|"},
        {"numeric", u"123456789012345678901234567890123456789012345678901",
         "123456789012345678901234567890123456789012345678901"},
        {"bytes-multiple-of-six", Wide(binary.substr(0, 36)), binary.substr(0, 36)},
        {"bytes-with-tail", Wide(binary), binary},
        {"mixed", u"LOT 12345678901234567 \u00e9\u00e8 exp 2027", "LOT 12345678901234567 \xE9\xE8 exp 2027"},
        {"shift-byte-in-text", u"abc\u00e9defghij",
         "abc\xE9"
         "defghij"},
        {"escapes", u"AB\\x80CD\\065\\\\EF",
         "AB\x80"
         "CDA\\EF",
         0, 0, ORVANE_OPT_ESCAPES},
        {"utf8-eci", utf8Text, utf8Bytes, 0, 0, 0, 65001},
        {"one-column-numeric", u"98765432109876543210", "98765432109876543210", 0, 1},
        // The largest variant filled: 924 and 25 blocks of six bytes, or 900 and 125 pairs.
        {"150-bytes", Wide(high150), high150},
        {"250-capitals", Wide(capitals250), capitals250},
    };
    ExpectRead(cases);
}

}  // namespace
