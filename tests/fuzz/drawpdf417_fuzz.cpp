// libFuzzer target: DrawPDF417 with arbitrary text, options, module sizes, rows, columns and
// bounds, measuring only or painting on a small memory bitmap, with and without a rectangle
// buffer sized by a measuring call. Sanitizers catch reads and writes out of bounds; the
// checks below catch broken promises of the result word, and a second rendering module by module
// holds the whole-bar drawing to the same rectangles.
//
// Input: flags (1 byte), options (4), then the sizes (small: 8 one-byte values, raw: 8 four-byte
// values), then the text (one unit per byte, or UTF-16LE pairs).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "barcode.h"
#include "orvane/draw.h"
#include "orvane/orvane.h"
#include "platform/memory_bitmap.h"

namespace {

enum Flags : uint8_t {
    kPaint = 1 << 0,        // paint on a memory bitmap (else measure only)
    kRectBuffer = 1 << 1,   // measure first, then fill a rectangle buffer of the measured size
    kNarrowText = 1 << 2,   // one UTF-16 unit per input byte (else little-endian pairs)
    kRawSizes = 1 << 3,     // sizes as full 32-bit values (else small signed bytes)
    kCodePageShift = 4,     // bits 4-6: 0-1 the process code page, 2-7 an explicit one
    kOneBitBitmap = 1 << 7,
};

// Reads fixed-size little-endian values; zeros once the data run out.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}

    uint8_t Byte() { return pos_ < data_.size() ? data_[pos_++] : 0; }
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }
    int32_t Value(bool raw) { return raw ? static_cast<int32_t>(Word()) : static_cast<int8_t>(Byte()); }
    std::span<const uint8_t> Rest() const { return data_.subspan(pos_); }

private:
    std::span<const uint8_t> data_;
    std::size_t pos_ = 0;
};

struct Call {
    uint32_t codePage = 0;  // 0: DrawPDF417 itself, at the process code page
    const char16_t* text = nullptr;
    RECT bounds{};
    int32_t moduleWidth = 0, moduleHeight = 0, rows = 0, columns = 0;
    uint32_t options = 0;
};

// DrawPDF417 at the process code page, or the encoder at an explicit one.
uint32_t Draw(const Call& call, HDC dc, RECT& bounds, RECT* rectBuffer, COLORREF color) {
    if (call.codePage == 0) {
        return DrawPDF417(dc, call.text, &bounds, rectBuffer, call.moduleWidth, call.moduleHeight, call.rows,
                          call.columns, color, call.options);
    }
    return orvane::DrawSymbol(dc, call.text, bounds, rectBuffer, call.moduleWidth, call.moduleHeight, call.rows,
                              call.columns, color, call.options, call.codePage);
}

[[noreturn]] void Fail(const char* what, uint32_t a, uint32_t b) {
    std::fprintf(stderr, "drawpdf417_fuzz: %s (0x%08x vs 0x%08x)\n", what, a, b);
    std::abort();
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

void CheckResult(uint32_t result, const RECT& before, const RECT& after) {
    const uint32_t error = ORVANE_ERROR(result);
    if (error > ORVANE_ERR_BAD_CODEWORD) Fail("unknown error code", result, 0);
    if ((error == ORVANE_ERR_DOES_NOT_FIT || error == ORVANE_ERR_BAD_GLI) && ORVANE_COUNT(result) != 0) {
        Fail("failed call reports rectangles", result, 0);
    }
    if ((error == ORVANE_ERR_DOES_NOT_FIT || error == ORVANE_ERR_BAD_GLI) && !SameRect(before, after)) {
        Fail("failed call changed Bounds", result, 0);
    }
}

// The same call through the symbol object twice: bars placed whole (where the geometry allows)
// and every module merged one by one must give the same result, Bounds and rectangles.
void CheckWholeBars(const Call& call) {
    const uint32_t codePage = call.codePage != 0 ? call.codePage : platform::GetACP();
    uint32_t results[2];
    RECT bounds[2] = {call.bounds, call.bounds};
    std::vector<RECT> rects[2];
    for (int path = 0; path < 2; ++path) {
        orvane::TPDF417Barcode b(std::u16string_view(call.text), call.bounds, nullptr, call.moduleWidth,
                                 call.moduleHeight, call.rows, call.columns, call.options, codePage);
        b.FModulesOnly = path == 1;
        b.Build();
        results[path] = b.Render(nullptr, 0, bounds[path]);
        rects[path] = std::move(b.FRects);
    }
    if (results[0] != results[1]) Fail("whole bars and merged modules give different results", results[0], results[1]);
    if (!SameRect(bounds[0], bounds[1])) Fail("whole bars and merged modules write different Bounds", results[0], 0);
    if (rects[0].size() != rects[1].size()) Fail("whole bars and merged modules differ in count", results[0], 0);
    for (std::size_t i = 0; i < rects[0].size(); ++i)
        if (!SameRect(rects[0][i], rects[1][i])) Fail("whole bars and merged modules differ", static_cast<uint32_t>(i), 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Reader in({data, size});
    const uint8_t flags = in.Byte();
    Call call;
    static constexpr uint32_t kCodePages[] = {0, 0, 65001, 1252, 936, 932, 949, 950};
    call.codePage = kCodePages[(flags >> kCodePageShift) & 7];
    call.options = in.Word();
    const bool raw = flags & kRawSizes;
    call.moduleWidth = in.Value(raw);
    call.moduleHeight = in.Value(raw);
    call.rows = in.Value(raw);
    call.columns = in.Value(raw);
    call.bounds = {in.Value(raw), in.Value(raw), in.Value(raw), in.Value(raw)};

    std::u16string text;
    const auto rest = in.Rest();
    if (flags & kNarrowText) {
        text.assign(rest.begin(), rest.end());
    } else {
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2) text.push_back(static_cast<char16_t>(rest[i] | rest[i + 1] << 8));
    }
    call.text = text.c_str();  // zero-terminated; an embedded zero ends the text early, as for callers

    // Measuring call.
    RECT measured = call.bounds;
    const uint32_t measure = Draw(call, nullptr, measured, nullptr, 0);
    CheckResult(measure, call.bounds, measured);
    CheckWholeBars(call);

    // Painting call, into a buffer exactly as large as the measuring call said (the sanitizer
    // reports any write past it).
    std::vector<RECT> rects;
    RECT* rectBuffer = nullptr;
    if (flags & kRectBuffer) {
        rects.resize(ORVANE_COUNT(measure));
        rectBuffer = rects.data();
    }
    std::unique_ptr<platform::MemoryBitmap> bitmap;
    if (flags & kPaint) bitmap = std::make_unique<platform::MemoryBitmap>(64, 64, (flags & kOneBitBitmap) ? 1 : 24);
    if (bitmap || rectBuffer != nullptr) {
        RECT painted = call.bounds;
        const uint32_t paint = Draw(call, bitmap ? bitmap->handle() : nullptr, painted, rectBuffer, 0x00123456);
        CheckResult(paint, call.bounds, painted);
        if (paint != measure) Fail("painting and measuring calls disagree", paint, measure);
        if (!SameRect(painted, measured)) Fail("painting and measuring calls write different Bounds", paint, measure);
    }
    return 0;
}
