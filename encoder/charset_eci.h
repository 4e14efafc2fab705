// The ECI (Extended Channel Interpretation) number that names each code page's character set,
// for the GLI that tells a reader how to decode the bytes of a symbol.
#pragma once

#include <cstdint>

namespace orvane {

// The ECI number of `codePage`'s character set, or -1 for a code page without one.
int32_t CharsetEci(uint32_t codePage);

}  // namespace orvane
