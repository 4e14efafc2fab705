// Placing a MicroPDF417 symbol with every bar whole: each row's row address patterns and
// codewords bar by bar from their bar tables, then the stop bar across the whole symbol; a
// portable form and, on x86 processors that have it, an AVX2 form chosen at run time.
#pragma once

#include "bar_kernels.h"
#include "codeword_matrix.h"
#include "placement.h"

namespace orvane {

// Places every bar of the MicroPDF417 `matrix` into `sink`: the same rectangles, in the same
// order, as its modules placed one by one and merged. `frame` gives the target, rotation and
// sizes (its x0 and y are not read). Only for geometry that never wraps (PlacesWholeBars). A
// codeword outside 0 to 928 draws nothing but keeps its column.
using PlaceMicroKernel = void (*)(const TCodewordMatrix& matrix, const TRowFrame& frame, TRectSink& sink);

void PlaceMicroPortable(const TCodewordMatrix& matrix, const TRowFrame& frame, TRectSink& sink);
#if ORVANE_HAVE_AVX2_KERNEL
// Needs a processor with AVX2 (see ProcessorHasAvx2).
void PlaceMicroAvx2(const TCodewordMatrix& matrix, const TRowFrame& frame, TRectSink& sink);
#endif

// The fastest kernel this processor runs, chosen once.
PlaceMicroKernel ChosenPlaceMicro();

}  // namespace orvane
