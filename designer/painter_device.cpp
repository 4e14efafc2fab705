#include "painter_device.h"

#include <algorithm>

namespace valdeen {

PainterDevice::PainterDevice(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

bool PainterDevice::Fill(const RECT& rect, HBRUSH, COLORREF color) {
    if (IsRectEmpty(&rect)) return true;
    // Widths are formed in 64 bits: the library's coordinates may lie anywhere in 32 bits.
    const auto width = std::min<int64_t>(int64_t{rect.right} - rect.left, INT32_MAX);
    const auto height = std::min<int64_t>(int64_t{rect.bottom} - rect.top, INT32_MAX);
    painter_.fillRect(QRect(rect.left, rect.top, static_cast<int>(width), static_cast<int>(height)),
                      QColor(ORVANE_GET_R(color), ORVANE_GET_G(color), ORVANE_GET_B(color)));
    return true;
}

}  // namespace valdeen
