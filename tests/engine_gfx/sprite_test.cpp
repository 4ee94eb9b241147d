// sprite_test.cpp: sprites: stretching, alpha and blending, mirroring,
// rotation, and drawing with no texture.
#include <gtest/gtest.h>

#include "gfx_support.h"

namespace {

using namespace gfx;

using SpriteTest = RendererTest;

// Draws small textures enlarged into the engine's picture and reads pixels back to check
// stretching, blending, mirroring, turning and the choice of frame. The textures are loaded
// without linear filtering, so each source pixel becomes a block of one colour that can be sampled
// well inside its edges. spr_sDraw takes the whole texture, while spr_aDraw takes one frame,
// counted from 1, of the grid set by tex_SetFrameSize.
TEST_F(SpriteTest, WholeTextureIsStretchedAndItsFramesIgnored) {
    // Left half red, right half green; cut into two frames that spr_sDraw must not use.
    kvx_texture* tex = LoadTexture(4, 2,
                                   {Opaque(kRed), Opaque(kRed), Opaque(kGreen), Opaque(kGreen),
                                    Opaque(kRed), Opaque(kRed), Opaque(kGreen), Opaque(kGreen)});
    ASSERT_NE(tex, nullptr);
    tex_SetFrameSize(&tex, 2, 2);
    spr_sDraw(tex, 100, 100, 40, 20, 0, 255, KVX_SPR_BLEND);
    EXPECT_EQ(Pixel(101, 101), kRed);
    // Frame 1 alone is all red, so green at the right proves that the whole texture was drawn.
    EXPECT_EQ(Pixel(138, 118), kGreen);
    EXPECT_EQ(LitBox({90, 90, 150, 130}), (Box{100, 100, 139, 119}));
}

TEST_F(SpriteTest, AlphaAndBlending) {
    kvx_texture* white = LoadTexture(1, 1, {Opaque(kWhite)});
    kvx_texture* halfRed = LoadTexture(1, 1, {0x80FF0000});
    ASSERT_NE(white, nullptr);
    ASSERT_NE(halfRed, nullptr);
    struct Case {
        const char* name;
        kvx_texture* tex;
        int alpha;
        uint32_t flags;
        uint32_t expected;  // over blue
    };
    // Texture alpha and draw alpha multiply: 0x80 at alpha 128 gives 128 * 128 / 255, about 64, so
    // red is 0x40 and blue keeps 255 - 64 = 191, or 0xBF. The cases with and without KVX_SPR_BLEND
    // expect the same colour, because transparency applies with either flag value. Alpha is held
    // to 0 to 255, so 300 acts as 255 and -5 as 0.
    const Case cases[] = {
        {"opaque, full alpha", white, 255, KVX_SPR_BLEND, kWhite},
        {"opaque, half alpha", white, 128, KVX_SPR_BLEND, 0x8080FF},
        {"opaque, half alpha, no blend flag", white, 128, 0, 0x8080FF},
        {"half-transparent texture", halfRed, 255, KVX_SPR_BLEND, 0x80007F},
        {"half-transparent texture, no blend flag", halfRed, 255, 0, 0x80007F},
        {"half-transparent texture, half alpha", halfRed, 128, KVX_SPR_BLEND, 0x4000BF},
        {"alpha above 255 is full", white, 300, KVX_SPR_BLEND, kWhite},
        {"alpha 0 draws nothing", white, 0, KVX_SPR_BLEND, kBlue},
        {"negative alpha draws nothing", white, -5, KVX_SPR_BLEND, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(kBlue);
        spr_sDraw(c.tex, 10, 10, 10, 10, 0, c.alpha, c.flags);
        ExpectNear(Pixel(15, 15), c.expected);
    }
}

TEST_F(SpriteTest, MirrorFlipsLeftAndRight) {
    kvx_texture* tex = LoadTexture(2, 1, {Opaque(kRed), Opaque(kGreen)});
    ASSERT_NE(tex, nullptr);
    spr_sDraw(tex, 100, 100, 20, 10, 0, 255, KVX_SPR_BLEND);
    spr_sDraw(tex, 200, 100, 20, 10, 0, 255, KVX_SPR_BLEND | KVX_SPR_MIRROR);
    EXPECT_EQ(Pixel(105, 105), kRed);
    EXPECT_EQ(Pixel(115, 105), kGreen);
    EXPECT_EQ(Pixel(205, 105), kGreen);
    EXPECT_EQ(Pixel(215, 105), kRed);
}

TEST_F(SpriteTest, MirrorAppliesToTheChosenFrame) {
    // Frames 1 and 2, each split in a red and a green or a blue and a white half.
    kvx_texture* tex =
        LoadTexture(4, 1, {Opaque(kRed), Opaque(kGreen), Opaque(kBlue), Opaque(kWhite)});
    ASSERT_NE(tex, nullptr);
    tex_SetFrameSize(&tex, 2, 1);
    // Frame 2 is blue then white, so mirrored it is white then blue. Mirroring the whole strip
    // before cutting it would put green and red in frame 2 instead.
    spr_aDraw(tex, 100, 100, 20, 10, 0, 2, 255, KVX_SPR_MIRROR);
    EXPECT_EQ(Pixel(105, 105), kWhite);
    EXPECT_EQ(Pixel(115, 105), kBlue);
}

TEST_F(SpriteTest, RotationTurnsClockwiseAboutTheCentre) {
    // Red top-left corner, the rest green.
    kvx_texture* tex =
        LoadTexture(2, 2, {Opaque(kRed), Opaque(kGreen), Opaque(kGreen), Opaque(kGreen)});
    ASSERT_NE(tex, nullptr);
    // The square covers 200 to 239 both ways and turns about 220,220, so its quarters have their
    // centres at 210 and 230. A quarter turn clockwise moves red from top left to top right.
    // Angles outside 0 to 360 wrap round: -90 lands like 270 and 450 like 90.
    const struct {
        float angle;
        int redX, redY;  // centre of the quarter where the red corner lands
    } cases[] = {{0, 210, 210},   {90, 230, 210},  {180, 230, 230},
                 {270, 210, 230}, {-90, 210, 230}, {450, 230, 210}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Clear();
        spr_sDraw(tex, 200, 200, 40, 40, c.angle, 255, KVX_SPR_BLEND);
        int red = 0;
        for (int qx : {210, 230}) {
            for (int qy : {210, 230}) {
                uint32_t expected = qx == c.redX && qy == c.redY ? kRed : kGreen;
                EXPECT_EQ(Pixel(qx, qy), expected) << qx << "," << qy;
                red += Pixel(qx, qy) == kRed;
            }
        }
        EXPECT_EQ(red, 1);
        // Turned by quarter turns, a square covers the same pixels, so the box must not grow or
        // shift.
        EXPECT_EQ(LitBox({190, 190, 250, 250}), (Box{200, 200, 239, 239}));
    }
}

TEST_F(SpriteTest, RotationKeepsAlphaAndLeavesTheCornersClear) {
    kvx_texture* tex = LoadTexture(1, 1, {Opaque(kWhite)});
    ASSERT_NE(tex, nullptr);
    Clear(kBlue);
    // The turned square reaches about 28 pixels from its centre along each axis, and covers points
    // whose x and y distances add up to no more than that. At 201,201 they add up to 19 + 19 = 38,
    // so the blue must remain.
    spr_sDraw(tex, 200, 200, 40, 40, 45, 128, KVX_SPR_BLEND);
    ExpectNear(Pixel(220, 220), 0x8080FF, 3);
    // A square turned 45 degrees leaves its box's corners uncovered.
    EXPECT_EQ(Pixel(201, 201), kBlue);
    EXPECT_EQ(Pixel(238, 238), kBlue);
}

TEST_F(SpriteTest, RotatedFrameIsTheChosenFrame) {
    kvx_texture* tex =
        LoadTexture(4, 2,
                    {Opaque(kRed), Opaque(kGreen), Opaque(kBlue), Opaque(kWhite), Opaque(kGreen),
                     Opaque(kGreen), Opaque(kWhite), Opaque(kWhite)});
    ASSERT_NE(tex, nullptr);
    tex_SetFrameSize(&tex, 2, 2);
    // Frame 2: blue top-left corner; turned 90 degrees it is at the top right.
    spr_aDraw(tex, 200, 200, 40, 40, 90, 2, 255, KVX_SPR_BLEND);
    // The corner at 210,210 now shows what was at the bottom left of frame 2, which is white. Red
    // or green at either point would mean that frame 1 was drawn.
    EXPECT_EQ(Pixel(230, 210), kBlue);
    EXPECT_EQ(Pixel(210, 210), kWhite);
}

TEST_F(SpriteTest, NoTextureOrNoSizeDrawsNothing) {
    kvx_texture* tex = LoadTexture(1, 1, {Opaque(kWhite)});
    ASSERT_NE(tex, nullptr);
    // The null texture is tried with a good size, then a good texture with zero width and with
    // negative height, so each reason to draw nothing is tested by itself.
    spr_sDraw(nullptr, 10, 10, 50, 50, 0, 255, KVX_SPR_BLEND);
    spr_aDraw(nullptr, 10, 10, 50, 50, 30, 3, 255, KVX_SPR_BLEND | KVX_SPR_MIRROR);
    spr_sDraw(tex, 10, 10, 0, 50, 0, 255, KVX_SPR_BLEND);
    spr_sDraw(tex, 10, 10, 50, -5, 0, 255, KVX_SPR_BLEND);
    EXPECT_EQ(LitBox({0, 0, 80, 80}), kNoBox);
}

}  // namespace
