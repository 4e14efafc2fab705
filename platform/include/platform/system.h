// The system services the encoder paints and converts through: rectangles, device contexts,
// solid brushes, rectangle arithmetic and the ANSI code page. On Windows they are the system's
// own (USER32, GDI32, KERNEL32); elsewhere this platform layer provides the same names.
// The encoder includes this header and no other part of the platform.
#pragma once

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include "platform/gdi.h"
#endif

#include "platform/codepage.h"
