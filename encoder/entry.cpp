// The library's one exported function.
#define ORVANE_BUILDING_LIBRARY
#include <new>
#include <string_view>

#include "barcode.h"
#include "orvane/orvane.h"

extern "C" ORVANE_API uint32_t DrawPDF417(HDC DC, const ORVANE_WCHAR* Text, RECT* Bounds, RECT* RectBuffer,
                                          int32_t ModuleWidth, int32_t ModuleHeight, int32_t Rows,
                                          int32_t Columns, COLORREF Color, uint32_t Options) {
    // A null Bounds leaves nowhere to place the symbol: refuse it like an unusable size.
    if (Bounds == nullptr) return ORVANE_ERR_DOES_NOT_FIT << 16;
    try {
        const std::u16string_view text = Text != nullptr ? std::u16string_view(Text) : std::u16string_view();
        // The symbol object holds a 2701-slot buffer; keep it off the caller's stack.
        auto barcode = std::make_unique<orvane::TPDF417Barcode>(text, *Bounds, RectBuffer, ModuleWidth,
                                                                ModuleHeight, Rows, Columns, Options);
        barcode->Build();
        return barcode->Render(DC, Color, *Bounds);
    } catch (...) {
        // Only running out of memory can get here; report it as a symbol that could not be made.
        return ORVANE_ERR_DOES_NOT_FIT << 16;
    }
}
