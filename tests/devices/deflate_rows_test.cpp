#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "devices/deflate_rows.h"

namespace devices {
namespace {

// zlib's own inflater, which checks the header, every code and the Adler-32 sum.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream, std::size_t expected) {
    std::vector<uint8_t> out(expected + 1);
    z_stream z{};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    EXPECT_EQ(result, Z_STREAM_END) << (z.msg ? z.msg : "");
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the stream";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// Rows as a barcode's pictures have them: runs of white (0xFF) and black (0x00) bytes with
// mixed bytes between; each row new, a copy of the row above, or that copy with a few bytes
// changed, as `repeatShare` and `tweakShare` (in per cent) say.
std::vector<uint8_t> MakeRows(std::size_t stride, std::size_t rows, std::size_t tail, int repeatShare, int tweakShare,
                              std::mt19937& random) {
    std::vector<uint8_t> data(stride * rows + tail);
    const auto percent = [&] { return static_cast<int>(random() % 100); };
    for (std::size_t r = 0; r * stride < data.size(); ++r) {
        uint8_t* row = data.data() + r * stride;
        const std::size_t length = std::min(stride, data.size() - r * stride);
        const int pick = percent();
        if (r > 0 && pick < repeatShare + tweakShare) {
            std::copy_n(row - stride, length, row);
            if (pick >= repeatShare) row[random() % length] ^= static_cast<uint8_t>(1 + random() % 255);
            continue;
        }
        for (std::size_t i = 0; i < length;) {
            const uint8_t kinds[] = {0x00, 0xFF, static_cast<uint8_t>(random())};
            const uint8_t value = kinds[random() % 3];
            for (std::size_t run = 1 + random() % 12; run > 0 && i < length; --run) row[i++] = value;
        }
        if (r > 0 && length == stride && std::equal(row, row + length, row - stride)) row[0] ^= 1;
    }
    return data;
}

// Every effort inflates back to the same bytes, whatever the rows: none alike, all alike, runs
// longer than a match and than the window, rows too long to be copied (a match reaches 32 768
// bytes back at most), strides of one and two bytes, a short last row, and random mixtures.
TEST(DeflateRows, EveryEffortInflatesToTheSameBytes) {
    struct Case {
        std::size_t stride, rows, tail;
        int repeatShare, tweakShare;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0},       {1, 2, 0, 100, 0},     {1, 5000, 0, 100, 0},  {2, 2, 0, 100, 0},
        {2, 700, 0, 60, 20},   {3, 3, 0, 0, 0},       {7, 50, 3, 50, 25},    {137, 1, 0, 0, 0},
        {137, 300, 0, 0, 0},   {137, 300, 0, 100, 0}, {137, 400, 77, 90, 5}, {259, 200, 0, 95, 0},
        {300, 120, 0, 40, 40}, {32768, 3, 0, 100, 0}, {32769, 3, 0, 100, 0}, {40000, 2, 100, 0, 100},
        {5, 0, 0, 0, 0},
    };
    std::mt19937 random(26);
    for (const Case& c : cases) {
        const std::vector<uint8_t> data = MakeRows(c.stride, c.rows, c.tail, c.repeatShare, c.tweakShare, random);
        for (int effort = kDeflateRowsFastest; effort <= kDeflateRowsSmallest; ++effort) {
            std::vector<uint8_t> stream{0xAB};  // appended to, not replaced
            AppendZlibRows(data, c.stride, effort, stream);
            ASSERT_EQ(stream[0], 0xAB);
            stream.erase(stream.begin());
            EXPECT_EQ((stream[0] << 8 | stream[1]) % 31, 0);
            ASSERT_EQ(Inflate(stream, data.size()), data)
                << "stride " << c.stride << " rows " << c.rows << " + " << c.tail << " bytes, repeats " << c.repeatShare
                << " %, effort " << effort;
        }
    }
}

// A run of repeated rows costs about a byte per 258 bytes at every effort: a match of the
// longest length at distance = stride, with short codes for both.
TEST(DeflateRows, RepeatedRowsCostAboutAByteEach258) {
    std::mt19937 random(7);
    const std::size_t stride = 137, rows = 2000;
    const std::vector<uint8_t> data = MakeRows(stride, rows, 0, 100, 0, random);
    std::vector<uint8_t> fastest, smallest;
    AppendZlibRows(data, stride, kDeflateRowsFastest, fastest);
    AppendZlibRows(data, stride, kDeflateRowsSmallest, smallest);
    const std::size_t copies = (rows - 1) * stride / 258 + 1;
    // 6 extra bits for this distance, 1 bit each for the length and distance codes; the first row
    // and the block's header come on top.
    EXPECT_LE(fastest.size(), copies + stride + 100) << fastest.size();
    EXPECT_LE(smallest.size(), fastest.size());
    EXPECT_EQ(Inflate(smallest, data.size()), data);
}

// Bytes that do not compress at all are stored: no more than a few bytes over their size.
TEST(DeflateRows, NoiseIsStoredNotInflated) {
    std::mt19937 random(3);
    std::vector<uint8_t> data(100000);
    for (auto& b : data) b = static_cast<uint8_t>(random());
    std::vector<uint8_t> stream;
    AppendZlibRows(data, 1000, kDeflateRowsSmallest, stream);
    EXPECT_LE(stream.size(), data.size() + 2 + 4 + 5 * 2);
    EXPECT_EQ(Inflate(stream, data.size()), data);
}

TEST(DeflateRows, RepeatedRowsCountsRowsEqualToTheOneAbove) {
    const std::vector<uint8_t> data{1, 2, 1, 2, 1, 3, 1, 3, 1};
    EXPECT_EQ(RepeatedRows(data, 2), 3u);  // rows 12 12 13 13 1: the second, the fourth and the short last
    EXPECT_EQ(RepeatedRows(data, 9), 0u);
    EXPECT_EQ(RepeatedRows({}, 4), 0u);
}

}  // namespace
}  // namespace devices
