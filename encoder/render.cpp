// Rendering: the codeword matrix becomes one rectangle per bar, placed at the target rectangle
// and turned by the rotation, then painted with a single solid brush.
#include <memory>

#include "arith32.h"
#include "barcode.h"
#include "codeword_patterns.h"

namespace orvane {

namespace {

// Element widths in modules, bar first. The stop pattern ends in a one-module bar, which is
// all that a truncated symbol keeps of it.
constexpr std::string_view kStartPattern = "81111113";
constexpr std::string_view kStopPattern = "711311121";
constexpr std::string_view kTruncatedStop = "1";

constexpr int32_t kModulesPerColumn = 17;

// Deletes the brush on every way out of painting.
struct BrushDeleter {
    void operator()(OrvaneBrush* brush) const { DeleteObject(brush); }
};
using BrushHandle = std::unique_ptr<OrvaneBrush, BrushDeleter>;

}  // namespace

uint32_t TPDF417Barcode::CodewordPattern(int32_t row, int32_t codeword) {
    if (codeword < 0 || codeword > 928) {
        FError = 3;
        return 0;
    }
    return kCodewordPatterns[static_cast<std::size_t>(row % 3)][static_cast<std::size_t>(codeword)] + 0x10000u;
}

void TPDF417Barcode::DrawCodeword(int32_t row, int32_t position, uint32_t pattern) {
    const int32_t x0 = Mul32(position * kModulesPerColumn, FModuleWidth);
    const int32_t y = Mul32(row, FRowHeight);
    for (int32_t m = 0; m < kModulesPerColumn; ++m)
        if ((pattern >> (16 - m)) & 1u) AddRect(Add32(x0, Mul32(m, FModuleWidth)), y, FModuleWidth, FRowHeight);
}

void TPDF417Barcode::DrawWidths(int32_t position, std::string_view widths) {
    int32_t x = Mul32(position * kModulesPerColumn, FModuleWidth);
    bool bar = true;
    for (const char digit : widths) {
        const int32_t width = Mul32(digit - '0', FModuleWidth);
        if (bar) AddRect(x, 0, width, FSymbolHeight);
        x = Add32(x, width);
        bar = !bar;
    }
}

void TPDF417Barcode::AddRect(int32_t x, int32_t y, int32_t a, int32_t b) {
    const int32_t w = FSymbolWidth;
    const int32_t h = FSymbolHeight;
    RECT r{};
    switch (FRotation) {
        case 1:  // left 90 degrees: the start pattern ends up at the bottom
            r = {y, Sub32(Sub32(w, x), a), Add32(y, b), Sub32(w, x)};
            break;
        case 2:  // right 90 degrees: the start pattern at the top
            r = {Sub32(Sub32(h, y), b), x, Sub32(h, y), Add32(x, a)};
            break;
        case 3:  // 180 degrees
            r = {Sub32(Sub32(w, x), a), Sub32(Sub32(h, y), b), Sub32(w, x), Sub32(h, y)};
            break;
        default:
            r = {x, y, Add32(x, a), Add32(y, b)};
            break;
    }
    OffsetRect(&r, FLeft, FTop);

    // A module continues the previous rectangle when it touches it along the reading direction;
    // every pattern ends in a space, so only the modules of one bar ever join.
    if (!FRects.empty()) {
        RECT& last = FRects.back();
        bool continues = false;
        switch (FRotation) {
            case 1: continues = r.Bottom == last.Top; break;
            case 2: continues = r.Top == last.Bottom; break;
            case 3: continues = r.Right == last.Left; break;
            default: continues = r.Left == last.Right; break;
        }
        if (continues) {
            const RECT previous = last;
            UnionRect(&last, &previous, &r);
            if (FRectOut != nullptr) *FRectOut = last;
            return;
        }
    }
    FRects.push_back(r);
    if (FRectBuffer != nullptr) {
        FRectOut = FRectBuffer + (FRects.size() - 1);
        *FRectOut = r;
    }
}

uint32_t TPDF417Barcode::Render(HDC dc, COLORREF color, RECT& bounds) {
    if (FError != 0) return FError << 16;

    FRowHeight = CalcRowHeight();
    FSymbolWidth = CalcSymbolWidth();
    FSymbolHeight = Mul32(FRows, FRowHeight);
    FRects.clear();
    FRects.reserve(static_cast<std::size_t>(9 + 4 * FRows * (FColumns + 2)));
    FRectOut = nullptr;

    DrawWidths(0, kStartPattern);
    for (int32_t i = 0; i < FRows; ++i) {
        DrawCodeword(i, 1, CodewordPattern(i, LeftRowIndicator(i)));
        for (int32_t j = 0; j < FColumns; ++j)
            DrawCodeword(i, j + 2, CodewordPattern(i, FCodewords[static_cast<std::size_t>(i * FColumns + j)]));
        if (!FTruncated) DrawCodeword(i, FColumns + 2, CodewordPattern(i, RightRowIndicator(i)));
    }
    if (FTruncated)
        DrawWidths(FColumns + 2, kTruncatedStop);
    else
        DrawWidths(FColumns + 3, kStopPattern);

    const uint32_t count = static_cast<uint32_t>(FRects.size());
    if (dc != nullptr && FError == 0 && count > 0) {
        const BrushHandle brush(CreateSolidBrush(color));
        if (brush)
            for (const RECT& r : FRects) FillRect(dc, &r, brush.get());
    }

    if (FRotation == 1 || FRotation == 2) {
        bounds.Right = Add32(FLeft, FSymbolHeight);
        bounds.Bottom = Add32(FTop, FSymbolWidth);
    } else {
        bounds.Right = Add32(FLeft, FSymbolWidth);
        bounds.Bottom = Add32(FTop, FSymbolHeight);
    }
    return (FError << 16) + (count & 0xFFFFu);
}

}  // namespace orvane
