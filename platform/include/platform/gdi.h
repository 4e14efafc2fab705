/* The rectangle arithmetic and brush services that the encoder paints with, over the public
 * drawing types. Internal: the shared library hides these functions. */
#ifndef ORVANE_PLATFORM_GDI_H
#define ORVANE_PLATFORM_GDI_H

#include <stdint.h>

#include "orvane/device.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Moves `rect` by (dx, dy). Returns 0 when `rect` is null. */
int OffsetRect(RECT* rect, int32_t dx, int32_t dy);
/* `dst` := smallest rectangle holding `a` and `b`; an empty rectangle contributes nothing and
 * the union of two empty ones is all zeros. Returns 0 when the result is empty. */
int UnionRect(RECT* dst, const RECT* a, const RECT* b);
/* True when the rectangle has no area (right <= left or bottom <= top). */
int IsRectEmpty(const RECT* rect);

/* A new solid brush of `color`; NULL when memory runs out. */
HBRUSH CreateSolidBrush(COLORREF color);
/* Fills `rect` on `dc` with `brush`. Returns 0 when an argument is null or the device fails;
 * a device that is there is then told through its Failed operation, so a brush that could
 * not be created (NULL) or a fill that ran out of memory is never lost. */
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
/* Releases a brush; every device it was used on is told first. Returns 0 for NULL. */
int DeleteObject(HBRUSH brush);

#ifdef __cplusplus
}
#endif

#endif
