// The divider kernels of the error correction and the choice between them.
//
// The cells are the negated registers of the textbook divider, kept unreduced: after any number
// of steps cell j is a sum of at most j + 1 products t * a. Shifting the register moves its
// window one slot down the buffer, so a step is one multiply-add over k cells. The top cell,
// which gives the next feedback value, is also computed on the side in a register, so that the
// chain from one feedback value to the next does not wait for the vector stores.
#include "rs_kernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#if ORVANE_HAVE_AVX2_KERNEL
#include <immintrin.h>
#endif

namespace orvane {

namespace {

constexpr uint32_t kPrime = 929;

// The feedback value of one step: the data value less the top cell, modulo 929. The sum of the
// two reduced terms lies in 1 to 2 * 929 - 1, so one conditional subtraction finishes it; that
// keeps a division off the chain from one feedback value to the next.
inline uint32_t Feedback(int32_t data, uint32_t top) {
    const uint32_t sum = static_cast<uint32_t>(data) % kPrime + kPrime - top % kPrime;
    return sum >= kPrime ? sum - kPrime : sum;
}

// The row kernels' bounds: a block takes at most 32 data values and a level has at most 512
// cells.
constexpr std::size_t kMaxBlock = 32;
constexpr std::size_t kMaxCells = 512;

// The data values of a row kernel, last first, reduced modulo 929 and followed by zeros up to a
// whole number of blocks. Zeros ahead of the data leave the remainder as it is, so every block
// is full: block i (counted from the end of the data) holds, at q, the coefficient of x^q of
// its part of the data polynomial.
struct ReversedData {
    alignas(32) std::array<uint16_t, kRowsMaxData + kMaxBlock> values;
    std::size_t blocks;

    // The zeros after n values; the values themselves are Reduce's (or a kernel's) to write.
    ReversedData(std::size_t n, std::size_t block) : blocks((n + block - 1) / block) {
        for (std::size_t i = n; i < blocks * block; ++i) values[i] = 0;
    }

    void Reduce(const int32_t* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            values[i] = static_cast<uint16_t>(static_cast<uint32_t>(data[n - 1 - i]) % kPrime);
    }
};

// Two sets of cells, the current one (all 0 at first) and the next, each after `kMaxBlock`
// zeros: the shifted cells r_lo * x^b read below cell 0 as zeros. Only what is read before it
// is written gets cleared, which for small symbols is most of the work.
struct CellPair {
    alignas(32) std::array<uint32_t, kMaxBlock + kMaxCells> first;
    alignas(32) std::array<uint32_t, kMaxBlock + kMaxCells> second;
    uint32_t* cells = first.data() + kMaxBlock;
    uint32_t* next = second.data() + kMaxBlock;

    // Clears the b cells below each set and the k cells of the first, eight at a time (k and b
    // are even, and the arrays have room to round up): a fill of unknown length becomes a
    // string instruction whose start-up costs more than a small symbol's whole division.
    CellPair(int k, int b) {
        const auto clear = [](uint32_t* from, int count) {
            for (int i = 0; i < count; i += 8)
                for (int l = 0; l < 8; ++l) from[i + l] = 0;
        };
        clear(cells - b, b + k);
        clear(next - b, b);
    }
};

void WriteCodewords(const uint32_t* cells, int k, int32_t* out) {
    // The cells are the negated registers, so they are the codewords as they stand.
    for (int s = 0; s < k; ++s) out[s] = static_cast<int32_t>(cells[k - 1 - s]);
}

}  // namespace

void DividePortable(const int32_t* data, std::size_t n, const uint16_t* a, int k, uint32_t* cells) {
    uint32_t* window = cells + n;
    uint32_t top = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t t = Feedback(data[i], top);
        --window;  // cell j takes the old cell j - 1; the new cell 0 starts at 0
        top = window[k - 1] + t * a[k - 1];
        // Fixed blocks of eight let the compiler use vector registers; the cells past the last
        // whole block (MicroPDF417 counts such as 7 or 21) follow one at a time.
        int j = 0;
        for (; j + 8 <= k; j += 8)
            for (int l = 0; l < 8; ++l) window[j + l] += t * a[j + l];
        for (; j < k; ++j) window[j] += t * a[j];
    }
}

#if ORVANE_HAVE_AVX2_KERNEL
// Two data codewords per pass: after steps i and i + 1, cell j is the old cell j - 2 plus
// t_i * a[j - 1] + t_(i+1) * a[j]. With a[j - 1] and a[j] in the low and high halves of a 32-bit
// lane and t_i and t_(i+1) likewise, one signed 16-bit multiply-add per lane gives exactly that
// sum (every value is below 2^15), so each pass loads and stores the cells once for two steps.
__attribute__((target("avx2"))) void DivideAvx2(const int32_t* data, std::size_t n, const uint16_t* a, int k,
                                                uint32_t* cells) {
    if (k % 8 != 0) {
        DividePortable(data, n, a, k, cells);
        return;
    }
    uint32_t pairs[512];
    pairs[0] = static_cast<uint32_t>(a[0]) << 16;
    for (int j = 1; j < k; ++j) pairs[j] = a[j - 1] | static_cast<uint32_t>(a[j]) << 16;

    uint32_t* window = cells + n;
    uint32_t top = 0;
    std::size_t i = 0;
    for (; i + 1 < n; i += 2) {
        const uint32_t t0 = Feedback(data[i], top);
        const uint32_t t1 = Feedback(data[i + 1], window[k - 2] + t0 * a[k - 1]);
        window -= 2;
        top = window[k - 1] + t0 * a[k - 2] + t1 * a[k - 1];
        const __m256i factors = _mm256_set1_epi32(static_cast<int32_t>(t0 | t1 << 16));
        for (int j = 0; j < k; j += 8) {
            __m256i* cell = reinterpret_cast<__m256i*>(window + j);
            const __m256i coefficients = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + j));
            _mm256_storeu_si256(cell,
                                _mm256_add_epi32(_mm256_loadu_si256(cell), _mm256_madd_epi16(coefficients, factors)));
        }
    }
    if (i < n) {  // an odd last step: the same with t_(i+1) = 0 and the window moved by one
        const uint32_t t = Feedback(data[i], top);
        --window;
        const __m256i factor = _mm256_set1_epi32(static_cast<int32_t>(t));
        for (int j = 0; j < k; j += 8) {
            __m256i* cell = reinterpret_cast<__m256i*>(window + j);
            const __m256i coefficients =
                _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + j)));
            _mm256_storeu_si256(cell,
                                _mm256_add_epi32(_mm256_loadu_si256(cell), _mm256_madd_epi16(coefficients, factor)));
        }
    }
}
#endif

void RowsPortable(const int32_t* data, std::size_t n, const PositionRows& rows, int32_t* out) {
    const int k = rows.k;
    const int b = rows.block;
    if (n + static_cast<std::size_t>(k) > kRowsMaxValues) return;
    if (n <= static_cast<std::size_t>(b)) {
        // One block from cells that are all 0: the factors are the data themselves, and the
        // codewords the sum of the data's rows.
        ReversedData reversed(n, 2);
        reversed.Reduce(data, n);
        std::array<uint32_t, kMaxCells> sums;
        std::fill_n(sums.begin(), k, 0u);
        for (std::size_t q = 0; q < n; ++q) {
            const uint16_t* row = rows.values + (q / 2 * static_cast<std::size_t>(k)) * 2 + q % 2;
            const uint32_t factor = reversed.values[q];
            for (int j = 0; j < k; ++j) sums[static_cast<std::size_t>(j)] += factor * row[2 * j];
        }
        for (int j = 0; j < k; ++j) sums[static_cast<std::size_t>(j)] %= kPrime;
        WriteCodewords(sums.data(), k, out);
        return;
    }
    ReversedData reversed(n, static_cast<std::size_t>(b));
    reversed.Reduce(data, n);
    CellPair cells(k, b);
    std::array<uint32_t, kMaxBlock> t;
    std::array<uint32_t, kMaxCells> sums;
    for (std::size_t block = reversed.blocks; block-- > 0;) {
        const uint16_t* d = reversed.values.data() + block * static_cast<std::size_t>(b);
        for (int q = 0; q < b; ++q) {  // (r_hi + B)_q, negated as the cells are
            const uint32_t v = d[q] + kPrime - cells.cells[k - b + q];
            t[static_cast<std::size_t>(q)] = v >= kPrime ? v - kPrime : v;
        }
        for (int j = 0; j < k; ++j) sums[static_cast<std::size_t>(j)] = cells.cells[j - b];
        for (int q = 0; q < b; ++q) {
            const uint16_t* row =
                rows.values + (static_cast<std::size_t>(q / 2) * static_cast<std::size_t>(k)) * 2 + q % 2;
            const uint32_t factor = t[static_cast<std::size_t>(q)];
            for (int j = 0; j < k; ++j) sums[static_cast<std::size_t>(j)] += factor * row[2 * j];
        }
        for (int j = 0; j < k; ++j) cells.next[j] = sums[static_cast<std::size_t>(j)] % kPrime;
        std::swap(cells.cells, cells.next);
    }
    WriteCodewords(cells.cells, k, out);
}

#if ORVANE_HAVE_AVX2_KERNEL
namespace {

// x modulo 929 in each lane, for 0 <= x < 2^31: the quotient from single precision is off by at
// most one either way, which the two corrections take back.
__attribute__((target("avx2"))) inline __m256i Reduce(__m256i x) {
    const __m256i prime = _mm256_set1_epi32(kPrime);
    const __m256i quotient = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(x), _mm256_set1_ps(1.0f / kPrime)));
    __m256i r = _mm256_sub_epi32(x, _mm256_mullo_epi32(quotient, prime));
    r = _mm256_add_epi32(r, _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), r), prime));
    return _mm256_sub_epi32(r, _mm256_andnot_si256(_mm256_cmpgt_epi32(prime, r), prime));
}

// Writes the n data values, last first, as 16-bit values when all are below 929 (as codewords
// are), eight at a time; false, and nothing useful written, when one is not.
__attribute__((target("avx2"))) bool ReverseSmallAvx2(const int32_t* data, std::size_t n, uint16_t* values) {
    __m256i largest = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        largest = _mm256_max_epu32(largest, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i)));
    // All lanes below 929 when the largest stays itself under the minimum with 928.
    const __m256i highest = _mm256_set1_epi32(kPrime - 1);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_min_epu32(largest, highest), largest)) != -1) return false;
    for (; i < n; ++i)
        if (static_cast<uint32_t>(data[i]) >= kPrime) return false;
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    std::size_t o = 0;
    for (; o + 8 <= n; o += 8) {
        const __m256i v = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + n - 8 - o)), reverse);
        // packus works per 128-bit half: the two halves' low quarters hold the eight values.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + o), _mm256_castsi256_si128(packed));
    }
    for (; o < n; ++o) values[o] = static_cast<uint16_t>(data[n - 1 - o]);
    return true;
}

// WriteCodewords for k a multiple of 8, eight at a time.
__attribute__((target("avx2"))) void WriteCodewordsAvx2(const uint32_t* cells, int k, int32_t* out) {
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    for (int s = 0; s < k; s += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + s),
                            _mm256_permutevar8x32_epi32(
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + k - 8 - s)), reverse));
}

// Cells j to j + 8 * N - 1 of the next set: the shifted cells plus the block's rows times the
// factors, reduced. Factor pair p (t_2p | t_2p+1 << 16) meets rows 2p and 2p + 1 in one 16-bit
// multiply-add per lane; no sum comes near 2^31 (at most 16 pairs of products below 929 * 929).
template <int N>
__attribute__((target("avx2"))) inline void RowsChunk(const uint32_t* cells, uint32_t* next, int j, int k, int b,
                                                      const uint32_t* factors, const uint32_t* pairs) {
    __m256i sum[N];
#pragma GCC unroll 4
    for (int c = 0; c < N; ++c) sum[c] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + j - b + 8 * c));
    const uint32_t* row = pairs + j;
    for (int p = 0; p < b / 2; ++p, row += k) {
        const __m256i factor = _mm256_set1_epi32(static_cast<int32_t>(factors[p]));
#pragma GCC unroll 4
        for (int c = 0; c < N; ++c)
            sum[c] = _mm256_add_epi32(
                sum[c], _mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 8 * c)), factor));
    }
#pragma GCC unroll 4
    for (int c = 0; c < N; ++c) _mm256_storeu_si256(reinterpret_cast<__m256i*>(next + j + 8 * c), Reduce(sum[c]));
}

}  // namespace

__attribute__((target("avx2"))) void RowsAvx2(const int32_t* data, std::size_t n, const PositionRows& rows,
                                              int32_t* out) {
    const int k = rows.k;
    const int b = rows.block;
    if (n + static_cast<std::size_t>(k) > kRowsMaxValues) return;
    if (k % 8 != 0) {
        RowsPortable(data, n, rows, out);
        return;
    }
    const auto* pairs = reinterpret_cast<const uint32_t*>(rows.values);
    if (n <= static_cast<std::size_t>(b)) {
        // One block from cells that are all 0: the factors are the data themselves, taken as
        // pairs as they lie, and the codewords the sum of the data's rows (below 2^31: at most
        // 464 pairs of products below 929 * 929 per lane).
        ReversedData reversed(n, 8);
        if (!ReverseSmallAvx2(data, n, reversed.values.data())) reversed.Reduce(data, n);
        alignas(32) std::array<uint32_t, kMaxCells> sums;
        // Only the pairs that hold data: the padding past them is 0, and a whole padded block could
        // reach past the level's last row.
        const std::size_t pairCount = (n + 1) / 2;
        for (int j = 0; j < k; j += 8) {
            __m256i sum = _mm256_setzero_si256();
            const uint32_t* row = pairs + j;
            for (std::size_t q = 0; q < pairCount; ++q, row += k) {
                uint32_t factor = 0;
                std::memcpy(&factor, reversed.values.data() + 2 * q, sizeof factor);
                sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)),
                                                              _mm256_set1_epi32(static_cast<int32_t>(factor))));
            }
            _mm256_store_si256(reinterpret_cast<__m256i*>(sums.data() + j), Reduce(sum));
        }
        WriteCodewordsAvx2(sums.data(), k, out);
        return;
    }
    ReversedData reversed(n, static_cast<std::size_t>(b));
    if (!ReverseSmallAvx2(data, n, reversed.values.data())) reversed.Reduce(data, n);
    CellPair cells(k, b);
    // The factors of a block as 16-bit values, read back as pairs in 32-bit lanes.
    alignas(32) std::array<uint16_t, kMaxBlock> t;
    std::array<uint32_t, kMaxBlock / 2> factors;
    const __m256i prime = _mm256_set1_epi32(kPrime);
    for (std::size_t block = reversed.blocks; block-- > 0;) {
        const uint16_t* d = reversed.values.data() + block * static_cast<std::size_t>(b);
        const uint32_t* top = cells.cells + k - b;
        int q = 0;
        for (; q + 8 <= b; q += 8) {
            const __m256i data8 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + q)));
            __m256i v = _mm256_sub_epi32(data8, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + q)));
            v = _mm256_add_epi32(v, _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), v), prime));
            // packus works per 128-bit half: the halves' low quarters hold the eight values.
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
            _mm_store_si128(reinterpret_cast<__m128i*>(t.data() + q), _mm256_castsi256_si128(packed));
        }
        for (; q < b; ++q) {
            const uint32_t v = d[q] + kPrime - top[q];
            t[static_cast<std::size_t>(q)] = static_cast<uint16_t>(v >= kPrime ? v - kPrime : v);
        }
        // Pair p is t_2p | t_2p+1 << 16: the two 16-bit values as one little-endian word.
        static_assert(std::endian::native == std::endian::little);
        std::memcpy(factors.data(), t.data(), static_cast<std::size_t>(b) * sizeof(uint16_t));
        int j = 0;
        for (; j + 32 <= k; j += 32) RowsChunk<4>(cells.cells, cells.next, j, k, b, factors.data(), pairs);
        for (; j < k; j += 8) RowsChunk<1>(cells.cells, cells.next, j, k, b, factors.data(), pairs);
        std::swap(cells.cells, cells.next);
    }
    WriteCodewordsAvx2(cells.cells, k, out);
}
#endif

RowsKernel ChosenRows() {
    static const RowsKernel chosen = ORVANE_CHOOSE_KERNEL(RowsAvx2, RowsPortable);
    return chosen;
}

DivideKernel ChosenDivide() {
    static const DivideKernel chosen = ORVANE_CHOOSE_KERNEL(DivideAvx2, DividePortable);
    return chosen;
}

}  // namespace orvane
