/*
 * Tests for two output paths. SvgRecorder turns GDI-style rectangle fills into an SVG document
 * sized in millimetres. EncodePng writes a MemoryBitmap as a PNG at a given dpi and compression
 * level. Every drawing goes through Paint on a device handle. The PNG bytes are then checked
 * twice: read back with libpng through Decode, and inflated directly with zlib through
 * InflatedRows, then compared pixel by pixel with the bitmap.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <random>
#include <regex>

#include "devices/png_file.h"
#include "devices/svg_recorder.h"

namespace devices {
namespace {

// Uses one solid brush for the whole list of rectangles and deletes it after the last fill, so
// each call paints in exactly one colour.
void Paint(DeviceContext& device, COLORREF color, std::initializer_list<RECT> rects) {
    HBRUSH brush = CreateSolidBrush(color);
    for (const RECT& rect : rects) FillRect(device.handle(), &rect, brush);
    DeleteObject(brush);
}

TEST(SvgRecorder, PhysicalSizeViewBoxAndOneRectPerFill) {
    SvgRecorder svg(669, 150, 300);
    Paint(svg, ORVANE_RGB(0, 0, 0x80), {RECT{4, 4, 28, 146}, RECT{31, 4, 34, 146}, RECT{40, 40, 40, 50}});
    Paint(svg, ORVANE_RGB(0xFF, 0x10, 0), {RECT{100, 4, 103, 10}});
    const std::string doc = svg.Document();
    // 669 px at 300 dpi = 56.642 mm; 150 px = 12.7 mm.
    EXPECT_NE(doc.find("width=\"56.642mm\" height=\"12.7mm\" viewBox=\"0 0 669 150\" shape-rendering=\"crispEdges\""),
              std::string::npos)
        << doc;
    // Four rectangles were filled but only three are expected: {40, 40, 40, 50} has zero width, so
    // it must produce no element.
    const std::regex rect("<rect ");
    EXPECT_EQ(std::distance(std::sregex_iterator(doc.begin(), doc.end(), rect), std::sregex_iterator()), 3);
    // Fills of the same colour share one <g> in fill order, and width and height are right−left
    // and bottom−top, for example 28 − 4 = 24 and 146 − 4 = 142.
    EXPECT_NE(doc.find("<g fill=\"#000080\">\n<rect x=\"4\" y=\"4\" width=\"24\" height=\"142\"/>\n"
                       "<rect x=\"31\" y=\"4\" width=\"3\" height=\"142\"/>\n</g>\n"
                       "<g fill=\"#FF1000\">\n<rect x=\"100\" y=\"4\" width=\"3\" height=\"6\"/>\n</g>\n</svg>\n"),
              std::string::npos)
        << doc;
}

TEST(SvgRecorder, DrawingWithAFailedFillIsNeverSaved) {
    SvgRecorder svg(10, 10, 96);
    Paint(svg, 0, {RECT{1, 1, 3, 3}});
    const RECT lost{4, 1, 6, 3};
    // A null brush makes FillRect report failure, and the recorder is expected to remember that.
    EXPECT_FALSE(FillRect(svg.handle(), &lost, nullptr));  // a brush that could not be created
    // The pid in the name keeps parallel test runs from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("svg-failed-" + std::to_string(getpid()) + ".svg");
    std::string error;
    // Once any fill has failed, saving must return false, set an error message and leave no file
    // behind.
    EXPECT_FALSE(svg.SaveToFile(path, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SvgRecorder, NumbersAndColoursAtTheirExtremes) {
    struct Case {
        RECT rect;
        COLORREF color;
        const char* text;
    };
    const Case cases[] = {
        {RECT{-5, -1, 0, 9}, ORVANE_RGB(0x0A, 0x0B, 0x0C),
         "<g fill=\"#0A0B0C\">\n<rect x=\"-5\" y=\"-1\" width=\"5\" height=\"10\"/>"},
        {RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, ORVANE_RGB(0xFF, 0xFF, 0xFF),
         "<g fill=\"#FFFFFF\">\n<rect x=\"-2147483648\" y=\"-2147483648\" width=\"4294967295\" "
         "height=\"4294967295\"/>"},
        {RECT{0, 0, 1, 1}, ORVANE_RGB(0, 0, 0) | 0xFF000000u,
         "<g fill=\"#000000\">\n<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"},
    };
    for (const auto& c : cases) {
        SvgRecorder svg(10, 10, 96);
        Paint(svg, c.color, {c.rect});
        EXPECT_NE(svg.Document().find(c.text), std::string::npos) << svg.Document();
    }
}

TEST(SvgRecorder, MillimetresAtVariousResolutions) {
    // Takes pixels and dpi. Examples: 1 / 600 × 25.4 = 0.04233, written as "0.0423"; 8 / 72 × 25.4
    // = 2.82222, written as "2.8222"; an exact 25.4 carries no trailing zeros.
    EXPECT_EQ(MillimetresText(300, 300), "25.4");
    EXPECT_EQ(MillimetresText(96, 96), "25.4");
    EXPECT_EQ(MillimetresText(1, 600), "0.0423");
    EXPECT_EQ(MillimetresText(8, 72), "2.8222");
}

// Reads a PNG from memory back with libpng: size, depth, colour type, pHYs and the rows.
struct DecodedPng {
    // ppmX and ppmY are pixels per metre from the pHYs chunk. unit starts at −1 so that a file
    // without pHYs does not pass for either libpng unit value.
    png_uint_32 width = 0, height = 0, ppmX = 0, ppmY = 0;
    int depth = 0, colourType = 0, unit = -1;
    std::vector<std::vector<uint8_t>> rows;
};

DecodedPng Decode(const std::vector<uint8_t>& bytes) {
    DecodedPng out;
    // The simplified API rejects a damaged header before the lower-level reader below is used.
    png_image image{};  // only to confirm the file is readable as a whole
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    png_image_free(&image);

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Source {
        const std::vector<uint8_t>* bytes;
        std::size_t at;
    } source{&bytes, 0};
    // A lambda without captures converts to the plain function pointer that libpng needs. It
    // serves the bytes from the vector in sequence and advances the offset after each request.
    png_set_read_fn(png, &source, [](png_structp p, png_bytep data, png_size_t length) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        std::copy_n(s->bytes->begin() + static_cast<std::ptrdiff_t>(s->at), length, data);
        s->at += length;
    });
    png_read_info(png, info);
    png_get_IHDR(png, info, &out.width, &out.height, &out.depth, &out.colourType, nullptr, nullptr, nullptr);
    png_get_pHYs(png, info, &out.ppmX, &out.ppmY, &out.unit);
    // Allocates one buffer per row, each png_get_rowbytes long, so packed 1-bit rows keep their
    // packed form.
    out.rows.assign(out.height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
    for (auto& row : out.rows) png_read_row(png, row.data(), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

TEST(PngFile, MonochromeIsOneBitGreyWithResolution) {
    MemoryBitmap bitmap(10, 2, 1);
    Paint(bitmap, ORVANE_RGB(0, 0, 0), {RECT{1, 1, 3, 2}});
    std::string error;
    const auto bytes = EncodePng(bitmap, 300, kPngFastestLevel, error);
    ASSERT_TRUE(bytes) << error;
    const DecodedPng png = Decode(*bytes);
    EXPECT_EQ(png.width, 10u);
    EXPECT_EQ(png.height, 2u);
    EXPECT_EQ(png.depth, 1);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_GRAY);
    EXPECT_EQ(png.unit, PNG_RESOLUTION_METER);
    // 300 dpi is 300 / 0.0254 = 11811.02 pixels per metre, and the value expected is that figure
    // rounded up.
    EXPECT_EQ(png.ppmX, 11812u);
    EXPECT_EQ(png.ppmY, 11812u);
    ASSERT_EQ(png.rows.size(), 2u);
    // In 1-bit grey a set bit is white, so a blank row starts with 0xFF.
    EXPECT_EQ(png.rows[0][0], 0xFF);
    // Pixels are packed with the leftmost one in the high bit. Clearing pixels 1 and 2 gives 1001
    // 1111 = 0x9F.
    EXPECT_EQ(png.rows[1][0], 0x9F);  // pixels 1 and 2 black
    // With 10 pixels a row takes 2 bytes. Pixels 8 and 9 are the top two bits of the second byte,
    // and both stay white.
    EXPECT_EQ(png.rows[1][1] & 0xC0, 0xC0);
}

TEST(PngFile, ColourIsRgbInRedGreenBlueOrder) {
    MemoryBitmap bitmap(2, 1, 24);
    Paint(bitmap, ORVANE_RGB(0xC0, 0x20, 0x10), {RECT{1, 0, 2, 1}});
    std::string error;
    const auto bytes = EncodePng(bitmap, 600, kPngFastestLevel, error);
    ASSERT_TRUE(bytes) << error;
    const DecodedPng png = Decode(*bytes);
    EXPECT_EQ(png.depth, 8);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
    // 600 / 0.0254 = 23622.05, rounded up to 23623.
    EXPECT_EQ(png.ppmX, 23623u);
    EXPECT_EQ(png.rows[0], (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xC0, 0x20, 0x10}));
}

// The rows inflated with zlib from the IDAT data and unfiltered (the writer uses "none" and
// "up"): a second reader beside libpng.
std::vector<std::vector<uint8_t>> InflatedRows(const std::vector<uint8_t>& png, std::size_t rowBytes,
                                               std::size_t height) {
    std::vector<uint8_t> idat;
    // Skips the 8-byte signature. Each chunk is a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte CRC, which is where 12 + length comes from. The IDAT data of all chunks is
    // joined in order.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length =
            std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 | std::size_t{png[at + 2]} << 8 | png[at + 3];
        if (std::equal(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       png.begin() + static_cast<std::ptrdiff_t>(at + 8), "IDAT"))
            idat.insert(idat.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                        png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    // Every row is preceded by one filter-type byte.
    std::vector<uint8_t> raw(height * (rowBytes + 1));
    uLongf size = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), idat.size()), Z_OK);
    EXPECT_EQ(size, raw.size());
    std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(rowBytes));
    for (std::size_t y = 0; y < height; ++y) {
        const uint8_t* in = raw.data() + y * (rowBytes + 1);
        // Filter 2 ("up") needs a row above it, so the first row may use only filter 0.
        EXPECT_TRUE(in[0] == 0 || (in[0] == 2 && y > 0)) << "filter " << int{in[0]} << " in row " << y;
        for (std::size_t i = 0; i < rowBytes; ++i)
            rows[y][i] = static_cast<uint8_t>(in[1 + i] + (in[0] == 2 ? rows[y - 1][i] : 0));
    }
    return rows;
}

// Every level gives the same pixels, read by libpng and by zlib, in each depth, at widths that
// end inside a byte or on one, for one row, two and many, on pictures whose rows repeat (bars,
// as symbols have) and on noise, where none does. A higher level never gives a larger file on a
// picture with long runs, and level 0 stores the rows uncompressed. Rows longer than a match
// reaches are compressed all the same.
TEST(PngFile, CompressionLevelsKeepEveryPixel) {
    // A fixed seed makes the noise, and so any failure, the same on every run.
    std::mt19937 random(26);
    for (const int depth : {1, 24, 32})
        for (const int width : {1, 7, 8, 9, 13, 300, 11000})
            for (const int height : {1, 2, 40})
                for (const bool noise : {false, true}) {
                    // Colour rows of 33 001 bytes, too long for a match to copy: one picture.
                    if (width == 11000 && (depth != 24 || height != 40 || noise)) continue;
                    MemoryBitmap bitmap(width, height, depth);
                    for (int x = 0; x < width; x += 7)
                        Paint(bitmap, ORVANE_RGB(x % 256, 0x40, 0x80), {RECT{x, x % 5, x + 3, 40 - x % 13}});
                    if (noise)
                        for (int y = 0; y < height; ++y)
                            for (int x = 0; x < width; ++x)
                                if (random() % 3 == 0)
                                    Paint(bitmap, ORVANE_RGB(random(), random(), 0), {RECT{x, y, x + 1, y + 1}});
                    // One-bit rows hold 8 pixels per byte, rounded up (width 9 → 2 bytes). Both
                    // 24- and 32-bit bitmaps are expected as 3 RGB bytes per pixel.
                    const std::size_t rowBytes = static_cast<std::size_t>(depth == 1 ? (width + 7) / 8 : 3 * width);
                    std::vector<std::size_t> sizes;
                    // kPngSmallestLevel must be at least 9, because sizes[9] is read below.
                    for (int level = 0; level <= kPngSmallestLevel; ++level) {
                        std::string error;
                        const auto bytes = EncodePng(bitmap, 300, level, error);
                        ASSERT_TRUE(bytes) << error;
                        const DecodedPng png = Decode(*bytes);
                        ASSERT_EQ(png.rows.size(), static_cast<std::size_t>(height));
                        ASSERT_EQ(png.width, static_cast<png_uint_32>(width));
                        const auto inflated = InflatedRows(*bytes, rowBytes, static_cast<std::size_t>(height));
                        for (int y = 0; y < height; ++y)
                            for (int x = 0; x < width; ++x)
                                for (const auto* rows : {&png.rows, &inflated}) {
                                    const COLORREF pixel = bitmap.Pixel(x, y);
                                    const auto& row = (*rows)[static_cast<std::size_t>(y)];
                                    const std::size_t i = static_cast<std::size_t>(x);
                                    // A 1-bit sample is widened to 0 or 0xFF on all three channels
                                    // so it can be compared with the bitmap's colour.
                                    const std::vector<int> got =
                                        depth == 1 ? std::vector<int>(3, (row[i / 8] >> (7 - i % 8) & 1) * 0xFF)
                                                   : std::vector<int>{row[i * 3], row[i * 3 + 1], row[i * 3 + 2]};
                                    ASSERT_EQ(got, (std::vector<int>{ORVANE_GET_R(pixel), ORVANE_GET_G(pixel),
                                                                     ORVANE_GET_B(pixel)}))
                                        << (rows == &inflated ? "zlib" : "libpng") << ": depth " << depth << " width "
                                        << width << " height " << height << (noise ? " noise" : "") << " level "
                                        << level << " at " << x << "," << y;
                                }
                        sizes.push_back(bytes->size());
                    }
                    // Sizes are compared only on the 300-wide, 40-row bar picture without noise,
                    // in each depth.
                    if (width != 300 || height < 40 || noise) continue;
                    // Level 0 stores the data, so the file must exceed the raw pixel bytes.
                    EXPECT_GT(sizes[0], 40 * rowBytes);
                    // On long runs, level 1 alone must shrink the file by more than four times.
                    EXPECT_LT(sizes[1], sizes[0] / 4);
                    EXPECT_LE(sizes[9], sizes[1]);
                }
}

TEST(PngFile, EmptyPictureOrUnknownLevelIsAnError) {
    std::string error;
    EXPECT_FALSE(EncodePng(MemoryBitmap(0, 5, 1), 300, kPngFastestLevel, error));
    // A zero-width bitmap has no pixels to write and is refused.
    EXPECT_NE(error.find("no pixels"), std::string::npos) << error;
    // The same error string is reused; only levels 0 to 9 are accepted, so 10 fails.
    EXPECT_FALSE(EncodePng(MemoryBitmap(4, 4, 24), 300, 10, error));
    EXPECT_NE(error.find("not 0 to 9"), std::string::npos) << error;
}

}  // namespace
}  // namespace devices
