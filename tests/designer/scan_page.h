// Reading a grabbed picture of the designer back: placed on a white page with a quiet zone, as
// a user would scan it.
#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QPainter>

#include "support/scan.h"

namespace valdeen::testing {

inline std::optional<testing_support::ScannedSymbol> ScanOnWhitePage(const QImage& image) {
    QImage page(image.width() + 80, image.height() + 60, QImage::Format_Grayscale8);
    page.fill(255);
    {
        QPainter painter(&page);
        painter.drawImage(40, 30, image);
    }
    std::vector<uint8_t> grey;
    for (int y = 0; y < page.height(); ++y)
        grey.insert(grey.end(), page.constScanLine(y), page.constScanLine(y) + page.width());
    return testing_support::ScanPdf417Symbol(grey, page.width(), page.height());
}

}  // namespace valdeen::testing
