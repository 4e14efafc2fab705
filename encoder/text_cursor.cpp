// The cursor's walks over plain bytes: digit groups, byte runs, double-byte characters.
#include "text_cursor.h"

#include <cstring>

#include "platform/system.h"

namespace orvane {

namespace {
constexpr std::size_t kGroupDigits = 38;
}  // namespace

TDigitGroup TTextCursor::NextDigitGroup() {
    TDigitGroup group;
    group.digits[0] = '1';
    // The run is measured first and then copied in one piece.
    const std::size_t taken = DigitRun(FPos, kGroupDigits);
    std::memcpy(group.digits.data() + 1, FText.data() + FPos, taken);
    FPos += taken;
    group.length = taken == 0 ? 0 : static_cast<int>(taken) + 1;
    return group;
}

std::size_t TTextCursor::ByteRunLength() const {
    std::size_t streak = 0;
    for (std::size_t p = FPos; p < FText.size(); ++p) {
        streak = (kByteClasses[At(p)] & kClassText) != 0 ? streak + 1 : 0;
        if (streak == kTextRunMin) return p + 1 - kTextRunMin - FPos;
    }
    return FText.size() - FPos;
}

bool TTextCursor::IsDoubleByte(std::size_t p) const {
    // No supported code page starts a two-byte character below 0x80 (UTF-8 included).
    if (p + 1 >= FText.size() || At(p) < 0x80) return false;
    return platform::DecodesToOneUnit(FCodePage, At(p), At(p + 1));
}

}  // namespace orvane
