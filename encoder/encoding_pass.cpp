// Placeholder encoding pass: only the empty text. Replaced by the real compaction modes.
#include "barcode.h"

namespace orvane {

void TPDF417Barcode::EncodeData() {
    FCodewords.fill(kLatchText);
    FCodewordCount = 1;
}

}  // namespace orvane
