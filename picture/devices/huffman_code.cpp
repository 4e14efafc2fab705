// Huffman code lengths by merging the two lightest nodes (two queues, no heap), cut to a limit
// by moving codes between lengths while keeping the sum over 2^-length at exactly one.
#include "devices/huffman_code.h"

#include <algorithm>
#include <array>
#include <vector>

namespace devices {

void LimitedCodeLengths(std::span<const uint32_t> counts, int limit, std::span<uint8_t> lengths) {
    std::fill(lengths.begin(), lengths.end(), 0);
    std::vector<int> used;
    for (std::size_t s = 0; s < counts.size(); ++s)
        if (counts[s] > 0) used.push_back(static_cast<int>(s));
    if (used.size() < 2) {
        const int only = used.empty() ? 0 : used[0];
        lengths[static_cast<std::size_t>(only)] = 1;
        lengths[only == 0 ? 1 : 0] = 1;
        return;
    }
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return counts[a] < counts[b]; });
    // Huffman's merging with two queues: the leaves in order of count, and the merged nodes,
    // which are made in order of weight. Each node's parent comes after it.
    const std::size_t leaves = used.size();
    std::vector<uint64_t> weight(2 * leaves - 1);
    std::vector<std::size_t> parent(2 * leaves - 1);
    for (std::size_t i = 0; i < leaves; ++i) weight[i] = counts[static_cast<std::size_t>(used[i])];
    std::size_t nextLeaf = 0, nextNode = leaves;
    const auto take = [&](std::size_t made) {
        if (nextLeaf < leaves && (nextNode >= made || weight[nextLeaf] <= weight[nextNode])) return nextLeaf++;
        return nextNode++;
    };
    for (std::size_t made = leaves; made < 2 * leaves - 1; ++made) {
        const std::size_t a = take(made), b = take(made);
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
    }
    std::vector<int> depth(2 * leaves - 1, 0);
    for (std::size_t n = 2 * leaves - 1; n-- > 0;)
        if (n + 1 < 2 * leaves - 1) depth[n] = depth[parent[n]] + 1;
    std::vector<int> length(depth.begin(), depth.begin() + static_cast<std::ptrdiff_t>(leaves));

    // Too deep: cut the long codes to the limit, then lengthen the deepest codes that still can be
    // (the rarest first) until the code is no longer oversubscribed; then shorten the deepest
    // (the most frequent first) while there is room, so that the code is complete.
    const int64_t full = int64_t{1} << limit;
    int64_t kraft = 0;
    for (int& l : length) {
        l = std::min(l, limit);
        kraft += int64_t{1} << (limit - l);
    }
    while (kraft > full) {
        std::size_t pick = leaves;
        for (std::size_t i = 0; i < leaves; ++i)
            if (length[i] < limit && (pick == leaves || length[i] > length[pick])) pick = i;
        ++length[pick];
        kraft -= int64_t{1} << (limit - length[pick]);
    }
    while (kraft < full) {
        std::size_t pick = leaves;
        for (std::size_t i = leaves; i-- > 0;)
            if (length[i] > 1 && (int64_t{1} << (limit - length[i])) <= full - kraft &&
                (pick == leaves || length[i] > length[pick]))
                pick = i;
        kraft += int64_t{1} << (limit - length[pick]);
        --length[pick];
    }
    for (std::size_t i = 0; i < leaves; ++i)
        lengths[static_cast<std::size_t>(used[i])] = static_cast<uint8_t>(length[i]);
}

void CanonicalCodes(std::span<const uint8_t> lengths, std::span<uint16_t> codes) {
    std::array<uint16_t, kLongestCode + 2> next{};
    std::array<uint16_t, kLongestCode + 1> perLength{};
    for (const uint8_t l : lengths) ++perLength[l];
    perLength[0] = 0;
    uint16_t code = 0;
    for (int bits = 1; bits <= kLongestCode; ++bits) {
        code = static_cast<uint16_t>((code + perLength[static_cast<std::size_t>(bits - 1)]) << 1);
        next[static_cast<std::size_t>(bits)] = code;
    }
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const int l = lengths[s];
        if (l == 0) continue;
        const uint16_t c = next[static_cast<std::size_t>(l)]++;
        uint16_t reversed = 0;
        for (int i = 0; i < l; ++i) reversed = static_cast<uint16_t>(reversed << 1 | (c >> i & 1));
        codes[s] = reversed;
    }
}

}  // namespace devices
