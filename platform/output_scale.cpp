#include "platform/output_scale.h"

namespace platform {

int64_t ScaleLength(int32_t dpi, int64_t length, int32_t screenDpi) {
    const int64_t product = int64_t{dpi} * length;
    // Floor division, then the remainder decides: above half rounds up, exactly half goes to
    // the even neighbour.
    int64_t quotient = product / screenDpi;
    int64_t remainder = product % screenDpi;
    if (remainder < 0) {
        --quotient;
        remainder += screenDpi;
    }
    const int64_t twice = 2 * remainder;
    if (twice > screenDpi || (twice == screenDpi && quotient % 2 != 0)) ++quotient;
    return quotient;
}

}  // namespace platform
