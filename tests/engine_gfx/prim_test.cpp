// prim_test.cpp: rectangles, and the batch brackets keeping the drawing order.
#include <gtest/gtest.h>

#include "gfx_support.h"

namespace {

using namespace gfx;

// Draws rectangles, alone and between batch brackets, and checks single pixels and the bounds of
// what was lit. RendererTest clears the picture to black before each test, so LitBox finds just
// what that test drew.
class PrimTest : public RendererTest {};

TEST_F(PrimTest, FillCoversTheBoundsAndOutlineOnlyItsInnerEdge) {
    prim_Rect(50, 50, 10, 8, kRed, 255, KVX_RECT_FILL);
    prim_Rect(150, 50, 10, 8, kRed, 255, KVX_RECT_OUTLINE);
    EXPECT_EQ(LitBox({40, 40, 70, 70}), (Box{50, 50, 59, 57}));
    EXPECT_EQ(LitBox({140, 40, 170, 70}), (Box{150, 50, 159, 57}));
    EXPECT_EQ(Pixel(55, 54), kRed);
    // The outline: one pixel wide on every side, the inside untouched.
    for (auto [x, y] : {std::pair{150, 50},
                        {159, 50},
                        {150, 57},
                        {159, 57},
                        {155, 50},
                        {155, 57},
                        {150, 54},
                        {159, 54}}) {
        EXPECT_EQ(Pixel(x, y), kRed) << x << "," << y;
    }
    EXPECT_EQ(LitBox({151, 51, 158, 56}), kNoBox);
}

TEST_F(PrimTest, ColourAndAlphaBlend) {
    Clear(kBlue);
    prim_Rect(10, 10, 20, 20, 0xFFFF00, 128, KVX_RECT_FILL);
    uint32_t mixed = Pixel(20, 20);
    // 128 of 255 yellow over blue gives 255 * 128 / 255 = 128 in red and green, and leaves 255 *
    // 127 / 255 = 127 of the blue.
    EXPECT_NEAR(Red(mixed), 128, 2);
    EXPECT_NEAR(Green(mixed), 128, 2);
    EXPECT_NEAR(Blue(mixed), 127, 2);
    prim_Rect(40, 40, 20, 20, 0x123456, 255, KVX_RECT_FILL);
    EXPECT_EQ(Pixel(50, 50), 0x123456u);
    prim_Rect(70, 70, 20, 20, kWhite, 0, KVX_RECT_FILL);
    EXPECT_EQ(Pixel(80, 80), kBlue);
}

TEST_F(PrimTest, HalfTransparentOutlineIsNotDarkerAtItsCorners) {
    prim_Rect(100, 100, 10, 10, kWhite, 128, KVX_RECT_OUTLINE);
    // Each corner belongs to two sides. Were it blended twice, white at 128 over black would give
    // 128 and then about 192, so the corners must equal the middle of an edge.
    uint32_t edge = Pixel(105, 100);
    EXPECT_NEAR(Red(edge), 128, 2);
    for (auto [x, y] : {std::pair{100, 100}, {109, 100}, {100, 109}, {109, 109}}) {
        EXPECT_EQ(Pixel(x, y), edge) << x << "," << y;
    }
}

TEST_F(PrimTest, BatchesKeepTheCallOrder) {
    kvx_texture* green = LoadTexture(1, 1, {Opaque(kGreen)});
    ASSERT_NE(green, nullptr);
    batch2d_Begin();
    prim_Rect(10, 10, 40, 40, kRed, 255, KVX_RECT_FILL);
    spr_sDraw(green, 20, 20, 40, 40, 0, 255, KVX_SPR_BLEND);
    batch2d_End();
    prim_Rect(30, 30, 40, 40, kBlue, 255, KVX_RECT_FILL);
    batch2d_Begin();
    spr_sDraw(green, 60, 60, 20, 20, 0, 255, KVX_SPR_BLEND);
    batch2d_End();
    batch2d_End();  // unmatched: harmless
    // Each point lies where a later shape overlaps an earlier one, except the first, which is red
    // alone. At 45,45 red, green and blue all meet and the last drawn, blue, must win, although it
    // was drawn outside a batch.
    EXPECT_EQ(Pixel(15, 15), kRed);
    EXPECT_EQ(Pixel(25, 25), kGreen);
    EXPECT_EQ(Pixel(45, 45), kBlue);
    EXPECT_EQ(Pixel(65, 65), kGreen);
}

}  // namespace
