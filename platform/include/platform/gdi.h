/* Rectangles, colours, brushes and device contexts: the small drawing surface that the
 * encoder paints on. Plain C, so that any program can hand its own device context to
 * DrawPDF417 across the shared-library boundary. */
#ifndef ORVANE_PLATFORM_GDI_H
#define ORVANE_PLATFORM_GDI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A rectangle in device units; Right and Bottom are exclusive. */
typedef struct RECT {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
} RECT;

/* 0x00BBGGRR: red in the low byte. */
typedef uint32_t COLORREF;

#define ORVANE_RGB(r, g, b) \
    ((COLORREF)(((uint32_t)(uint8_t)(r)) | ((uint32_t)(uint8_t)(g) << 8) | ((uint32_t)(uint8_t)(b) << 16)))
#define ORVANE_GET_R(c) ((uint8_t)((c) & 0xFF))
#define ORVANE_GET_G(c) ((uint8_t)(((c) >> 8) & 0xFF))
#define ORVANE_GET_B(c) ((uint8_t)(((c) >> 16) & 0xFF))

/* A solid brush; opaque, created by CreateSolidBrush and released by DeleteObject. */
typedef struct OrvaneBrush* HBRUSH;

/* What a device must do for the encoder. `self` is the device's own pointer. */
typedef struct OrvaneDeviceOps {
    /* Fill `rect` with the solid `color` of `brush`. An empty rectangle fills nothing.
     * Returns non-zero on success. */
    int (*FillRect)(void* self, const RECT* rect, HBRUSH brush, COLORREF color);
    /* `brush`, which this device has filled with, is being deleted. May be NULL. */
    void (*BrushDeleted)(void* self, HBRUSH brush);
} OrvaneDeviceOps;

/* A device context: a table of operations and the device behind it. */
typedef struct OrvaneDevice {
    const OrvaneDeviceOps* ops;
    void* self;
} OrvaneDevice;

typedef OrvaneDevice* HDC;

/* Moves `rect` by (dx, dy). Returns 0 when `rect` is null. */
int OffsetRect(RECT* rect, int32_t dx, int32_t dy);
/* `dst` := smallest rectangle holding `a` and `b`; an empty rectangle contributes nothing and
 * the union of two empty ones is all zeros. Returns 0 when the result is empty. */
int UnionRect(RECT* dst, const RECT* a, const RECT* b);
/* True when the rectangle has no area (Right <= Left or Bottom <= Top). */
int IsRectEmpty(const RECT* rect);

/* A new solid brush of `color`; NULL when memory runs out. */
HBRUSH CreateSolidBrush(COLORREF color);
/* Fills `rect` on `dc` with `brush`. Returns 0 when an argument is null or the device fails. */
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
/* Releases a brush; every device it was used on is told first. Returns 0 for NULL. */
int DeleteObject(HBRUSH brush);

#ifdef __cplusplus
}
#endif

#endif
