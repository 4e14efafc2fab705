// Where placed rectangles go: the caller's buffer, the device, or only the count.
#include "placement.h"

namespace orvane {

TRectSink::~TRectSink() {
    if (FBrushMade && FBrush != nullptr) DeleteObject(FBrush);
}

void TRectSink::AddModule(const RECT& r, Rotation rotation) {
    if (FModuleOpen) {
        bool continues = false;
        switch (rotation) {
            case Rotation::Left: continues = r.bottom == FModule.top; break;
            case Rotation::Right: continues = r.top == FModule.bottom; break;
            case Rotation::Turned180: continues = r.right == FModule.left; break;
            default: continues = r.left == FModule.right; break;
        }
        if (continues) {
            const RECT previous = FModule;
            UnionRect(&FModule, &previous, &r);
            return;
        }
        Finish();
    }
    FModule = r;
    FModuleOpen = true;
}

void TRectSink::Finish() {
    if (!FModuleOpen) return;
    RECT* slot = Reserve();
    *slot = FModule;
    Commit(slot + 1);
    FModuleOpen = false;
}

void TRectSink::Paint(std::span<const RECT> rects) {
    if (FDc == nullptr || FPaintFailed || rects.empty()) return;
    // A brush that could not be made fails the first fill like any other failed fill: the
    // device records it, and painting stops, as the picture is incomplete from there on.
    if (!FBrushMade) {
        FBrush = CreateSolidBrush(FColor);
        FBrushMade = true;
    }
    for (const RECT& r : rects) {
        if (FillRect(FDc, &r, FBrush) == 0) {
            FPaintFailed = true;
            return;
        }
    }
}

}  // namespace orvane
