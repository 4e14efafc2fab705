#include "c_caller.h"

#include "orvane/memory_bitmap.h"

uint32_t PaintFromC(const ORVANE_WCHAR* text, uint32_t options, int32_t left, int32_t top, COLORREF* pixels,
                    int32_t width, int32_t height) {
    RECT bounds = {left, top, left + 2000, top + 2000};
    uint32_t measured = DrawPDF417(NULL, text, &bounds, NULL, 2, 2, 0, 0, 0, options);
    if (ORVANE_ERROR(measured) != ORVANE_OK) return measured;

    for (int32_t i = 0; i < width * height; ++i) pixels[i] = ORVANE_RGB(255, 255, 255);
    OrvaneMemoryBitmap bitmap;
    HDC dc = OrvaneMemoryBitmapInit(&bitmap, pixels, width, height);
    bounds = (RECT){left, top, left + 2000, top + 2000};
    return DrawPDF417(dc, text, &bounds, NULL, 2, 2, 0, 0, ORVANE_RGB(0, 0, 0), options);
}
