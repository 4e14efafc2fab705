// A zlib stream (deflate with dynamic Huffman codes) for pictures whose rows repeat: a row that
// repeats the row above is coded as copies of it, 258 bytes at a time, without a search; only the
// other rows go through the match finder. A barcode's picture repeats each symbol row dozens of
// times, so most of its bytes cost a few bits per 258.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace devices {

// The effort spent on the rows that do not repeat the row above: 1 is the fastest (a short
// search, the first match taken); up to 7 the searches grow and each match is weighed against a
// longer one at the next byte; 8 and 9 choose among all the matches found the parse that takes
// the fewest bits. Rows that repeat the row above are copied alike at every effort.
inline constexpr int kDeflateRowsFastest = 1;
inline constexpr int kDeflateRowsSmallest = 9;

// Appends to `out` a zlib stream (RFC 1950 header, RFC 1951 deflate data, Adler-32) that inflates
// to `data`, taken as rows of `stride` bytes each (the last one may be shorter). `effort` is
// clamped to 1 to 9. Any stride works; a row cannot be copied from one more than 32 768 bytes
// above, so rows that long are searched like any other.
void AppendZlibRows(std::span<const uint8_t> data, std::size_t stride, int effort, std::vector<uint8_t>& out);

// How many rows of `data` (in rows of `stride` bytes) repeat the row above exactly.
std::size_t RepeatedRows(std::span<const uint8_t> data, std::size_t stride);

}  // namespace devices
