// The bar placement kernels and the choice between them.
#include "bar_kernels.h"

#include <bit>
#include <cstring>

#include "codeword_bars.h"
#include "codewords.h"

#if ORVANE_HAVE_AVX2_KERNEL
#include <immintrin.h>
#endif

namespace orvane {

namespace {

// A codeword with bars in the table; others draw nothing.
bool IsCodeword(int32_t value, const std::array<uint32_t, 929>& cluster) {
    return static_cast<uint32_t>(value) < cluster.size();
}

static_assert(sizeof(RECT) == 16, "a rectangle is four 32-bit edges");

// Stores a rectangle as two 64-bit halves where the byte order allows: fewer shuffles than
// assembling all four edges in a vector register.
inline void Store(RECT* out, const RECT& r) {
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t first = static_cast<uint32_t>(r.left) | static_cast<uint64_t>(static_cast<uint32_t>(r.top))
                                                                   << 32;
        const uint64_t second = static_cast<uint32_t>(r.right) | static_cast<uint64_t>(static_cast<uint32_t>(r.bottom))
                                                                     << 32;
        std::memcpy(reinterpret_cast<char*>(out), &first, sizeof first);
        std::memcpy(reinterpret_cast<char*>(out) + sizeof first, &second, sizeof second);
    } else {
        *out = r;
    }
}

template <uint32_t Rotation>
RECT* PlaceRow(RECT* out, std::span<const int32_t> codewords, const std::array<uint32_t, 929>& cluster,
               const TRowFrame& f) {
    int32_t x0 = f.x0;
    for (const int32_t codeword : codewords) {
        if (IsCodeword(codeword, cluster)) {
            uint32_t bars = cluster[static_cast<std::size_t>(codeword)];
            // Byte i of `bars`: the bar's first module in bits 3 to 7, its width in bits 0 to 2.
            for (std::size_t bar = 0; bar < kBarsPerCodeword; ++bar, bars >>= 8)
                Store(out++, PlaceBar<Rotation>(f, x0 + static_cast<int32_t>((bars >> 3) & 0x1F) * f.module, f.y,
                                                static_cast<int32_t>(bars & 7) * f.module, f.rowHeight));
        }
        x0 += f.column;
    }
    return out;
}

}  // namespace

RECT* PlaceRowPortable(RECT* out, std::span<const int32_t> codewords, const std::array<uint32_t, 929>& cluster,
                       const TRowFrame& frame) {
    switch (frame.rotation) {
        case 1: return PlaceRow<1>(out, codewords, cluster, frame);
        case 2: return PlaceRow<2>(out, codewords, cluster, frame);
        case 3: return PlaceRow<3>(out, codewords, cluster, frame);
        default: return PlaceRow<0>(out, codewords, cluster, frame);
    }
}

RECT* PlaceRowsPortable(RECT* out, const TSymbolRows& rows, int32_t first, int32_t end, const TRowFrame& frame) {
    TRowFrame f = frame;
    std::array<int32_t, kMaxColumns + 2> row;
    for (int32_t i = first; i < end; ++i, f.y = Add32(f.y, f.rowHeight)) {
        const std::size_t count = rows.Row(i, row);
        out = PlaceRowPortable(out, std::span<const int32_t>(row.data(), count),
                               kCodewordBars[static_cast<std::size_t>(i % 3)], f);
    }
    return out;
}

#if ORVANE_HAVE_AVX2_KERNEL
// Every edge of a placed bar is a fixed part plus or minus one end of the bar along the row
// (x0 + module * first or last module), or the fixed part alone. Per rotation, each of the four
// edges (left, top, right, bottom) says which end it takes and with which sign; the fixed parts
// follow from the frame. With the sign taken into the module width and into a base that moves
// by one signed column per codeword, a codeword's bars take, per pair of bars, one byte shuffle
// that picks each edge's module number, one multiply and one add, all in 32-bit lanes, which
// wrap exactly as the portable arithmetic does.
namespace {

enum End : int8_t { kFirst, kLast, kNone };

// Which end of the bar each edge (left, top, right, bottom) takes under `rotation`, and with
// which sign, read off PlaceBar itself: an edge that moves with x and not with the width takes
// the first module, one that moves with both the last.
struct EdgeForm {
    std::array<End, 4> ends{};
    std::array<int32_t, 4> signs{};
};

constexpr EdgeForm EdgeFormOf(uint32_t rotation) {
    const TRowFrame origin{};
    const auto edges = [](const RECT& r) { return std::array<int32_t, 4>{r.left, r.top, r.right, r.bottom}; };
    const auto base = edges(PlaceBar(rotation, origin, 0, 0, 0, 0));
    const auto alongX = edges(PlaceBar(rotation, origin, 1, 0, 0, 0));
    const auto alongA = edges(PlaceBar(rotation, origin, 0, 0, 1, 0));
    EdgeForm form;
    for (std::size_t e = 0; e < 4; ++e) {
        const int32_t dx = alongX[e] - base[e];
        const int32_t da = alongA[e] - base[e];
        form.ends[e] = dx == 0 ? kNone : da == 0 ? kFirst : kLast;
        form.signs[e] = dx;
    }
    return form;
}

// The vectors of one rotation. The shuffles read a 64-bit value repeated in every lane: the
// first modules of bars 0 to 3 in bytes 0 to 3, their last modules (exclusive) in bytes 4 to 7.
// One 256-bit register holds two bars, and bar b's edge takes byte b or 4 + b, zero-extended.
struct alignas(32) Lanes {
    std::array<int8_t, 32> pickFirstPair{};   // bars 0 and 1
    std::array<int8_t, 32> pickSecondPair{};  // bars 2 and 3
    std::array<int32_t, 8> sign{};
};

constexpr std::array<Lanes, 4> MakeLanes() {
    std::array<Lanes, 4> all{};
    for (int rotation = 0; rotation < 4; ++rotation)
        for (int half = 0; half < 2; ++half)
            for (int edge = 0; edge < 4; ++edge) {
                const EdgeForm form = EdgeFormOf(static_cast<uint32_t>(rotation));
                const End end = form.ends[static_cast<std::size_t>(edge)];
                const int lane = 4 * half + edge;
                for (int byte = 0; byte < 4; ++byte) {
                    const auto pick = [&](int bar) {
                        if (byte != 0 || end == kNone) return static_cast<int8_t>(-128);  // a zero byte
                        return static_cast<int8_t>(end == kFirst ? bar : 4 + bar);
                    };
                    all[rotation].pickFirstPair[4 * lane + byte] = pick(half);
                    all[rotation].pickSecondPair[4 * lane + byte] = pick(2 + half);
                }
                all[rotation].sign[lane] = form.signs[static_cast<std::size_t>(edge)];
            }
    return all;
}

constexpr std::array<Lanes, 4> kLanes = MakeLanes();

// What every codeword of a frame takes: the shuffles of its rotation, the module width and the
// column width with each edge's sign, and the masks that part the bytes of a table entry.
struct TBarVectors {
    __m256i low;   // picks of bars 0 and 1
    __m256i high;  // picks of bars 2 and 3
    __m256i signedModule;
    __m256i step;  // from one column to the next
    __m256i firstBits;
    __m256i widthBits;
};

__attribute__((target("avx2"))) inline TBarVectors BarVectorsOf(const TRowFrame& f) {
    const Lanes& lanes = kLanes[f.rotation & 3];
    const __m256i signs = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.sign.data()));
    return {_mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.pickFirstPair.data())),
            _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.pickSecondPair.data())),
            _mm256_sign_epi32(_mm256_set1_epi32(f.module), signs),
            _mm256_sign_epi32(_mm256_set1_epi32(f.column), signs),
            _mm256_set1_epi32(0x1F1F1F1F),
            _mm256_set1_epi32(0x07070707)};
}

// Each edge (two bars' worth) of a bar of no width at column x0 of the row at y: its fixed part
// plus its signed column origin.
__attribute__((target("avx2"))) inline __m256i ColumnBase(const TRowFrame& f, int32_t y) {
    const RECT r = PlaceBar(f.rotation, f, f.x0, y, 0, f.rowHeight);
    return _mm256_setr_epi32(r.left, r.top, r.right, r.bottom, r.left, r.top, r.right, r.bottom);
}

// The four bars of one codeword whose column starts at `base`; nothing for a value outside 0
// to 928. Byte i of its table entry, in every 32-bit lane: bar i's first module in bits 3 to 7
// and its width in bits 0 to 2. The first modules go to the even lanes and the last ones (at
// most 22: no carries between bytes) to the odd lanes; per pair of bars one shuffle picks each
// edge's module number, which one multiply and one add place.
__attribute__((target("avx2"))) inline RECT* PlaceCodeword(RECT* out, int32_t codeword,
                                                           const std::array<uint32_t, 929>& cluster,
                                                           const TBarVectors& v, __m256i base) {
    if (!IsCodeword(codeword, cluster)) return out;
    const __m256i bars = _mm256_set1_epi32(static_cast<int32_t>(cluster[static_cast<std::size_t>(codeword)]));
    const __m256i first = _mm256_and_si256(_mm256_srli_epi32(bars, 3), v.firstBits);
    const __m256i last = _mm256_add_epi32(first, _mm256_and_si256(bars, v.widthBits));
    const __m256i modules = _mm256_blend_epi32(first, last, 0xAA);
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out),
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_shuffle_epi8(modules, v.low), v.signedModule), base));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + 2),
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_shuffle_epi8(modules, v.high), v.signedModule), base));
    return out + kBarsPerCodeword;
}

}  // namespace

__attribute__((target("avx2"))) RECT* PlaceRowAvx2(RECT* out, std::span<const int32_t> codewords,
                                                   const std::array<uint32_t, 929>& cluster, const TRowFrame& f) {
    const TBarVectors v = BarVectorsOf(f);
    __m256i base = ColumnBase(f, f.y);
    for (const int32_t codeword : codewords) {
        out = PlaceCodeword(out, codeword, cluster, v, base);
        base = _mm256_add_epi32(base, v.step);
    }
    return out;
}

__attribute__((target("avx2"))) RECT* PlaceRowsAvx2(RECT* out, const TSymbolRows& rows, int32_t first, int32_t end,
                                                    const TRowFrame& f) {
    const TBarVectors v = BarVectorsOf(f);
    // Every edge moves by the same amount from one row to the next: the placement is affine in y.
    __m256i rowBase = ColumnBase(f, f.y);
    const __m256i rowStep = _mm256_sub_epi32(ColumnBase(f, Add32(f.y, f.rowHeight)), rowBase);
    const auto columns = static_cast<std::size_t>(rows.columns);
    for (int32_t i = first; i < end; ++i) {
        const auto& cluster = kCodewordBars[static_cast<std::size_t>(i % 3)];
        __m256i base = rowBase;
        out = PlaceCodeword(out, rows.indicators.Left(i), cluster, v, base);
        for (const int32_t codeword : rows.data.subspan(static_cast<std::size_t>(i) * columns, columns)) {
            base = _mm256_add_epi32(base, v.step);
            out = PlaceCodeword(out, codeword, cluster, v, base);
        }
        if (!rows.truncated)
            out = PlaceCodeword(out, rows.indicators.Right(i), cluster, v, _mm256_add_epi32(base, v.step));
        rowBase = _mm256_add_epi32(rowBase, rowStep);
    }
    return out;
}
#endif

PlaceRowKernel ChosenPlaceRow() {
    static const PlaceRowKernel chosen = ORVANE_CHOOSE_KERNEL(PlaceRowAvx2, PlaceRowPortable);
    return chosen;
}

PlaceRowsKernel ChosenPlaceRows() {
    static const PlaceRowsKernel chosen = ORVANE_CHOOSE_KERNEL(PlaceRowsAvx2, PlaceRowsPortable);
    return chosen;
}

}  // namespace orvane
