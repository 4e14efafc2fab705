// The MicroPDF417 placement kernels and the choice between them. A row is a list of patterns
// (row address patterns and codewords), each with its bars as module numbers from the row's
// start, so that both kernels place every bar of a row the same way whatever pattern it is from.
#include "micro_placement.h"

#include <algorithm>
#include <array>

#include "codeword_bars.h"
#include "codewords.h"
#include "micro_pdf417.h"

#if ORVANE_HAVE_AVX2_KERNEL
#include <immintrin.h>
#endif

namespace orvane {

namespace {

// One pattern of a row: bar b runs from the module in byte b of `modules` to the one in byte
// 4 + b (exclusive), counted from the row's first module; `bars` is 3 (a row address pattern),
// 4 (a codeword) or 0 (a codeword outside 0 to 928, which draws nothing but keeps its column).
struct TRowPattern {
    uint64_t modules;
    std::size_t bars;
};

// A row of `Columns` data columns: a left and a right row address pattern, the codewords, and
// with three or four columns a centre pattern.
template <int Columns>
constexpr std::size_t kRowPatterns = static_cast<std::size_t>(Columns) + (Columns >= 3 ? 3 : 2);

// Rectangles a row of `Columns` places at most.
template <int Columns>
constexpr std::size_t kRowBars = 3 * (kRowPatterns<Columns> - Columns) + 4 * Columns;

// `modules` moved `m` modules into the row. A row has at most 99 modules, so no byte carries
// into the next.
constexpr uint64_t Moved(uint64_t modules, int32_t m) {
    return modules + static_cast<uint64_t>(m) * 0x0101010101010101u;
}

// A codeword's bars, packed as kCodewordBars packs them, `m` modules into the row.
constexpr uint64_t CodewordModules(uint32_t packed, int32_t m) {
    const uint32_t first = (packed >> 3) & 0x1F1F1F1Fu;
    const uint32_t last = first + (packed & 0x07070707u);
    return Moved(first | static_cast<uint64_t>(last) << 32, m);
}

// The cluster that each left row address pattern (number less one) names. A symbol's left
// patterns never pass 52 (tools/gen_micro_tables.py checks it), so this table is not doubled.
constexpr std::array<uint8_t, 52> kClusterOfRap = [] {
    std::array<uint8_t, 52> clusters{};
    for (int n = 1; n <= 52; ++n)
        clusters[static_cast<std::size_t>(n - 1)] = static_cast<uint8_t>(MicroClusterOfRap(n));
    return clusters;
}();

// The rows of a matrix of `Columns` data columns in turn, as patterns: the row address pattern
// numbers step by one from row to row (at most 43 steps, from 52 at most), and the codewords
// take the cluster that the left pattern names.
template <int Columns>
class TMicroRows {
public:
    using TPatterns = std::array<TRowPattern, kRowPatterns<Columns>>;

    explicit TMicroRows(const TCodewordMatrix& matrix) : FCodewords(matrix.codewords.data()) {
        const TMicroVariant& v = kMicroVariants[static_cast<std::size_t>(matrix.shape.microVariant)];
        FLeft = static_cast<std::size_t>(v.leftRap - 1);
        FCentre = static_cast<std::size_t>(std::max(v.centreRap - 1, 0));  // 0: no centre pattern
        FRight = static_cast<std::size_t>(v.rightRap - 1);
    }

    // The patterns of the next row, in drawing order.
    [[gnu::always_inline]] TPatterns Next() {
        constexpr int32_t kCentreBefore = MicroCentreBefore(Columns);
        const auto& bars = kCodewordBars[kClusterOfRap[FLeft]];
        TPatterns out;
        std::size_t n = 0;
        out[n++] = {kSideRapBars[FLeft], 3};
        int32_t m = kMicroRapModules;
#pragma GCC unroll 4
        for (int32_t j = 0; j < Columns; ++j) {
            if (j == kCentreBefore) {
                out[n++] = {Moved(kCentreRapBars[FCentre], m), 3};
                m += kMicroRapModules;
            }
            const auto codeword = static_cast<uint32_t>(FCodewords[j]);
            const bool drawn = codeword <= static_cast<uint32_t>(kMaxCodeword);
            out[n++] = {CodewordModules(bars[drawn ? codeword : 0], m), drawn ? 4u : 0u};
            m += kModulesPerCodeword;
        }
        out[n] = {Moved(kSideRapBars[FRight], m), 3};
        FCodewords += Columns;
        ++FLeft;
        ++FCentre;
        ++FRight;
        return out;
    }

private:
    const int32_t* FCodewords;
    // Indices of the row's patterns in the tables of bars, which hold every number twice.
    std::size_t FLeft = 0;
    std::size_t FCentre = 0;
    std::size_t FRight = 0;
};

// The stop bar, one module wide across every row, closes the symbol.
RECT StopBar(const TCodewordMatrix& matrix, const TRowFrame& f) {
    return PlaceBar(f.rotation, f, (MicroModules(matrix.shape.columns) - 1) * f.module, 0, f.module, f.symbolHeight);
}

// Rows go to the sink as many at a time as its chunk has room for, the last of them with the
// stop bar.
template <int Columns>
constexpr int32_t kRowsPerChunk = static_cast<int32_t>((TRectSink::kChunk - 1) / kRowBars<Columns>);

template <uint32_t Rotation, int Columns>
void PlaceMicro(const TCodewordMatrix& matrix, TRowFrame f, TRectSink& sink) {
    TMicroRows<Columns> rows(matrix);
    for (int32_t chunk = 0; chunk < matrix.shape.rows; chunk += kRowsPerChunk<Columns>) {
        RECT* out = sink.Reserve();
        const int32_t end = std::min(matrix.shape.rows, chunk + kRowsPerChunk<Columns>);
        for (int32_t i = chunk; i < end; ++i) {
            f.y = i * f.rowHeight;
            for (const TRowPattern& pattern : rows.Next()) {
                for (std::size_t b = 0; b < pattern.bars; ++b) {
                    const auto first = static_cast<int32_t>((pattern.modules >> (8 * b)) & 0xFF);
                    const auto last = static_cast<int32_t>((pattern.modules >> (32 + 8 * b)) & 0xFF);
                    *out++ = PlaceBar<Rotation>(f, first * f.module, f.y, (last - first) * f.module, f.rowHeight);
                }
            }
        }
        if (end == matrix.shape.rows) *out++ = StopBar(matrix, f);
        sink.Commit(out);
    }
}

template <uint32_t Rotation>
void PlaceMicroOfRotation(const TCodewordMatrix& matrix, const TRowFrame& frame, TRectSink& sink) {
    switch (matrix.shape.columns) {
        case 1: PlaceMicro<Rotation, 1>(matrix, frame, sink); break;
        case 2: PlaceMicro<Rotation, 2>(matrix, frame, sink); break;
        case 3: PlaceMicro<Rotation, 3>(matrix, frame, sink); break;
        default: PlaceMicro<Rotation, 4>(matrix, frame, sink); break;
    }
}

}  // namespace

void PlaceMicroPortable(const TCodewordMatrix& matrix, const TRowFrame& frame, TRectSink& sink) {
    switch (frame.rotation) {
        case 1: PlaceMicroOfRotation<1>(matrix, frame, sink); break;
        case 2: PlaceMicroOfRotation<2>(matrix, frame, sink); break;
        case 3: PlaceMicroOfRotation<3>(matrix, frame, sink); break;
        default: PlaceMicroOfRotation<0>(matrix, frame, sink); break;
    }
}

#if ORVANE_HAVE_AVX2_KERNEL
// Every edge of a placed bar is a fixed part (where a bar of no width at the row's first module
// lands) plus or minus the module width times the bar's first or last module, or the fixed part
// alone. Per rotation, a byte shuffle picks each edge's module number for two bars at once and
// one multiply by the signed module width and one add give their four edges each, in 32-bit
// lanes, which wrap exactly as the portable arithmetic does.
namespace {

struct alignas(32) TMicroLanes {
    std::array<int8_t, 32> pickFirstPair{};   // bars 0 and 1
    std::array<int8_t, 32> pickSecondPair{};  // bars 2 and 3
    std::array<int32_t, 8> sign{};            // of the module width, per edge
};

// Read off PlaceBar: an edge at base + sx * x + sa * a moves, in terms of the bar's first module
// x and its last x + a, by (sx - sa) times the first and sa times the last; one of the two is 0.
constexpr TMicroLanes LanesOf(uint32_t rotation) {
    const TRowFrame origin{};
    const auto edges = [](const RECT& r) { return std::array<int32_t, 4>{r.left, r.top, r.right, r.bottom}; };
    const auto base = edges(PlaceBar(rotation, origin, 0, 0, 0, 0));
    const auto alongX = edges(PlaceBar(rotation, origin, 1, 0, 0, 0));
    const auto alongA = edges(PlaceBar(rotation, origin, 0, 0, 1, 0));
    TMicroLanes lanes;
    for (std::size_t e = 0; e < 4; ++e) {
        const int32_t byLast = alongA[e] - base[e];
        const int32_t byFirst = alongX[e] - base[e] - byLast;
        for (std::size_t half = 0; half < 2; ++half) {
            const std::size_t lane = 4 * half + e;
            const auto pick = [&](std::size_t bar) {
                return static_cast<int8_t>(byLast != 0 ? 4 + bar : byFirst != 0 ? bar : -128);  // -128: zero
            };
            for (std::size_t byte = 1; byte < 4; ++byte) {
                lanes.pickFirstPair[4 * lane + byte] = -128;
                lanes.pickSecondPair[4 * lane + byte] = -128;
            }
            lanes.pickFirstPair[4 * lane] = pick(half);
            lanes.pickSecondPair[4 * lane] = pick(2 + half);
            lanes.sign[lane] = byLast + byFirst;
        }
    }
    return lanes;
}

constexpr std::array<TMicroLanes, 4> kMicroLanes{LanesOf(0), LanesOf(1), LanesOf(2), LanesOf(3)};

// The four edges of `r`, twice: one pair of bars.
__attribute__((target("avx2"))) inline __m256i EdgesOf(const RECT& r) {
    return _mm256_setr_epi32(r.left, r.top, r.right, r.bottom, r.left, r.top, r.right, r.bottom);
}

// Every pattern as four bars, two to a register: the rectangles past a pattern's own bars are
// overwritten by the next pattern's. The row's last pattern, a row address pattern, stores its
// three alone; only after a codeword that draws nothing does one rectangle stay past the row,
// where the next row or the stop bar overwrites it (within the chunk: that row has four fewer).
template <int Columns>
__attribute__((target("avx2"))) void PlaceMicroRowsAvx2(const TCodewordMatrix& matrix, const TRowFrame& f,
                                                        TRectSink& sink) {
    const TMicroLanes& lanes = kMicroLanes[f.rotation & 3];
    const __m256i pickFirst = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.pickFirstPair.data()));
    const __m256i pickSecond = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.pickSecondPair.data()));
    const __m256i scale = _mm256_mullo_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.sign.data())),
                                             _mm256_set1_epi32(f.module));
    // The edges' fixed parts in the first row, and how far they move from one row to the next.
    __m256i fixed = EdgesOf(PlaceBar(f.rotation, f, 0, 0, 0, f.rowHeight));
    const __m256i rowStep = _mm256_sub_epi32(EdgesOf(PlaceBar(f.rotation, f, 0, f.rowHeight, 0, f.rowHeight)), fixed);
    TMicroRows<Columns> rows(matrix);
    for (int32_t chunk = 0; chunk < matrix.shape.rows; chunk += kRowsPerChunk<Columns>) {
        RECT* out = sink.Reserve();
        const int32_t end = std::min(matrix.shape.rows, chunk + kRowsPerChunk<Columns>);
        for (int32_t i = chunk; i < end; ++i, fixed = _mm256_add_epi32(fixed, rowStep)) {
            const auto patterns = rows.Next();
#pragma GCC unroll 7
            for (std::size_t p = 0; p < patterns.size(); ++p) {
                const __m256i modules = _mm256_set1_epi64x(static_cast<int64_t>(patterns[p].modules));
                const __m256i first =
                    _mm256_add_epi32(_mm256_mullo_epi32(_mm256_shuffle_epi8(modules, pickFirst), scale), fixed);
                const __m256i second =
                    _mm256_add_epi32(_mm256_mullo_epi32(_mm256_shuffle_epi8(modules, pickSecond), scale), fixed);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), first);
                if (p + 1 < patterns.size())
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2), second);
                else
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2), _mm256_castsi256_si128(second));
                out += patterns[p].bars;
            }
        }
        if (end == matrix.shape.rows) *out++ = StopBar(matrix, f);
        sink.Commit(out);
    }
}

}  // namespace

void PlaceMicroAvx2(const TCodewordMatrix& matrix, const TRowFrame& frame, TRectSink& sink) {
    switch (matrix.shape.columns) {
        case 1: PlaceMicroRowsAvx2<1>(matrix, frame, sink); break;
        case 2: PlaceMicroRowsAvx2<2>(matrix, frame, sink); break;
        case 3: PlaceMicroRowsAvx2<3>(matrix, frame, sink); break;
        default: PlaceMicroRowsAvx2<4>(matrix, frame, sink); break;
    }
}
#endif

PlaceMicroKernel ChosenPlaceMicro() {
    static const PlaceMicroKernel chosen = ORVANE_CHOOSE_KERNEL(PlaceMicroAvx2, PlaceMicroPortable);
    return chosen;
}

}  // namespace orvane
