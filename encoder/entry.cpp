// The library's one exported function.
#define ORVANE_BUILDING_LIBRARY
#include <string_view>

#include "barcode.h"
#include "orvane/draw.h"
#include "orvane/orvane.h"
#include "platform/codepage.h"

extern "C" ORVANE_API uint32_t DrawPDF417(HDC DC, const ORVANE_WCHAR* Text, RECT* Bounds, RECT* RectBuffer,
                                          int32_t ModuleWidth, int32_t ModuleHeight, int32_t Rows,
                                          int32_t Columns, COLORREF Color, uint32_t Options) {
    // A null Bounds leaves nowhere to place the symbol: refuse it like an unusable size.
    if (Bounds == nullptr) return ORVANE_ERR_DOES_NOT_FIT << 16;
    try {
        // Looks for the terminating zero no further than one unit past the longest text that can
        // fit, so that a huge text is refused after a bounded amount of work.
        std::size_t length = 0;
        if (Text != nullptr)
            while (length <= orvane::TPDF417Barcode::kMaxTextUnits && Text[length] != 0) ++length;
        const std::u16string_view text(Text, length);
        return orvane::DrawSymbol(DC, text, *Bounds, RectBuffer, ModuleWidth, ModuleHeight, Rows, Columns, Color,
                                  Options, platform::GetACP());
    } catch (...) {
        // Only running out of memory can get here; report it as a symbol that could not be made.
        return ORVANE_ERR_DOES_NOT_FIT << 16;
    }
}
