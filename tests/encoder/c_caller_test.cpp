// The public headers serve a C program on their own: the header-only memory bitmap receives a
// symbol that reads back, and clips what falls outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "c_caller.h"
#include "support/scan.h"

namespace {

struct Picture {
    uint32_t result = 0;
    std::vector<uint8_t> grey;
};

Picture Paint(int32_t left, int32_t top, int32_t width, int32_t height) {
    std::vector<COLORREF> pixels(static_cast<std::size_t>(width) * height);
    Picture picture;
    picture.result = PaintFromC(u"Hello from C", ORVANE_OPTIONS(ORVANE_ROTATE_NONE, -1, 3), left, top, pixels.data(),
                                width, height);
    for (COLORREF c : pixels) picture.grey.push_back(c == ORVANE_RGB(0, 0, 0) ? 0 : 255);
    return picture;
}

TEST(CCaller, MemoryBitmapReceivesAReadableSymbol) {
    const Picture picture = Paint(8, 8, 400, 200);
    ASSERT_EQ(ORVANE_ERROR(picture.result), ORVANE_OK);
    EXPECT_EQ(testing_support::ScanPdf417Grey(picture.grey, 400, 200), "Hello from C");
}

TEST(CCaller, MemoryBitmapClipsBarsOutsideIt) {
    // The symbol starts above and left of the bitmap and runs past its right and bottom edges;
    // the sanitizer build catches any write outside the pixels.
    const Picture picture = Paint(-20, -10, 60, 30);
    ASSERT_EQ(ORVANE_ERROR(picture.result), ORVANE_OK);
    EXPECT_TRUE(std::any_of(picture.grey.begin(), picture.grey.end(), [](uint8_t v) { return v == 0; }));
}

}  // namespace
