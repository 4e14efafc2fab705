/*
 * Fills are recorded as rectangles with their colour, then written as one SVG document whose width
 * and height are in millimetres derived from the dpi, while the viewBox keeps pixel units.
 * Document sizes its buffer for the worst case once, writes through a raw cursor, and shrinks the
 * string to what was written. Consecutive fills of the same colour share one fill group, so the
 * output follows recording order. SaveToFile writes nothing once failed() reports a failed fill.
 */
#include "devices/svg_recorder.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "devices/output_file.h"

namespace devices {

// Four decimals, then trailing zeros and a bare point are trimmed. For example, 100 pixels at 254
// dpi formats as "10.0000", which becomes "10".
std::string MillimetresText(int64_t pixels, int32_t dpi) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(pixels) * 25.4 / dpi);
    std::string result(text);
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
    return result;
}

SvgRecorder::SvgRecorder(int32_t width, int32_t height, int32_t dpi) : width_(width), height_(height), dpi_(dpi) {}

bool SvgRecorder::Fill(const RECT& rect, HBRUSH, COLORREF color) {
    // Empty rectangles are dropped. The mask keeps only the low three bytes, so fills that differ
    // only in the top byte compare equal and share a group.
    if (!IsRectEmpty(&rect)) fills_.push_back({rect, color & 0x00FFFFFFu});
    return true;
}

namespace {

// The text of a document is written through a cursor into room reserved once: a symbol has
// thousands of rectangles, and a string append (or printf-style formatting) per field would cost
// more than the encoding.
constexpr std::size_t kMaxNumberText = 11;                     // "-2147483648": a coordinate, or a difference of two
constexpr std::size_t kMaxRectText = 37 + 4 * kMaxNumberText;  // <rect x="…" y="…" width="…" height="…"/>
constexpr std::size_t kMaxGroupText = 24;                      // </g> <g fill="#RRGGBB">, with line breaks

char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* PutNumber(char* out, long long value) { return std::to_chars(out, out + kMaxNumberText, value).ptr; }

char* PutHexByte(char* out, unsigned value) {
    constexpr char kHex[] = "0123456789ABCDEF";
    *out++ = kHex[(value >> 4) & 0xF];
    *out++ = kHex[value & 0xF];
    return out;
}

}  // namespace

std::string SvgRecorder::Document() const {
    const std::string header =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        MillimetresText(width_, dpi_) + "mm\" height=\"" + MillimetresText(height_, dpi_) + "mm\" viewBox=\"0 0 " +
        std::to_string(width_) + " " + std::to_string(height_) + "\" shape-rendering=\"crispEdges\">\n";
    constexpr std::string_view kEnd = "</g>\n</svg>\n";
    std::string out;
    // Each fill adds at most one group close and open plus one rect, so this bounds the text. The
    // final resize trims the slack.
    out.resize(header.size() + fills_.size() * (kMaxRectText + kMaxGroupText) + kEnd.size());
    char* at = Put(out.data(), header);
    bool open = false;
    // current is read only after open is set, so its starting value never matters.
    COLORREF current = 0;
    for (const auto& [rect, color] : fills_) {
        if (!open || color != current) {
            if (open) at = Put(at, "</g>\n");
            at = Put(at, "<g fill=\"#");
            at = PutHexByte(at, ORVANE_GET_R(color));
            at = PutHexByte(at, ORVANE_GET_G(color));
            at = PutHexByte(at, ORVANE_GET_B(color));
            at = Put(at, "\">\n");
            open = true;
            current = color;
        }
        at = Put(at, "<rect x=\"");
        at = PutNumber(at, rect.left);
        at = Put(at, "\" y=\"");
        at = PutNumber(at, rect.top);
        at = Put(at, "\" width=\"");
        // Widening before subtracting keeps the difference of two 32-bit coordinates from
        // overflowing.
        at = PutNumber(at, static_cast<long long>(rect.right) - rect.left);
        at = Put(at, "\" height=\"");
        at = PutNumber(at, static_cast<long long>(rect.bottom) - rect.top);
        at = Put(at, "\"/>\n");
    }
    // With no fills no group was opened, so substr(5) drops the "</g>\n" and only "</svg>\n" is
    // written.
    at = Put(at, open ? kEnd : kEnd.substr(5));
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

bool SvgRecorder::SaveToFile(const std::filesystem::path& path, std::string& error) const {
    if (failed()) {
        error = "the drawing is incomplete: a fill failed";
        return false;
    }
    const std::string document = Document();
    return WriteOutputFile(path, std::span(reinterpret_cast<const uint8_t*>(document.data()), document.size()), error);
}

}  // namespace devices
