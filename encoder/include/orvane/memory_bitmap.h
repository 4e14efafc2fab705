/* A ready device context over the caller's own pixels, for programs that want the symbol as an
 * image in memory. Header only: it is plain callback code, nothing of it lives in the library.
 * (On Windows a memory device context with a DIB section plays this part.) */
#ifndef ORVANE_MEMORY_BITMAP_H
#define ORVANE_MEMORY_BITMAP_H

#include <stddef.h>

#include "orvane/device.h"

#ifndef _WIN32

#ifdef __cplusplus
extern "C" {
#endif

/* `width` x `height` pixels, row after row from the top, each a COLORREF (0x00BBGGRR). */
typedef struct OrvaneMemoryBitmap {
    OrvaneDevice device;
    COLORREF* pixels;
    int32_t width;
    int32_t height;
} OrvaneMemoryBitmap;

/* Paints the part of `rect` that lies on the bitmap. */
static inline int OrvaneMemoryBitmapFill(void* self, const RECT* rect, HBRUSH brush, COLORREF color) {
    OrvaneMemoryBitmap* bitmap = (OrvaneMemoryBitmap*)self;
    int32_t left = rect->left > 0 ? rect->left : 0;
    int32_t top = rect->top > 0 ? rect->top : 0;
    int32_t right = rect->right < bitmap->width ? rect->right : bitmap->width;
    int32_t bottom = rect->bottom < bitmap->height ? rect->bottom : bitmap->height;
    (void)brush;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) bitmap->pixels[(size_t)y * (size_t)bitmap->width + (size_t)x] = color;
    return 1;
}

/* Sets `bitmap` up over `pixels` (width * height values, left as they are) and returns the
 * device context to pass to DrawPDF417; valid while `bitmap` and `pixels` live. */
static inline HDC OrvaneMemoryBitmapInit(OrvaneMemoryBitmap* bitmap, COLORREF* pixels, int32_t width, int32_t height) {
    static const OrvaneDeviceOps ops = {OrvaneMemoryBitmapFill, 0, 0};
    bitmap->device.ops = &ops;
    bitmap->device.self = bitmap;
    bitmap->pixels = pixels;
    bitmap->width = width > 0 ? width : 0;
    bitmap->height = height > 0 ? height : 0;
    return &bitmap->device;
}

#ifdef __cplusplus
}
#endif

#endif /* !_WIN32 */

#endif
