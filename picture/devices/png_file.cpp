// PNG files written directly: the chunks by hand, the pixel data compressed by deflate_rows when
// most rows of a monochrome picture repeat the row above (a symbol's: each symbol row is drawn
// many pixels high), otherwise with libdeflate, which compresses a whole buffer in one call
// several times faster than zlib's stream at the same level.
#include "devices/png_file.h"

#include <array>
#include <memory>

#include "devices/bmp_file.h"
#include "devices/deflate_rows.h"
#include "devices/output_file.h"

#if __has_include(<libdeflate.h>)
#include <libdeflate.h>
#define ORVANE_HAVE_DEFLATE 1
#endif

namespace devices {

#ifdef ORVANE_HAVE_DEFLATE

namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The filter type byte that starts each row of pixel data.
constexpr uint8_t kFilterNone = 0;
constexpr uint8_t kFilterUp = 2;
constexpr uint8_t kColorGrey = 0;
constexpr uint8_t kColorRgb = 2;
constexpr uint8_t kUnitMetre = 1;
// From this level deflate_rows weighs every match; it is used then only where runs of repeated
// rows are at least this long on average.
constexpr int kWeighedLevel = 8;
constexpr std::size_t kLongRun = 12;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor per level and thread, kept for the thread's life: setting one up costs more
// than compressing a small picture, and a batch writes thousands.
libdeflate_compressor* Compressor(int level) {
    thread_local std::array<std::unique_ptr<libdeflate_compressor, CompressorDeleter>, kPngSmallestLevel + 1> kept;
    auto& c = kept[static_cast<std::size_t>(level)];
    if (!c) c.reset(libdeflate_alloc_compressor(level));
    return c.get();
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                           static_cast<uint8_t>(v)});
}

// Appends a chunk whose data the caller has already put at out[start + 8...] after room for the
// length and type; fills those in and appends the CRC of type and data.
void CloseChunk(std::vector<uint8_t>& out, std::size_t start, const char (&type)[5]) {
    const std::size_t length = out.size() - start - 8;
    for (int i = 0; i < 4; ++i) {
        out[start + static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
        out[start + 4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(type[i]);
    }
    PutU32(out, libdeflate_crc32(0, out.data() + start + 4, length + 4));
}

std::size_t OpenChunk(std::vector<uint8_t>& out) {
    const std::size_t start = out.size();
    out.resize(start + 8);
    return start;
}

// The rows as PNG filters them: a filter byte, then the samples. Monochrome rows are the
// bitmap's bytes as they stand (1 = white is grey level 1), unfiltered as libpng leaves bit
// depths below 8; colour rows become red, green, blue and each is stored as its difference from
// the row above ("up"), which turns the many repeated rows of a symbol into zeros.
std::vector<uint8_t> FilteredRows(const MemoryBitmap& bitmap) {
    const auto width = static_cast<std::size_t>(bitmap.width());
    const auto height = static_cast<std::size_t>(bitmap.height());
    const bool mono = bitmap.bitsPerPixel() == 1;
    const std::size_t rowBytes = mono ? (width + 7) / 8 : 3 * width;
    const std::size_t pixelBytes = static_cast<std::size_t>(bitmap.bitsPerPixel()) / 8;
    std::vector<uint8_t> rows(height * (rowBytes + 1));
    const uint8_t* bits = bitmap.bits().data();
    uint8_t* out = rows.data();
    for (std::size_t y = 0; y < height; ++y) {
        const uint8_t* row = bits + y * bitmap.stride();
        if (mono) {
            *out++ = kFilterNone;
            std::copy(row, row + rowBytes, out);
            out += rowBytes;
            continue;
        }
        *out++ = y == 0 ? kFilterNone : kFilterUp;
        const uint8_t* above = row - bitmap.stride();
        for (std::size_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * pixelBytes;
            if (y == 0) {
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
            } else {
                const uint8_t* q = above + x * pixelBytes;
                out[0] = static_cast<uint8_t>(p[2] - q[2]);
                out[1] = static_cast<uint8_t>(p[1] - q[1]);
                out[2] = static_cast<uint8_t>(p[0] - q[0]);
            }
            out += 3;
        }
    }
    return rows;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodePng(const MemoryBitmap& bitmap, int32_t dpi, int level, std::string& error) {
    if (level < 0 || level > kPngSmallestLevel) {
        error = "PNG: compression level " + std::to_string(level) + " is not 0 to 9";
        return std::nullopt;
    }
    if (bitmap.width() <= 0 || bitmap.height() <= 0) {
        error = "PNG: the picture has no pixels";
        return std::nullopt;
    }
    const bool mono = bitmap.bitsPerPixel() == 1;
    const std::size_t monoStride = 1 + (static_cast<std::size_t>(bitmap.width()) + 7) / 8;
    // Monochrome rows that mostly repeat the row above are deflate_rows' to code. Colour rows are
    // three bytes a pixel: a copy from so far above costs a dozen bits per 258 bytes, where
    // libdeflate on rows filtered "up" (repeats turned to zeros) spends about three. Level 0
    // (stored) and rows with few repeats go to libdeflate too, and so do short runs (a symbol
    // turned on its side repeats a row only for a module's width) at the levels where
    // libdeflate's own cheapest parse, over every row, does better than copies.
    const std::vector<uint8_t> rows = FilteredRows(bitmap);
    const auto height = static_cast<std::size_t>(bitmap.height());
    const std::size_t repeated = mono && level > 0 ? RepeatedRows(rows, monoStride) : 0;
    const bool longRuns = height >= kLongRun * (height - repeated);
    const bool rowsRepeat =
        mono && level > 0 && height > 1 && 2 * repeated >= height - 1 && (level < kWeighedLevel || longRuns);
    libdeflate_compressor* compressor = nullptr;
    std::size_t bound = 0;
    if (!rowsRepeat) {
        compressor = Compressor(level);
        if (compressor == nullptr) {
            error = "PNG: out of memory";
            return std::nullopt;
        }
        bound = libdeflate_zlib_compress_bound(compressor, rows.size());
    }

    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    out.reserve(out.size() + 3 * 12 + 13 + 9 + bound);
    std::size_t chunk = OpenChunk(out);
    PutU32(out, static_cast<uint32_t>(bitmap.width()));
    PutU32(out, static_cast<uint32_t>(bitmap.height()));
    out.insert(out.end(), {static_cast<uint8_t>(mono ? 1 : 8), mono ? kColorGrey : kColorRgb, 0, 0, 0});
    CloseChunk(out, chunk, "IHDR");

    chunk = OpenChunk(out);
    const auto ppm = static_cast<uint32_t>(PixelsPerMetre(dpi));
    PutU32(out, ppm);
    PutU32(out, ppm);
    out.push_back(kUnitMetre);
    CloseChunk(out, chunk, "pHYs");

    chunk = OpenChunk(out);
    if (rowsRepeat) {
        AppendZlibRows(rows, monoStride, level, out);
    } else {
        const std::size_t data = out.size();
        out.resize(data + bound);
        const std::size_t written =
            libdeflate_zlib_compress(compressor, rows.data(), rows.size(), out.data() + data, bound);
        if (written == 0) {
            error = "PNG: the pixel data did not compress";
            return std::nullopt;
        }
        out.resize(data + written);
    }
    CloseChunk(out, chunk, "IDAT");

    chunk = OpenChunk(out);
    CloseChunk(out, chunk, "IEND");
    return out;
}

#else

std::optional<std::vector<uint8_t>> EncodePng(const MemoryBitmap&, int32_t, int, std::string& error) {
    error = "PNG output is not available: built without libdeflate";
    return std::nullopt;
}

#endif

bool SavePngFile(const MemoryBitmap& bitmap, int32_t dpi, int level, const std::filesystem::path& path,
                 std::string& error) {
    const auto bytes = EncodePng(bitmap, dpi, level, error);
    return bytes && WriteOutputFile(path, *bytes, error);
}

}  // namespace devices
