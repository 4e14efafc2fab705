// The library's one exported function.
#define ORVANE_BUILDING_LIBRARY
#include <string_view>

#include "codewords.h"
#include "orvane/draw.h"
#include "orvane/orvane.h"
#include "pipeline.h"
#include "platform/system.h"

static_assert(sizeof(ORVANE_WCHAR) == sizeof(char16_t), "the text is UTF-16 code units");

extern "C" ORVANE_API uint32_t ORVANE_CALL DrawPDF417(HDC DC, const ORVANE_WCHAR* Text, RECT* Bounds, RECT* RectBuffer,
                                                      int32_t ModuleWidth, int32_t ModuleHeight, int32_t Rows,
                                                      int32_t Columns, COLORREF Color, uint32_t Options) {
    // A null Bounds leaves nowhere to place the symbol: refuse it like an unusable size.
    if (Bounds == nullptr) return orvane::ResultWord(orvane::Error::DoesNotFit);
    try {
        // Looks for the terminating zero no further than one unit past the longest text that can
        // fit, so that a huge text is refused after a bounded amount of work; four units a step
        // while none of them is the zero, so that no read goes past it.
        std::size_t length = 0;
        if (Text != nullptr) {
            while (length + 3 <= orvane::kMaxTextUnits && Text[length] != 0 && Text[length + 1] != 0 &&
                   Text[length + 2] != 0 && Text[length + 3] != 0)
                length += 4;
            while (length <= orvane::kMaxTextUnits && Text[length] != 0) ++length;
        }
        const std::u16string_view text(reinterpret_cast<const char16_t*>(Text), length);
        return orvane::DrawSymbol(
            DC, text, *Bounds, RectBuffer,
            orvane::SettingsOfCall(ModuleWidth, ModuleHeight, Rows, Columns, Options, platform::GetACP()), Color);
    } catch (...) {
        // Only running out of memory can get here; report it as a symbol that could not be made.
        return orvane::ResultWord(orvane::Error::DoesNotFit);
    }
}
