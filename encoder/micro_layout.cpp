// MicroPDF417 sizing: which of the 34 variants a symbol takes.
#include "micro_pdf417.h"

namespace orvane {

int ChooseMicroVariant(int32_t dataCount, int32_t rows, int32_t columns) {
    // In order of size, the first variant that fits is the smallest.
    for (const uint8_t i : kMicroVariantsBySize) {
        const TMicroVariant& v = kMicroVariants[i];
        if ((rows > 0 && v.rows != rows) || (columns > 0 && v.columns != columns)) continue;
        if (v.Capacity() >= dataCount) return i;
    }
    return -1;
}

}  // namespace orvane
