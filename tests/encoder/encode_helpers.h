// Runs the encoding pass on an 8-bit text and returns the data codewords after the length
// descriptor, with the error code the pass left.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "barcode.h"
#include "orvane/orvane.h"

namespace encoder_test {

struct Encoded {
    std::vector<int32_t> codewords;
    uint32_t error = 0;
};

inline Encoded Encode(std::string text, bool escapes = false, uint32_t codePage = 1252) {
    const RECT bounds{0, 0, 1000, 1000};
    orvane::TPDF417Barcode symbol(std::move(text), bounds, nullptr, 2, 6, 0, 0, escapes ? ORVANE_OPT_ESCAPES : 0u,
                                  codePage);
    symbol.EncodeData();
    const int32_t end = std::min(symbol.FCodewordCount, orvane::TPDF417Barcode::kSlots);
    return {std::vector<int32_t>(symbol.FCodewords.begin() + 1, symbol.FCodewords.begin() + end), symbol.FError};
}

// A plain reader of one text-compaction segment (the symbol's first), written from the
// symbology's tables: pairs of values with latches and shifts, 913 followed by one byte, and a
// GLI (927 and its number) skipped. Stops at any other codeword of 900 or more.
inline std::string DecodeText(const std::vector<int32_t>& codewords) {
    static const std::string sets[4] = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
        "abcdefghijklmnopqrstuvwxyz ",
        std::string("0123456789&\r\t,:#-.$/+%*=^") + '\0' + ' ',
        ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'",
    };
    enum { kAlpha, kLower, kMixed, kPunct };
    std::string out;
    int mode = kAlpha;
    int shiftedFrom = -1;  // the sub-mode to return to after a one-character shift
    const auto value = [&](int v) {
        const int current = mode;
        if (shiftedFrom >= 0) {
            mode = shiftedFrom;
            shiftedFrom = -1;
        }
        if (current == kPunct) {
            if (v < 29) out += sets[kPunct][static_cast<std::size_t>(v)];
            else mode = kAlpha;  // al
        } else if (v < 25 || v == 26 || (v == 25 && current != kMixed)) {
            out += sets[current][static_cast<std::size_t>(v)];
        } else if (v == 25) {
            mode = kPunct;  // pl
        } else if (v == 27 && current == kLower) {
            shiftedFrom = kLower;  // as
            mode = kAlpha;
        } else if (v == 27) {
            mode = kLower;  // ll
        } else if (v == 28) {
            mode = current == kMixed ? kAlpha : kMixed;  // al from Mixed, ml elsewhere
        } else {
            shiftedFrom = mode;  // ps
            mode = kPunct;
        }
    };
    for (std::size_t i = 0; i < codewords.size(); ++i) {
        const int32_t cw = codewords[i];
        if (cw < 900) {
            value(cw / 30);
            value(cw % 30);
        } else if (cw == orvane::kShiftByte && i + 1 < codewords.size()) {
            out += static_cast<char>(codewords[++i]);
            if (shiftedFrom >= 0) {
                mode = shiftedFrom;
                shiftedFrom = -1;
            }
        } else if (cw == orvane::kGliSmall) {
            ++i;
        } else {
            break;
        }
    }
    return out;
}

}  // namespace encoder_test
