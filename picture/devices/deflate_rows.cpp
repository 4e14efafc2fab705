// Deflate for pictures made of repeated rows. The stream is one block; its parse is a list of
// literals and (length, distance) pairs made in two kinds of place:
// - a row equal to the row above is copied from it, at distance = stride, 258 bytes a match
//   (the longest deflate has), with no search at all;
// - the other rows go through a hash-chain match finder whose table holds only their positions
//   and those of the row just above each (the row a new symbol row most resembles). Up to effort
//   7 it parses greedily or lazily as zlib does; at 8 and 9 it keeps every match it finds and
//   picks the parse of fewest bits under the Huffman codes of a first parse (a shortest path
//   over the positions).
// The Huffman codes are then built from the parse's own counts (limited to 15 bits, complete, as
// inflaters demand), and the block is written dynamic, fixed or stored, whichever is smallest.
#include "devices/deflate_rows.h"

#include "devices/huffman_code.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace devices {
namespace {

constexpr std::size_t kWindow = 32768;  // the farthest a match may reach back
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
// A length-3 match this far back costs more bits than the three literals it replaces.
constexpr std::size_t kFarForThree = 4096;
// Positions are kept as 32-bit numbers; data this long is coded without a search.
constexpr std::size_t kLongestSearched = std::size_t{1} << 30;

constexpr int kMaxCodeLengthBits = 7;
constexpr int kLiteralLengthSymbols = 286;  // 0-255 literals, 256 end of block, 257-285 lengths
constexpr int kDistanceSymbols = 30;
constexpr int kCodeLengthSymbols = 19;
constexpr int kEndOfBlock = 256;
constexpr int kFirstLengthSymbol = 257;
constexpr std::size_t kStoredBlockMax = 65535;

// RFC 1951 section 3.2.5: the first length and distance of each code and its extra bits.
constexpr std::array<uint16_t, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's own lengths are sent (section 3.2.7).
constexpr std::array<uint8_t, kCodeLengthSymbols> kCodeLengthOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                   11, 4,  12, 3, 13, 2, 14, 1, 15};
constexpr int kRepeatPrevious = 16;  // 3-6 more of the previous length, 2 extra bits
constexpr int kRepeatZero = 17;      // 3-10 zeros, 3 extra bits
constexpr int kRepeatZeroLong = 18;  // 11-138 zeros, 7 extra bits

// Match length (3-258) to its length code (0-28, from symbol 257).
constexpr auto kLengthCode = [] {
    std::array<uint8_t, kMaxMatch + 1> table{};
    for (std::size_t code = 0; code < kLengthBase.size(); ++code) {
        const std::size_t end = code + 1 < kLengthBase.size() ? kLengthBase[code + 1] : kMaxMatch + 1;
        for (std::size_t length = kLengthBase[code]; length < end; ++length) table[length] = static_cast<uint8_t>(code);
    }
    return table;
}();

int DistanceCode(std::size_t distance) {
    const auto d = static_cast<uint32_t>(distance - 1);
    if (d < 4) return static_cast<int>(d);
    const int top = std::bit_width(d) - 1;
    return 2 * top + static_cast<int>((d >> (top - 1)) & 1);
}

// A parse item: a literal byte (below 1 << 16), or a match as distance << 16 | length.
using Item = uint32_t;
constexpr Item Literal(uint8_t byte) { return byte; }
constexpr Item Match(std::size_t length, std::size_t distance) { return static_cast<Item>(distance << 16 | length); }

// ---- Adler-32 (RFC 1950), a row at a time ----

constexpr uint32_t kAdlerModulus = 65521;
constexpr std::size_t kAdlerBlock = 5552;  // the most bytes summed before 32-bit sums could overflow

// The two sums of `bytes` started from zero: the first is their sum, the second the sum of the
// running first sums, which is what a run of these bytes adds to a stream's sums.
struct AdlerSums {
    uint32_t a = 0, b = 0;
};

AdlerSums SumsOf(const uint8_t* bytes, std::size_t count) {
    AdlerSums s;
    while (count > 0) {
        const std::size_t n = std::min(count, kAdlerBlock);
        for (std::size_t i = 0; i < n; ++i) {
            s.a += bytes[i];
            s.b += s.a;
        }
        s.a %= kAdlerModulus;
        s.b %= kAdlerModulus;
        bytes += n;
        count -= n;
    }
    return s;
}

// The stream's sums after `count` more bytes whose own sums are `row`.
void Append(AdlerSums& stream, const AdlerSums& row, std::size_t count) {
    const uint64_t b = stream.b + (count % kAdlerModulus) * uint64_t{stream.a} + row.b;
    stream.a = (stream.a + row.a) % kAdlerModulus;
    stream.b = static_cast<uint32_t>(b % kAdlerModulus);
}

// ---- Rows ----

struct Rows {
    std::span<const uint8_t> data;
    std::size_t stride;
    std::size_t Count() const { return (data.size() + stride - 1) / stride; }
    std::size_t Start(std::size_t row) const { return row * stride; }
    std::size_t End(std::size_t row) const { return std::min(data.size(), (row + 1) * stride); }
};

// Which rows equal the row above (only where the row above is within a match's reach).
std::vector<bool> RepeatMarks(const Rows& rows) {
    std::vector<bool> repeats(rows.Count());
    if (rows.stride > kWindow) return repeats;
    for (std::size_t r = 1; r < repeats.size(); ++r) {
        const std::size_t start = rows.Start(r);
        repeats[r] =
            std::memcmp(rows.data.data() + start, rows.data.data() + start - rows.stride, rows.End(r) - start) == 0;
    }
    return repeats;
}

uint32_t AdlerOf(const Rows& rows, const std::vector<bool>& repeats) {
    AdlerSums stream{1, 0};
    AdlerSums row;
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        const std::size_t length = rows.End(r) - rows.Start(r);
        if (!repeats[r] || length != rows.stride) row = SumsOf(rows.data.data() + rows.Start(r), length);
        Append(stream, row, length);
    }
    return stream.b << 16 | stream.a;
}

// ---- Match finding ----

// How hard the match finder tries, per effort: how many earlier positions with the same three
// bytes it compares, the length it settles for, and whether it checks the next position for a
// longer match before taking one.
struct Search {
    int chain;
    std::size_t enough;
    bool lazy;
    int passes;  // parses at least cost after the first, each under the codes of the one before
};
constexpr std::array<Search, kDeflateRowsSmallest + 1> kSearches{{{0, 0, false, 0},
                                                                  {2, 16, false, 0},
                                                                  {4, 32, false, 0},
                                                                  {8, 64, false, 0},
                                                                  {8, 32, true, 0},
                                                                  {16, 64, true, 0},
                                                                  {32, 128, true, 0},
                                                                  {64, 258, true, 0},
                                                                  {4, 258, true, 1},
                                                                  {8, 258, true, 1}}};

constexpr int kHashBits = 12;

std::size_t CommonLength(const uint8_t* a, const uint8_t* b, std::size_t limit) {
    std::size_t n = 0;
    while (n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

struct Found {
    std::size_t length = 0, distance = 0;
};

// Hash chains over the positions inserted so far. The tables outlive a call (a batch writes
// thousands of pictures); instead of being cleared, each call numbers its positions from a base
// above every number stored before, so that older entries read as absent.
class MatchFinder {
public:
    void Begin(std::span<const uint8_t> data) {
        data_ = data;
        if (!head_ || base_ > UINT32_MAX - 2 * kLongestSearched) {
            head_ = std::make_unique<uint32_t[]>(std::size_t{1} << kHashBits);
            // Not cleared: a chain reads only the links of positions inserted (its numbers stop
            // at the first one from before this picture), and each link is written as its
            // position goes in. A picture touches only the pages its positions reach.
            if (!prev_) prev_ = std::make_unique_for_overwrite<uint32_t[]>(kWindow);
            base_ = 0;
        }
    }
    void End() {
        if (data_.size() < kLongestSearched)
            base_ += static_cast<uint32_t>(data_.size()) + 1;
        else
            head_.reset();  // numbered past what 32 bits hold: start afresh
    }

    void Insert(std::size_t position) {
        if (position + kMinMatch > data_.size()) return;
        const uint32_t number = base_ + 1 + static_cast<uint32_t>(position);
        uint32_t& head = head_[Hash(position)];
        prev_[number & (kWindow - 1)] = head;
        head = number;
    }

    // The longest match for `position` among the inserted positions (all before it), the
    // nearest of equal ones.
    Found Longest(std::size_t position, const Search& search) const {
        Found best;
        const std::size_t limit = std::min(kMaxMatch, data_.size() - position);
        if (limit < kMinMatch) return best;
        Walk(position, limit, kMinMatch - 1, search, [&](std::size_t length, std::size_t distance) {
            best = {length, distance};
        });
        if (best.length == kMinMatch && best.distance > kFarForThree) return {};
        return best;
    }

    // Every match for `position` no longer than `limit` that is longer than those before it in
    // the chain (the nearest of each length), appended in order of length.
    // The row above (`stride` back) is tried first, whatever the chain holds: in a picture it is
    // the likeliest long match, and runs of one byte value can fill a chain before it comes.
    void All(std::size_t position, std::size_t limit, std::size_t stride, const Search& search,
             std::vector<Found>& out) const {
        if (limit < kMinMatch) return;
        std::size_t best = kMinMatch - 1;
        if (position >= stride && stride <= kWindow) {
            const uint8_t* here = data_.data() + position;
            const std::size_t length = CommonLength(here - stride, here, limit);
            if (length > best) {
                out.push_back({length, stride});
                best = length;
                if (length >= search.enough || length == limit) return;
            }
        }
        Walk(position, limit, best, search, [&](std::size_t length, std::size_t distance) {
            out.push_back({length, distance});
        });
    }

private:
    // Follows the chain of `position`'s three bytes, nearest first, and hands each match longer
    // than `best` (which then rises to it) to `longer`, until the search's limits.
    template <typename Longer>
    void Walk(std::size_t position, std::size_t limit, std::size_t best, const Search& search, Longer longer) const {
        const uint8_t* here = data_.data() + position;
        uint32_t number = head_[Hash(position)];
        for (int tries = search.chain; tries > 0 && number > base_; --tries) {
            const std::size_t candidate = number - base_ - 1;
            const std::size_t distance = position - candidate;
            if (distance > kWindow) break;
            const uint8_t* there = data_.data() + candidate;
            if (there[best] == here[best]) {
                const std::size_t length = CommonLength(there, here, limit);
                if (length > best) {
                    longer(length, distance);
                    best = length;
                    if (length >= search.enough || length == limit) return;
                }
            }
            number = prev_[number & (kWindow - 1)];
        }
    }

    uint32_t Hash(std::size_t position) const {
        const uint8_t* p = data_.data() + position;
        const uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
        return (v * 0x9E3779B1u) >> (32 - kHashBits);
    }

    std::span<const uint8_t> data_;
    std::unique_ptr<uint32_t[]> head_, prev_;
    uint32_t base_ = 0;
};

// How much to copy from the row above at `position`, where the bytes up to `known` are known to
// repeat it: all that matches, at most a match's length; a run's tail shorter than a match is
// left for the next one to start at three bytes. Only the bytes past `known` are compared.
std::size_t CopyLength(const Rows& rows, std::size_t position, std::size_t known) {
    const std::size_t cap = std::min(kMaxMatch + kMinMatch, rows.data.size() - position);
    std::size_t longest = std::min(known - position, cap);
    if (longest < cap) {
        const uint8_t* at = rows.data.data() + position + longest;
        longest += CommonLength(at - rows.stride, at, cap - longest);
    }
    if (longest <= kMaxMatch) return longest;
    return longest < kMaxMatch + kMinMatch ? longest - kMinMatch : kMaxMatch;
}

// Where the run of repeated rows from `row` on ends: the start of the next row that does not
// repeat the one above, or the end of the data.
std::size_t RunEnd(const Rows& rows, const std::vector<bool>& repeats, std::size_t row) {
    while (row < repeats.size() && repeats[row]) ++row;
    return std::min(rows.Start(row), rows.data.size());
}

// Copies from the row above for the run of repeated rows from `position` up to `until` (or
// beyond, as far as the bytes still match). The last items before the run are taken back first
// where their bytes repeat the row above, so that the copies carry on from there instead of
// starting anew.
void AppendCopies(const Rows& rows, const std::vector<bool>& repeats, std::size_t& position, std::size_t until,
                  std::vector<Item>& items) {
    // `until` is where the run ends (the next stretch of rows that do not repeat, or the end).
    if (position >= until) return;
    if (repeats[position / rows.stride]) {
        // The bytes before the run that repeat the row above too: the items wholly among them
        // are taken back, for the copies to start where those bytes do.
        const uint8_t* data = rows.data.data();
        std::size_t from = position;
        while (from > rows.stride && position - from < kMaxMatch && data[from - 1] == data[from - 1 - rows.stride])
            --from;
        while (!items.empty()) {
            const std::size_t length = items.back() >> 16 == 0 ? 1 : items.back() & 0xFFFF;
            if (position - from < length) break;
            position -= length;
            items.pop_back();
        }
    }
    while (position < until) {
        const std::size_t length = CopyLength(rows, position, until);
        if (length < kMinMatch) {
            items.push_back(Literal(rows.data[position]));
            ++position;
            continue;
        }
        items.push_back(Match(length, rows.stride));
        position += length;
    }
}

// The parse of the whole data.
void Parse(const Rows& rows, const std::vector<bool>& repeats, const Search& search, MatchFinder& finder,
           std::vector<Item>& items) {
    const std::span<const uint8_t> data = rows.data;
    const std::size_t size = data.size();
    const bool searching = search.chain > 0 && size < kLongestSearched;
    std::size_t inserted = 0;  // positions below this one have been considered for the table
    // Puts the positions before `position` in the table, except those of rows that repeat the
    // row above without being the row above `position`'s row: a run's rows are all alike, and
    // only its last is near enough to be worth the time.
    const auto insertUpTo = [&](std::size_t position) {
        const std::size_t row = position / rows.stride;
        while (inserted < position) {
            const std::size_t r = inserted / rows.stride;
            const std::size_t end = std::min(rows.End(r), position);
            if (!repeats[r] || r + 1 >= row)
                for (std::size_t p = inserted; p < end; ++p) finder.Insert(p);
            inserted = end;
        }
    };

    std::size_t position = 0, runEnd = 0;
    Found waiting;  // a match already found for `position` by the lazy look-ahead
    bool haveWaiting = false;
    while (position < size) {
        if (repeats[position / rows.stride]) {
            if (runEnd <= position) runEnd = RunEnd(rows, repeats, position / rows.stride);
            const std::size_t length = CopyLength(rows, position, runEnd);
            if (length >= kMinMatch) {
                items.push_back(Match(length, rows.stride));
                position += length;
                haveWaiting = false;
                continue;
            }
        }
        Found found;
        if (haveWaiting) {
            found = waiting;
            haveWaiting = false;
        } else if (searching) {
            insertUpTo(position);
            found = finder.Longest(position, search);
        }
        if (found.length == 0) {
            items.push_back(Literal(data[position]));
            ++position;
            continue;
        }
        if (search.lazy && found.length < search.enough && position + 1 < size &&
            !repeats[(position + 1) / rows.stride]) {
            insertUpTo(position + 1);
            const Found next = finder.Longest(position + 1, search);
            if (next.length > found.length) {
                items.push_back(Literal(data[position]));
                ++position;
                waiting = next;
                haveWaiting = true;
                continue;
            }
        }
        items.push_back(Match(found.length, found.distance));
        position += found.length;
    }
}

// ---- Huffman codes ----

struct Code {
    std::array<uint8_t, kLiteralLengthSymbols> literalLengths{};
    std::array<uint16_t, kLiteralLengthSymbols> literalCodes{};
    std::array<uint8_t, kDistanceSymbols> distanceLengths{};
    std::array<uint16_t, kDistanceSymbols> distanceCodes{};
};

struct Counts {
    std::array<uint32_t, kLiteralLengthSymbols> literalLengths{};
    std::array<uint32_t, kDistanceSymbols> distances{};
    uint64_t extraBits = 0;  // the extra bits every match sends whatever the codes
};

Counts CountItems(const std::vector<Item>& items) {
    Counts counts;
    for (const Item item : items) {
        if (item >> 16 == 0) {
            ++counts.literalLengths[item];
            continue;
        }
        const int lc = kLengthCode[item & 0xFFFF];
        const int dc = DistanceCode(item >> 16);
        ++counts.literalLengths[static_cast<std::size_t>(kFirstLengthSymbol + lc)];
        ++counts.distances[static_cast<std::size_t>(dc)];
        counts.extraBits += kLengthExtra[static_cast<std::size_t>(lc)] + kDistanceExtra[static_cast<std::size_t>(dc)];
    }
    counts.literalLengths[kEndOfBlock] = 1;
    return counts;
}

// The fixed code of section 3.2.6. Its 288 literal/length codes include two that are never sent
// but take their place in the canonical order.
Code FixedCode() {
    std::array<uint8_t, 288> lengths{};
    std::array<uint16_t, 288> codes{};
    for (std::size_t s = 0; s < lengths.size(); ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    CanonicalCodes(lengths, codes);
    Code code;
    std::copy_n(lengths.begin(), kLiteralLengthSymbols, code.literalLengths.begin());
    std::copy_n(codes.begin(), kLiteralLengthSymbols, code.literalCodes.begin());
    code.distanceLengths.fill(5);
    CanonicalCodes(code.distanceLengths, code.distanceCodes);
    return code;
}

template <std::size_t N>
uint64_t CodedBits(const std::array<uint32_t, N>& counts, const std::array<uint8_t, N>& lengths) {
    uint64_t bits = 0;
    for (std::size_t s = 0; s < N; ++s) bits += uint64_t{counts[s]} * lengths[s];
    return bits;
}

// The header of a dynamic block: the two codes' lengths, run-length coded with the code-length
// code.
struct DynamicHeader {
    std::size_t literalCount = 0, distanceCount = 0, codeLengthCount = 0;
    std::vector<uint8_t> symbols;  // code-length symbols, each followed by its extra-bits value
    std::array<uint8_t, kCodeLengthSymbols> lengths{};
    std::array<uint16_t, kCodeLengthSymbols> codes{};
    uint64_t bits = 0;
};

int RepeatExtraBits(int symbol) {
    return symbol == kRepeatPrevious ? 2 : symbol == kRepeatZero ? 3 : symbol == kRepeatZeroLong ? 7 : 0;
}

DynamicHeader MakeHeader(const Code& code) {
    DynamicHeader h;
    h.literalCount = kLiteralLengthSymbols;
    while (h.literalCount > kFirstLengthSymbol && code.literalLengths[h.literalCount - 1] == 0) --h.literalCount;
    h.distanceCount = kDistanceSymbols;
    while (h.distanceCount > 1 && code.distanceLengths[h.distanceCount - 1] == 0) --h.distanceCount;
    std::vector<uint8_t> all(code.literalLengths.begin(),
                             code.literalLengths.begin() + static_cast<std::ptrdiff_t>(h.literalCount));
    all.insert(all.end(), code.distanceLengths.begin(),
               code.distanceLengths.begin() + static_cast<std::ptrdiff_t>(h.distanceCount));
    std::array<uint32_t, kCodeLengthSymbols> counts{};
    const auto put = [&](int symbol, int extra) {
        h.symbols.push_back(static_cast<uint8_t>(symbol));
        h.symbols.push_back(static_cast<uint8_t>(extra));
        ++counts[static_cast<std::size_t>(symbol)];
    };
    for (std::size_t i = 0; i < all.size();) {
        const uint8_t value = all[i];
        std::size_t run = 1;
        while (i + run < all.size() && all[i + run] == value) ++run;
        i += run;
        if (value == 0) {
            for (; run >= 11; run -= std::min<std::size_t>(run, 138))
                put(kRepeatZeroLong, static_cast<int>(std::min<std::size_t>(run, 138) - 11));
            if (run >= 3) {
                put(kRepeatZero, static_cast<int>(run - 3));
                run = 0;
            }
        } else {
            put(value, 0);
            --run;
            for (; run >= 3; run -= std::min<std::size_t>(run, 6))
                put(kRepeatPrevious, static_cast<int>(std::min<std::size_t>(run, 6) - 3));
        }
        for (; run > 0; --run) put(value, 0);
    }
    LimitedCodeLengths(counts, kMaxCodeLengthBits, h.lengths);
    CanonicalCodes(h.lengths, h.codes);
    h.codeLengthCount = kCodeLengthSymbols;
    while (h.codeLengthCount > 4 && h.lengths[kCodeLengthOrder[h.codeLengthCount - 1]] == 0) --h.codeLengthCount;
    h.bits = 5 + 5 + 4 + 3 * h.codeLengthCount;
    for (std::size_t i = 0; i < h.symbols.size(); i += 2)
        h.bits += h.lengths[h.symbols[i]] + static_cast<uint64_t>(RepeatExtraBits(h.symbols[i]));
    return h;
}

// ---- The cheapest parse ----

// The matches found at each position of the rows that do not repeat the row above, kept to parse
// the same stretches again under new bit costs.
struct Candidates {
    struct Stretch {
        std::size_t start, end;  // positions [start, end) of rows that are searched
        std::size_t first;       // index in `offsets` of the first position's entry
    };
    std::vector<Stretch> stretches;
    std::vector<uint32_t> offsets;  // per searched position, where its matches begin in `matches`
    std::vector<Found> matches;     // per position, by increasing length, each the nearest of its length
};

// A match at least this long is taken whole by the cheapest parse, which then neither searches
// nor weighs the positions it covers: such matches are rows copied in part from the row above,
// where nothing shorter could do better, and weighing each of their lengths is most of the time.
constexpr std::size_t kTakenWhole = 32;

// The stretches between runs of repeated rows, and every match at each of their positions.
// A match stops at its stretch's end: the copies of the run that follows may take it over.
Candidates FindCandidates(const Rows& rows, const std::vector<bool>& repeats, const Search& search,
                          MatchFinder& finder) {
    Candidates c;
    std::size_t inserted = 0;
    for (std::size_t row = 0; row < rows.Count();) {
        if (repeats[row]) {
            ++row;
            continue;
        }
        std::size_t last = row + 1;
        while (last < rows.Count() && !repeats[last]) ++last;
        const std::size_t start = rows.Start(row), end = rows.End(last - 1);
        // The row above a stretch is worth having in the table; other rows of its run are not.
        inserted = std::max(inserted, row > 0 ? rows.Start(row - 1) : 0);
        for (; inserted < start; ++inserted) finder.Insert(inserted);
        c.stretches.push_back({start, end, c.offsets.size()});
        for (std::size_t p = start; p < end;) {
            c.offsets.push_back(static_cast<uint32_t>(c.matches.size()));
            finder.All(p, std::min(kMaxMatch, end - p), rows.stride, search, c.matches);
            finder.Insert(p++);
            // The positions a long match covers are not searched: each is given the rest of it.
            const std::size_t longest = c.offsets.back() < c.matches.size() ? c.matches.back().length : 0;
            if (longest < kTakenWhole) continue;
            const Found whole = c.matches.back();
            for (std::size_t k = 1; k < whole.length; ++k, ++p) {
                c.offsets.push_back(static_cast<uint32_t>(c.matches.size()));
                if (whole.length - k >= kMinMatch) c.matches.push_back({whole.length - k, whole.distance});
                finder.Insert(p);
            }
        }
        inserted = end;
        row = last;
    }
    c.offsets.push_back(static_cast<uint32_t>(c.matches.size()));
    return c;
}

// The bits each symbol costs under a code; a symbol the code lacks is priced as a rare one.
struct BitCosts {
    std::array<uint32_t, kLiteralLengthSymbols> literalLength{};
    std::array<uint32_t, kMaxMatch + 1> length{};  // the length symbol and its extra bits
    std::array<uint32_t, kDistanceSymbols> distance{};
};

constexpr uint32_t kUnusedSymbolBits = 13;

BitCosts CostsOf(const Code& code) {
    BitCosts costs;
    for (std::size_t s = 0; s < kLiteralLengthSymbols; ++s)
        costs.literalLength[s] = code.literalLengths[s] ? code.literalLengths[s] : kUnusedSymbolBits;
    for (std::size_t l = kMinMatch; l <= kMaxMatch; ++l) {
        const std::size_t lc = kLengthCode[l];
        costs.length[l] = costs.literalLength[kFirstLengthSymbol + lc] + kLengthExtra[lc];
    }
    for (std::size_t d = 0; d < kDistanceSymbols; ++d)
        costs.distance[d] = (code.distanceLengths[d] ? code.distanceLengths[d] : kUnusedSymbolBits) + kDistanceExtra[d];
    return costs;
}

// The first parse from the candidates, to have codes to price the cheapest parse with: the
// longest match at each position, else a literal.
void ParseLongest(const Rows& rows, const std::vector<bool>& repeats, const Candidates& c, std::vector<Item>& items) {
    std::size_t position = 0;
    for (const auto& stretch : c.stretches) {
        AppendCopies(rows, repeats, position, stretch.start, items);
        for (position = std::max(position, stretch.start); position < stretch.end;) {
            const std::size_t entry = stretch.first + (position - stretch.start);
            if (c.offsets[entry] == c.offsets[entry + 1]) {
                items.push_back(Literal(rows.data[position++]));
                continue;
            }
            const Found& longest = c.matches[c.offsets[entry + 1] - 1];
            items.push_back(Match(longest.length, longest.distance));
            position += longest.length;
        }
    }
    AppendCopies(rows, repeats, position, rows.data.size(), items);
}

// The parse of least bits under `costs`: each stretch by shortest path over its positions, the
// runs between them by copies as Parse makes them.
void ParseCheapest(const Rows& rows, const std::vector<bool>& repeats, const Candidates& c, const BitCosts& costs,
                   std::vector<Item>& items) {
    const std::span<const uint8_t> data = rows.data;
    thread_local std::vector<uint32_t> cost;
    thread_local std::vector<Item> step;  // the last item on the cheapest way to each position
    thread_local std::vector<Item> backwards;
    std::size_t position = 0;
    for (const auto& stretch : c.stretches) {
        AppendCopies(rows, repeats, position, stretch.start, items);
        // The copies may have run into the stretch; it is parsed from where they stopped.
        const std::size_t from = std::max(position, stretch.start), n = stretch.end - from;
        if (from >= stretch.end) {
            position = from;
            continue;
        }
        cost.assign(n + 1, UINT32_MAX);
        step.resize(n + 1);
        cost[0] = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const uint32_t here = cost[i];
            const std::size_t p = from + i;
            if (here + costs.literalLength[data[p]] < cost[i + 1]) {
                cost[i + 1] = here + costs.literalLength[data[p]];
                step[i + 1] = Literal(data[p]);
            }
            const std::size_t entry = stretch.first + (p - stretch.start);
            const uint32_t first = c.offsets[entry], last = c.offsets[entry + 1];
            // After a long match only its whole length is tried, as it was found.
            std::size_t length = first < last && c.matches[last - 1].length >= kTakenWhole
                                     ? std::min(c.matches[last - 1].length, n - i)
                                     : kMinMatch;
            for (uint32_t m = first; m < last; ++m) {
                const Found& match = c.matches[m];
                const uint32_t distanceBits = costs.distance[static_cast<std::size_t>(DistanceCode(match.distance))];
                const std::size_t longest = std::min(match.length, n - i);
                for (; length <= longest; ++length) {
                    const uint32_t total = here + costs.length[length] + distanceBits;
                    if (total < cost[i + length]) {
                        cost[i + length] = total;
                        step[i + length] = Match(length, match.distance);
                    }
                }
            }
        }
        backwards.clear();
        for (std::size_t i = n; i > 0; i -= step[i] >> 16 == 0 ? 1 : step[i] & 0xFFFF) backwards.push_back(step[i]);
        items.insert(items.end(), backwards.rbegin(), backwards.rend());
        position = stretch.end;
    }
    AppendCopies(rows, repeats, position, data.size(), items);
}

// ---- Output ----

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t value, int count) {
        bits_ |= uint64_t{value} << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            const std::size_t at = out_.size();
            out_.resize(at + 4);
            for (int i = 0; i < 4; ++i) out_[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(bits_ >> (8 * i));
            bits_ >>= 32;
            filled_ -= 32;
        }
    }
    // Pads with zero bits to a whole byte and hands over what is pending.
    void Flush() {
        for (; filled_ > 0; filled_ -= std::min(filled_, 8)) {
            out_.push_back(static_cast<uint8_t>(bits_));
            bits_ >>= 8;
        }
        filled_ = 0;
        bits_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint64_t bits_ = 0;
    int filled_ = 0;
};

void WriteItems(const std::vector<Item>& items, const Code& code, BitWriter& bits) {
    for (const Item item : items) {
        if (item >> 16 == 0) {
            bits.Put(code.literalCodes[item], code.literalLengths[item]);
            continue;
        }
        const std::size_t length = item & 0xFFFF, distance = item >> 16;
        const std::size_t lc = kLengthCode[length];
        const auto dc = static_cast<std::size_t>(DistanceCode(distance));
        bits.Put(code.literalCodes[kFirstLengthSymbol + lc], code.literalLengths[kFirstLengthSymbol + lc]);
        bits.Put(static_cast<uint32_t>(length - kLengthBase[lc]), kLengthExtra[lc]);
        bits.Put(code.distanceCodes[dc], code.distanceLengths[dc]);
        bits.Put(static_cast<uint32_t>(distance - kDistanceBase[dc]), kDistanceExtra[dc]);
    }
    bits.Put(code.literalCodes[kEndOfBlock], code.literalLengths[kEndOfBlock]);
}

void WriteStored(std::span<const uint8_t> data, BitWriter& bits, std::vector<uint8_t>& out) {
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kStoredBlockMax, data.size() - at);
        const bool last = at + n == data.size();
        bits.Put(last ? 1 : 0, 3);  // final flag, type 00
        bits.Flush();
        const auto len = static_cast<uint16_t>(n);
        out.insert(out.end(), {static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(~len),
                               static_cast<uint8_t>(~len >> 8)});
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < data.size());
}

// A parse with the codes for it and the bits each kind of block would take.
struct Plan {
    std::vector<Item> items;
    Counts counts;
    Code dynamic;
    DynamicHeader header;
    uint64_t dynamicBits = 0, fixedBits = 0, storedBits = 0;

    static const Code& Fixed() {
        static const Code fixed = FixedCode();
        return fixed;
    }

    void Price(std::size_t size) {
        counts = CountItems(items);
        LimitedCodeLengths(counts.literalLengths, kLongestCode, dynamic.literalLengths);
        LimitedCodeLengths(counts.distances, kLongestCode, dynamic.distanceLengths);
        CanonicalCodes(dynamic.literalLengths, dynamic.literalCodes);
        CanonicalCodes(dynamic.distanceLengths, dynamic.distanceCodes);
        header = MakeHeader(dynamic);
        dynamicBits = 3 + header.bits + CodedBits(counts.literalLengths, dynamic.literalLengths) +
                      CodedBits(counts.distances, dynamic.distanceLengths) + counts.extraBits;
        fixedBits = 3 + CodedBits(counts.literalLengths, Fixed().literalLengths) +
                    CodedBits(counts.distances, Fixed().distanceLengths) + counts.extraBits;
        storedBits = 8 * (size + 5 * (size / kStoredBlockMax + 1));
    }
    uint64_t Bits() const { return std::min({dynamicBits, fixedBits, storedBits}); }

    // The block (or stored blocks) as the cheapest kind.
    void Write(std::span<const uint8_t> data, std::vector<uint8_t>& out) const {
        BitWriter bits(out);
        if (storedBits < std::min(dynamicBits, fixedBits)) {
            WriteStored(data, bits, out);
        } else if (fixedBits <= dynamicBits) {
            bits.Put(1 | 1 << 1, 3);  // final, type 01
            WriteItems(items, Fixed(), bits);
        } else {
            bits.Put(1 | 2 << 1, 3);  // final, type 10
            bits.Put(static_cast<uint32_t>(header.literalCount - kFirstLengthSymbol), 5);
            bits.Put(static_cast<uint32_t>(header.distanceCount - 1), 5);
            bits.Put(static_cast<uint32_t>(header.codeLengthCount - 4), 4);
            for (std::size_t i = 0; i < header.codeLengthCount; ++i) bits.Put(header.lengths[kCodeLengthOrder[i]], 3);
            for (std::size_t i = 0; i < header.symbols.size(); i += 2) {
                const uint8_t symbol = header.symbols[i];
                bits.Put(header.codes[symbol], header.lengths[symbol]);
                bits.Put(header.symbols[i + 1], RepeatExtraBits(symbol));
            }
            WriteItems(items, dynamic, bits);
        }
        bits.Flush();
    }
};

}  // namespace

std::size_t RepeatedRows(std::span<const uint8_t> data, std::size_t stride) {
    if (data.empty()) return 0;
    const Rows rows{data, stride == 0 ? data.size() : stride};
    std::size_t count = 0;
    for (std::size_t r = 1; r < rows.Count(); ++r)
        count += std::memcmp(data.data() + rows.Start(r), data.data() + rows.Start(r) - rows.stride,
                             rows.End(r) - rows.Start(r)) == 0;
    return count;
}

void AppendZlibRows(std::span<const uint8_t> data, std::size_t stride, int effort, std::vector<uint8_t>& out) {
    effort = std::clamp(effort, kDeflateRowsFastest, kDeflateRowsSmallest);
    const Rows rows{data, stride == 0 || stride > data.size() ? std::max<std::size_t>(data.size(), 1) : stride};
    const std::vector<bool> repeats = RepeatMarks(rows);
    const Search& search = kSearches[static_cast<std::size_t>(effort)];

    // Header: deflate with a 32 KB window, no dictionary; the level field says how hard we tried.
    constexpr uint8_t kMethod = 0x78;
    const uint8_t levelField = effort == 1 ? 0 : effort < 6 ? 1 : effort == 6 ? 2 : 3;
    uint8_t flags = static_cast<uint8_t>(levelField << 6);
    flags = static_cast<uint8_t>(flags + 31 - (kMethod * 256 + flags) % 31);
    out.push_back(kMethod);
    out.push_back(flags);

    thread_local MatchFinder finder;
    thread_local Plan plan, trial;
    plan.items.clear();
    finder.Begin(data);
    if (search.passes == 0 || data.size() >= kLongestSearched) {
        Parse(rows, repeats, search, finder, plan.items);
        finder.End();
        plan.Price(data.size());
    } else {
        // The longest matches first, for codes to price with; then the cheapest parse under the
        // codes the last parse gave, while that pays.
        const Candidates candidates = FindCandidates(rows, repeats, search, finder);
        finder.End();
        ParseLongest(rows, repeats, candidates, plan.items);
        plan.Price(data.size());
        for (int pass = 0; pass < search.passes; ++pass) {
            trial.items.clear();
            ParseCheapest(rows, repeats, candidates, CostsOf(plan.dynamic), trial.items);
            trial.Price(data.size());
            if (trial.Bits() >= plan.Bits()) break;
            std::swap(plan, trial);
        }
    }
    plan.Write(data, out);

    const uint32_t adler = AdlerOf(rows, repeats);
    out.insert(out.end(), {static_cast<uint8_t>(adler >> 24), static_cast<uint8_t>(adler >> 16),
                           static_cast<uint8_t>(adler >> 8), static_cast<uint8_t>(adler)});
}

}  // namespace devices
