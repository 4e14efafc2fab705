// MicroPDF417 sizing: which of the 34 variants a symbol takes.
#include "micro_pdf417.h"

#include <algorithm>

namespace orvane {

int ChooseMicroVariant(int32_t dataCount, int32_t rows, int32_t columns) {
    if (dataCount > kMicroMaxData) return -1;
    // In order of size, the first variant that fits is the smallest; none before the first that
    // holds the data does.
    for (std::size_t p = kMicroFirstHolding[static_cast<std::size_t>(std::max(dataCount, 0))];
         p < kMicroVariantsBySize.size(); ++p) {
        const uint8_t i = kMicroVariantsBySize[p];
        const TMicroVariant& v = kMicroVariants[i];
        if ((rows > 0 && v.rows != rows) || (columns > 0 && v.columns != columns)) continue;
        if (v.Capacity() >= dataCount) return i;
    }
    return -1;
}

}  // namespace orvane
