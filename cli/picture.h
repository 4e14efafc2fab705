// Turning one text into the bytes of a picture file: measuring the symbol as the designer's
// preview does, scaling it to the output resolution, drawing it on the chosen device.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings.h"

namespace cli {

// The designer's preview: module sizes are screen pixels, and the first measurement uses the
// area of its preview box (544 x 438, less its border and the 48-pixel allowance).
inline constexpr int kScreenDpi = 96;
inline constexpr int kPreviewAreaWidth = 494;
inline constexpr int kPreviewAreaHeight = 388;
// The bars start this far from the picture's top-left corner; the picture is 2 margins larger.
inline constexpr int kMargin = 4;
// Largest picture made: pixels on a side, and bytes of pixels for BMP and PNG.
inline constexpr int64_t kMaxSide = 20000;
inline constexpr int64_t kMaxBitmapBytes = 400LL * 1024 * 1024;


// The output geometry: module sizes and picture size in output pixels, margins included.
struct Geometry {
    int moduleWidth = 0;
    int moduleHeight = 0;
    int width = 0;
    int height = 0;
};

// Draws the symbol on `dc` (null: measure only) within `bounds` with the given module sizes and
// returns the encoder's result word: the settings' text, or one segment of a Macro PDF417 set.
using SymbolDrawer = std::function<uint32_t(HDC dc, RECT& bounds, int moduleWidth, int moduleHeight)>;

// The drawer of `text` with the settings.
SymbolDrawer TextDrawer(const Settings& settings, std::u16string_view text);

// Measures the symbol for `text` and works out its geometry at settings.dpi. False, with a
// message in `error`, when the library refuses the text or the picture would be empty or too
// large for the format.
bool MeasurePicture(const Settings& settings, std::u16string_view text, Geometry& geometry, std::string& error);
bool MeasurePicture(const Settings& settings, const SymbolDrawer& draw, Geometry& geometry, std::string& error);

// The whole file for `text` in settings.format. False, with a message in `error`, on failure.
bool MakePicture(const Settings& settings, std::u16string_view text, std::vector<uint8_t>& bytes, std::string& error);
bool MakePicture(const Settings& settings, const SymbolDrawer& draw, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace cli
