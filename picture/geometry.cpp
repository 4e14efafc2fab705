#include <limits>

#include "orvane/orvane.h"
#include "picture/picture.h"

namespace picture {

namespace {

bool Refused(uint32_t result, Failure& failure) {
    if (ORVANE_ERROR(result) == ORVANE_OK) return false;
    failure = Failure::Library(ORVANE_ERROR(result));
    return true;
}

}  // namespace

int64_t ScaleLength(int32_t dpi, int64_t length, int32_t screenDpi) {
    const int64_t product = int64_t{dpi} * length;
    // Floor division, then the remainder decides: above half rounds up, exactly half goes to
    // the even neighbour.
    int64_t quotient = product / screenDpi;
    int64_t remainder = product % screenDpi;
    if (remainder < 0) {
        --quotient;
        remainder += screenDpi;
    }
    const int64_t twice = 2 * remainder;
    if (twice > screenDpi || (twice == screenDpi && quotient % 2 != 0)) ++quotient;
    return quotient;
}

int BitsPerPixel(const Symbol& symbol) { return symbol.color == 0 && !symbol.systemColor ? 1 : 24; }

int64_t BitmapBytes(int64_t width, int64_t height, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4 * height;
}

bool Measure(const Symbol& symbol, const Screen& screen, int32_t dpi, Format format, Geometry& geometry,
             Failure& failure) {
    // The preview first: module sizes in screen pixels, measured within the preview's area.
    RECT preview{0, 0, screen.areaWidth, screen.areaHeight};
    if (Refused(symbol.draw(nullptr, preview, symbol.moduleWidth, symbol.moduleHeight), failure)) return false;
    const int64_t previewWidth = int64_t{preview.right} + 2 * kMargin;
    const int64_t previewHeight = int64_t{preview.bottom} + 2 * kMargin;

    // Module sizes and the preview's size scaled; the module height counts only when neither a
    // ratio nor the fitted height sets the rows.
    const int64_t moduleWidth = ScaleLength(dpi, symbol.moduleWidth, screen.dpi);
    const int64_t moduleHeight = ScaleLength(dpi, symbol.moduleHeight, screen.dpi);
    const bool heightUsed = ((symbol.options >> ORVANE_RATIO_SHIFT) & 0xFu) == 0 &&
                            (symbol.options & ORVANE_OPT_FIT_HEIGHT) == 0;
    if (moduleWidth < 1 || (heightUsed && moduleHeight < 1)) {
        failure = Failure::Of(Failure::kModuleBelowPixel);
        return false;
    }
    const int64_t areaWidth = ScaleLength(dpi, previewWidth, screen.dpi);
    const int64_t areaHeight = ScaleLength(dpi, previewHeight, screen.dpi);
    // What would overflow the library's 32-bit coordinates is refused before it is measured.
    constexpr int64_t kCoordinateLimit = std::numeric_limits<int32_t>::max() / 4;
    if (areaWidth > kCoordinateLimit || areaHeight > kCoordinateLimit || moduleWidth > kCoordinateLimit ||
        moduleHeight > kCoordinateLimit) {
        failure = Failure::Of(Failure::kTooLarge, areaWidth, areaHeight);
        return false;
    }

    // Every setting at once, within the scaled preview.
    RECT area{0, 0, static_cast<int32_t>(areaWidth), static_cast<int32_t>(areaHeight)};
    if (Refused(symbol.draw(nullptr, area, static_cast<int32_t>(moduleWidth), static_cast<int32_t>(moduleHeight)),
                failure))
        return false;
    const int64_t width = int64_t{area.right} + 2 * kMargin;
    const int64_t height = int64_t{area.bottom} + 2 * kMargin;
    if (area.right <= 0 || area.bottom <= 0) {
        failure = Failure::Of(Failure::kNoArea, width, height);
        return false;
    }
    if (width > kMaxSide || height > kMaxSide) {
        failure = Failure::Of(Failure::kTooLarge, width, height);
        return false;
    }
    const bool raster = format == Format::Bmp || format == Format::Png;
    if (raster && BitmapBytes(width, height, BitsPerPixel(symbol)) > kMaxBitmapBytes) {
        failure = Failure::Of(Failure::kTooManyBytes, width, height);
        return false;
    }
    geometry = {static_cast<int32_t>(moduleWidth), static_cast<int32_t>(moduleHeight), static_cast<int32_t>(width),
                static_cast<int32_t>(height)};
    return true;
}

}  // namespace picture
