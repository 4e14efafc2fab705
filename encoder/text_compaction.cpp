// Text compaction: characters become values 0 to 29 in four sub-modes (Alpha, Lower, Mixed,
// Punctuation), packed two to a codeword; latches and shifts move between the sub-modes.
#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#include "compaction.h"
#include "text_table.h"

namespace orvane {

namespace {

// Latch and shift values; their meaning depends on the sub-mode they are emitted in.
constexpr uint16_t kPl = 25;   // Mixed: latch to Punctuation
constexpr uint16_t kLl = 27;   // Alpha, Mixed: latch to Lower
constexpr uint16_t kAs = 27;   // Lower: shift to Alpha
constexpr uint16_t kMl = 28;   // Alpha, Lower: latch to Mixed
constexpr uint16_t kAl = 28;   // Mixed: latch to Alpha
constexpr uint16_t kPs = 29;   // Alpha, Lower, Mixed: shift to Punctuation
constexpr uint16_t kPal = 29;  // Punctuation: latch to Alpha
constexpr uint16_t kPad = 29;  // completes a half codeword

constexpr bool InSet(uint8_t subModeSet, int subMode) { return subMode < smNone && (subModeSet >> subMode) & 1; }

// Completes a pending half with the pad value. In Punctuation that value is the latch to Alpha,
// so the sub-mode follows it there to stay in step with a reader. Elsewhere it is the shift ps,
// harmless before a byte shift or a raw codeword: a reader applies it to nothing, or the raw
// codeword is the caller's own stream, whose meaning depends on the reader's state anyway.
int PadPendingHalf(TCodewordWriter& out, int subMode) {
    if (!out.HalfPending()) return subMode;
    out.AddHalf(kPad);
    return subMode == smPunctuation ? smAlpha : subMode;
}

// Completes a pending half before a GLI. Readers carry a pending shift across the GLI and apply
// it to the first text value after it, so the half is completed with a latch instead (ml in
// Alpha and Lower, al in Mixed and Punctuation), and the sub-mode follows the latch.
int LatchPendingHalf(TCodewordWriter& out, int subMode) {
    if (!out.HalfPending()) return subMode;
    switch (subMode) {
        case smAlpha:
        case smLower: out.AddHalf(kMl); return smMixed;
        case smMixed: out.AddHalf(kAl); return smAlpha;
        default: out.AddHalf(kPal); return smAlpha;
    }
}

// The first sub-mode of a set, Alpha before Lower before Mixed before Punctuation.
int FirstSubMode(uint8_t subModeSet) { return std::min(std::countr_zero(subModeSet), static_cast<int>(smNone)); }

// The values that move from one sub-mode to another (one or two latches, or a shift), and the
// sub-mode the next character is in.
struct TSubModeSwitch {
    std::array<uint8_t, 2> values{};
    uint8_t count = 0;
    uint8_t next = smNone;
};

constexpr TSubModeSwitch Emit(int next, uint16_t value) {
    return {{static_cast<uint8_t>(value), 0}, 1, static_cast<uint8_t>(next)};
}
constexpr TSubModeSwitch Emit(int next, uint16_t first, uint16_t second) {
    return {{static_cast<uint8_t>(first), static_cast<uint8_t>(second)}, 2, static_cast<uint8_t>(next)};
}

// Moves from sub-mode `current` to `target`: a shift for one character where one exists and
// `preferShift` asks for it, else a latch. A value rather than writes, so that the writer of the
// text loop is never passed on and stays in registers.
constexpr TSubModeSwitch SwitchSubMode(int current, int target, bool preferShift) {
    const TSubModeSwitch none{{}, 0, static_cast<uint8_t>(current)};
    switch (current) {
        case smAlpha:
            switch (target) {
                case smLower: return Emit(smLower, kLl);
                case smMixed: return Emit(smMixed, kMl);
                case smPunctuation: return preferShift ? Emit(smAlpha, kPs) : Emit(smPunctuation, kMl, kPl);
                default: return none;
            }
        case smLower:
            switch (target) {
                case smAlpha: return preferShift ? Emit(smLower, kAs) : Emit(smAlpha, kMl, kAl);
                case smMixed: return Emit(smMixed, kMl);
                case smPunctuation: return preferShift ? Emit(smLower, kPs) : Emit(smPunctuation, kMl, kPl);
                default: return none;
            }
        case smMixed:
            switch (target) {
                case smAlpha: return Emit(smAlpha, kAl);
                case smLower: return Emit(smLower, kLl);
                case smPunctuation: return preferShift ? Emit(smMixed, kPs) : Emit(smPunctuation, kPl);
                default: return none;
            }
        case smPunctuation:
            switch (target) {
                case smAlpha: return Emit(smAlpha, kPal);
                case smLower: return Emit(smLower, kPal, kLl);
                case smMixed: return Emit(smMixed, kPal, kMl);
                default: return none;
            }
        default: return none;
    }
}

// Every switch, worked out once: kSwitches[current][target][preferShift] (smNone, which is no
// sub-mode a text run is in and none a text character needs, switches nothing).
constexpr auto kSwitches = [] {
    std::array<std::array<std::array<TSubModeSwitch, 2>, smNone + 1>, smNone + 1> all{};
    for (int current = smAlpha; current <= smNone; ++current)
        for (int target = smAlpha; target <= smNone; ++target)
            for (int shift = 0; shift < 2; ++shift)
                all[static_cast<std::size_t>(current)][static_cast<std::size_t>(target)]
                   [static_cast<std::size_t>(shift)] = SwitchSubMode(current, target, shift != 0);
    return all;
}();

// True when `b` has a text value.
bool HasTextValue(int32_t b) {
    return b >= 0 && b < static_cast<int32_t>(TextTable.size()) &&
           TextValue(TextTable[static_cast<std::size_t>(b)]) >= 0;
}

// Adds the character of TextTable entry `entry`, switching sub-mode first when the current one
// lacks it: a shift for a lone character, a latch when the look-ahead byte (the one at `ahead`,
// the second after the character) would need the new sub-mode as well. Returns the sub-mode the
// next character is in.
inline int AddTextChar(TCodewordWriter& out, uint16_t entry, int subMode, std::string_view text, std::size_t ahead) {
    if (!InSet(TextSubModes(entry), subMode)) {
        bool preferShift = true;
        if (ahead < text.size()) {
            const auto b = static_cast<uint8_t>(text[ahead]);
            preferShift = b < TextTable.size() && InSet(TextSubModes(TextTable[b]), subMode);
        }
        const TSubModeSwitch& change =
            kSwitches[static_cast<std::size_t>(subMode)][static_cast<std::size_t>(FirstSubMode(TextSubModes(entry)))]
                     [preferShift ? 1 : 0];
        if (change.count > 0) out.AddHalf(change.values[0]);
        if (change.count > 1) out.AddHalf(change.values[1]);
        subMode = change.next;
    }
    out.AddHalf(static_cast<uint16_t>(TextValue(entry)));
    return subMode;
}

// A byte without a text value goes out through the byte shift; a reader returns to the current
// sub-mode after it.
inline int AddShiftedByte(TCodewordWriter& out, int32_t value, int subMode) {
    subMode = PadPendingHalf(out, subMode);
    out.Add(kShiftByte);
    out.Add(value);
    return subMode;
}

// True when the run goes on at `p`: a text character there, room left in the writer, and (unless
// `textOnly`) no numeric run starting there. `shortDigitsEnd` ends the digits already known to
// start no numeric run: the digits of a run too short for numeric compaction are measured once,
// as no later digit of that run can start a longer one.
inline bool ContinuesText(const TTextCursor& cursor, std::size_t p, const TCodewordWriter& out, bool textOnly,
                          std::size_t& shortDigitsEnd) {
    if (p >= cursor.Text().size() || out.Full()) return false;
    const uint8_t classes = kByteClasses[cursor.At(p)];
    if ((classes & kClassText) == 0) return false;
    if (textOnly || (classes & kClassDigit) == 0 || p < shortDigitsEnd) return true;
    const std::size_t digits = cursor.DigitRunAt(p);
    if (digits >= kNumericRunMin) return false;
    shortDigitsEnd = p + digits;
    return true;
}

// The item an escape names.
int AddItem(TTextCursor& cursor, TCodewordWriter& out, const TItem& item, int subMode) {
    if (item.isCodeword) {
        subMode = item.IsGli() ? LatchPendingHalf(out, subMode) : PadPendingHalf(out, subMode);
        for (int i = 0; i < item.prefixCount; ++i) out.Add(item.prefix[static_cast<std::size_t>(i)]);
        out.Add(item.value);
        return subMode;
    }
    if (!HasTextValue(item.value)) return AddShiftedByte(out, item.value, subMode);
    return AddTextChar(out, TextTable[static_cast<std::size_t>(item.value)], subMode, cursor.Text(),
                       cursor.Position() + 1);
}

// Per sub-mode and byte: the text value of a character that the sub-mode holds and that needs
// no test of the run before it, or kNotHeld. Digits (which may start a numeric run) and the
// backslash (which may start an escape) are not held: they take the general path.
constexpr uint8_t kNotHeld = 0xFF;
constexpr std::array<std::array<uint8_t, 256>, smNone> kHeldValues = [] {
    std::array<std::array<uint8_t, 256>, smNone> held{};
    for (int mode = smAlpha; mode < smNone; ++mode)
        for (std::size_t b = 0; b < held[0].size(); ++b) {
            const bool plain = b < TextTable.size() && (kByteClasses[b] & kClassDigit) == 0 && b != '\\';
            held[static_cast<std::size_t>(mode)][b] =
                plain && TextValue(TextTable[b]) >= 0 && InSet(TextSubModes(TextTable[b]), mode)
                    ? static_cast<uint8_t>(TextValue(TextTable[b]))
                    : kNotHeld;
        }
    return held;
}();

// The plain bytes from the cursor on, up to an escape or the end of the run: the common case.
// It works on a copy of the writer and its own position, which the compiler keeps in registers
// across the loop, and hands both back at the end. After each character, those that follow in
// the same sub-mode go out with one table load each.
int AddPlainBytes(TTextCursor& cursor, TCodewordWriter& out, int subMode, bool textOnly) {
    const std::string_view text = cursor.Text();
    const std::size_t start = cursor.Position();
    TCodewordWriter writer = out;
    std::size_t p = start;
    std::size_t shortDigitsEnd = start;
    do {
        const auto b = static_cast<uint8_t>(text[p++]);
        subMode = HasTextValue(b) ? AddTextChar(writer, TextTable[b], subMode, text, p + 1)
                                  : AddShiftedByte(writer, b, subMode);
        const auto& held = kHeldValues[static_cast<std::size_t>(subMode)];
        for (; p < text.size() && !writer.Full(); ++p) {
            const uint8_t value = held[static_cast<uint8_t>(text[p])];
            if (value == kNotHeld) break;
            writer.AddHalf(value);
        }
    } while (ContinuesText(cursor, p, writer, textOnly, shortDigitsEnd) && !cursor.IsEscapeAt(p));
    cursor.Skip(p - start);
    out = writer;
    return subMode;
}

}  // namespace

void EncodeText(TTextCursor& cursor, TCodewordWriter& out, bool textOnly) {
    int subMode = smAlpha;
    std::size_t shortDigitsEnd = 0;
    do {
        if (cursor.IsEscapeAt(cursor.Position())) {
            const TItem item = cursor.Next();
            subMode = AddItem(cursor, out, item, subMode);
        } else {
            subMode = AddPlainBytes(cursor, out, subMode, textOnly);
        }
    } while (ContinuesText(cursor, cursor.Position(), out, textOnly, shortDigitsEnd));
    PadPendingHalf(out, subMode);
}

}  // namespace orvane
