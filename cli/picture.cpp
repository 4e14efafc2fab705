#include "picture.h"

#include <limits>

#include "orvane/draw.h"
#include "orvane/orvane.h"
#include "platform/bmp_file.h"
#include "platform/emf_recorder.h"
#include "platform/output_scale.h"
#include "platform/png_file.h"
#include "platform/svg_recorder.h"

namespace cli {

namespace {

// The reference device recorded in metafiles: a 96-dpi screen, 1920 x 1440 pixels and
// 508 x 381 mm. The header is rescaled to the output resolution afterwards.
constexpr platform::ReferenceDevice kReference{1920, 1440, 508, 381};

std::string Describe(const Settings& s) {
    auto automatic = [](int value) { return value > 0 ? std::to_string(value) : std::string("auto"); };
    return "rows " + automatic(s.rows) + ", columns " + automatic(s.columns) + ", level " +
           (s.level < 0 ? std::string("auto") : std::to_string(s.level));
}

std::string LibraryError(uint32_t code, const Settings& s) {
    switch (code) {
        case ORVANE_ERR_DOES_NOT_FIT:
            return "the text does not fit in the symbol (" + Describe(s) +
                   "): allow a larger symbol (more --rows or --columns, or 0 for automatic), choose a lower --level" +
                   (s.macro ? std::string() : ", or split the text over several symbols with --macro");
        case ORVANE_ERR_BAD_GLI:
            return "a GLI escape (\\Gnnnnnn) names a number that cannot be encoded (0 to 811799)";
        case ORVANE_ERR_BAD_CODEWORD:
            // Either a raw codeword escape above 928, or a capacity too large for the length
            // descriptor: more data than one symbol carries, or a requested shape far too big.
            return std::string("the symbol would hold a codeword outside 0 to 928: ") +
                   (s.escapes ? "a raw codeword escape (\\Cnnn) above 928, or " : "") +
                   "a data capacity above 928 codewords (too much text, or --rows and --columns too large "
                   "for it): " +
                   (s.macro ? std::string("ask for a smaller symbol")
                            : std::string("split it over several symbols with --macro, shorten the text, or ask for a "
                                          "smaller symbol"));
        default:
            return "the library refused the text (error " + std::to_string(code) + ")";
    }
}


std::string SizeText(int64_t width, int64_t height, int dpi) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels (" +
           platform::MillimetresText(width, dpi) + " x " + platform::MillimetresText(height, dpi) + " mm at " +
           std::to_string(dpi) + " dpi)";
}

std::string TooLarge(int64_t width, int64_t height, int dpi, const std::string& limit) {
    return "the picture would be " + SizeText(width, height, dpi) + ", more than the limit of " + limit +
           ": lower --dpi, --module-width or --module-height";
}

}  // namespace

SymbolDrawer TextDrawer(const Settings& s, std::u16string_view text) {
    // One call of the encoder with the settings, their code page and the given module sizes.
    return [&s, text](HDC dc, RECT& bounds, int moduleWidth, int moduleHeight) {
        return orvane::DrawSymbol(dc, text, bounds, nullptr, moduleWidth, moduleHeight, s.rows, s.columns, s.color,
                                  s.Options(), s.CodePage());
    };
}

bool MeasurePicture(const Settings& s, std::u16string_view text, Geometry& geometry, std::string& error) {
    return MeasurePicture(s, TextDrawer(s, text), geometry, error);
}

bool MakePicture(const Settings& s, std::u16string_view text, std::vector<uint8_t>& bytes, std::string& error) {
    return MakePicture(s, TextDrawer(s, text), bytes, error);
}

bool MeasurePicture(const Settings& s, const SymbolDrawer& draw, Geometry& geometry, std::string& error) {
    // The preview first: module sizes in screen pixels, measured within the preview's area.
    RECT preview{0, 0, kPreviewAreaWidth, kPreviewAreaHeight};
    uint32_t result = draw(nullptr, preview, s.moduleWidth, s.moduleHeight);
    if (ORVANE_ERROR(result) != ORVANE_OK) {
        error = LibraryError(ORVANE_ERROR(result), s);
        return false;
    }
    const int64_t previewWidth = static_cast<int64_t>(preview.right) + 2 * kMargin;
    const int64_t previewHeight = static_cast<int64_t>(preview.bottom) + 2 * kMargin;

    // Then as the designer's export does: module sizes and the preview's size scaled to the
    // output resolution, and the symbol measured again within the scaled size.
    const int64_t moduleWidth = platform::ScaleLength(s.dpi, s.moduleWidth, kScreenDpi);
    const int64_t moduleHeight = platform::ScaleLength(s.dpi, s.moduleHeight, kScreenDpi);
    if (moduleWidth < 1 || (s.ratio == 0 && !s.fitHeight && moduleHeight < 1)) {
        error = "a module of " + std::to_string(moduleWidth < 1 ? s.moduleWidth : s.moduleHeight) +
                " screen pixels is less than one pixel at " + std::to_string(s.dpi) +
                " dpi: raise --dpi or the module size";
        return false;
    }
    const int64_t areaWidth = platform::ScaleLength(s.dpi, previewWidth, kScreenDpi);
    const int64_t areaHeight = platform::ScaleLength(s.dpi, previewHeight, kScreenDpi);
    // Refuse early what would overflow the library's 32-bit coordinates; the limit check below
    // covers everything else once the exact size is known.
    constexpr int64_t kCoordinateLimit = std::numeric_limits<int32_t>::max() / 4;
    if (areaWidth > kCoordinateLimit || areaHeight > kCoordinateLimit) {
        error = TooLarge(areaWidth, areaHeight, s.dpi, std::to_string(kMaxSide) + " pixels a side");
        return false;
    }
    RECT area{0, 0, static_cast<int32_t>(areaWidth), static_cast<int32_t>(areaHeight)};
    result = draw(nullptr, area, static_cast<int>(moduleWidth), static_cast<int>(moduleHeight));
    if (ORVANE_ERROR(result) != ORVANE_OK) {
        error = LibraryError(ORVANE_ERROR(result), s);
        return false;
    }
    geometry.moduleWidth = static_cast<int>(moduleWidth);
    geometry.moduleHeight = static_cast<int>(moduleHeight);
    const int64_t width = static_cast<int64_t>(area.right) + 2 * kMargin;
    const int64_t height = static_cast<int64_t>(area.bottom) + 2 * kMargin;
    if (area.right <= 0 || area.bottom <= 0) {
        error = "the symbol would have no area at these settings (" + SizeText(width, height, s.dpi) +
                "): raise --module-height, --ratio or --dpi";
        return false;
    }
    if (width > kMaxSide || height > kMaxSide) {
        error = TooLarge(width, height, s.dpi, std::to_string(kMaxSide) + " pixels a side");
        return false;
    }
    const bool raster = s.format == Format::Bmp || s.format == Format::Png;
    const int bitsPerPixel = s.color == 0 ? 1 : 24;
    const int64_t bitmapBytes = (width * bitsPerPixel + 31) / 32 * 4 * height;
    if (raster && bitmapBytes > kMaxBitmapBytes) {
        error = TooLarge(width, height, s.dpi, std::to_string(kMaxBitmapBytes / (1024 * 1024)) + " MB of pixels");
        return false;
    }
    geometry.width = static_cast<int>(width);
    geometry.height = static_cast<int>(height);
    return true;
}

bool MakePicture(const Settings& s, const SymbolDrawer& draw, std::vector<uint8_t>& bytes, std::string& error) {
    Geometry g;
    if (!MeasurePicture(s, draw, g, error)) return false;
    // The picture's own rectangle moved by the margin, as the designer draws its outputs.
    RECT bounds{kMargin, kMargin, g.width + kMargin, g.height + kMargin};
    auto drawOn = [&](platform::DeviceContext& device) {
        const uint32_t result = draw(device.handle(), bounds, g.moduleWidth, g.moduleHeight);
        if (ORVANE_ERROR(result) != ORVANE_OK) {
            error = LibraryError(ORVANE_ERROR(result), s);
            return false;
        }
        // A fill that failed (out of memory) leaves bars out: such a picture is never written.
        if (device.failed()) {
            error = "drawing the symbol failed (out of memory?): the picture would miss bars";
            return false;
        }
        return true;
    };
    switch (*s.format) {
        case Format::Bmp:
        case Format::Png: {
            // Exactly black bars make a monochrome bitmap; any other colour a 24-bit one.
            platform::MemoryBitmap bitmap(g.width, g.height, s.color == 0 ? 1 : 24);
            if (!drawOn(bitmap)) return false;
            if (s.format == Format::Bmp) {
                bytes = platform::EncodeBmp(bitmap, s.dpi);
                return true;
            }
            auto png = platform::EncodePng(bitmap, s.dpi, s.pngLevel, error);
            if (!png) return false;
            bytes = std::move(*png);
            return true;
        }
        case Format::Svg: {
            platform::SvgRecorder svg(g.width, g.height, s.dpi);
            if (!drawOn(svg)) return false;
            const std::string document = svg.Document();
            bytes.assign(document.begin(), document.end());
            return true;
        }
        case Format::Emf: {
            // The frame in 0.01 mm on the reference device, then the header restated at the
            // output resolution, as the designer's metafile export does.
            auto hundredths = [](int64_t pixels, int32_t millimetres, int32_t devicePixels) {
                return static_cast<int32_t>((pixels * millimetres * 100 + devicePixels / 2) / devicePixels);
            };
            const RECT frame{0, 0, hundredths(g.width, kReference.widthMillimetres, kReference.widthPixels),
                             hundredths(g.height, kReference.heightMillimetres, kReference.heightPixels)};
            platform::EmfRecorder recorder(kReference, frame);
            if (!drawOn(recorder)) return false;
            auto metafile = recorder.Close();
            if (!metafile) {
                error = "recording the metafile failed (out of memory?)";
                return false;
            }
            if (!metafile->RescaleHeader(s.dpi, error)) return false;
            bytes.assign(metafile->bytes().begin(), metafile->bytes().end());
            return true;
        }
    }
    return false;
}

}  // namespace cli
