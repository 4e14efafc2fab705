/* A C program's view of the library, built against the public headers alone. */
#ifndef ORVANE_TESTS_C_CALLER_H
#define ORVANE_TESTS_C_CALLER_H

#include "orvane/orvane.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Paints `text` in black at (left, top) on a white `width` x `height` memory bitmap of
 * `pixels`, measuring first as a C caller does; returns the painting call's result word. */
uint32_t PaintFromC(const ORVANE_WCHAR* text, uint32_t options, int32_t left, int32_t top, COLORREF* pixels,
                    int32_t width, int32_t height);

#ifdef __cplusplus
}
#endif

#endif
