// frame_cache_test.cpp: frames kept ready (stretched, turned, mirrored,
// tinted) are told apart by every part of their look, and the picture's
// put-off clear draws what a full clear first would.
#include <gtest/gtest.h>

#include "canvas.h"
#include "draw.h"
#include "frame_cache.h"
#include "gfx_support.h"

namespace {

using namespace gfx;

using FrameCacheTest = RendererTest;

// One texture drawn again and again at one place, each time with one part of
// its look changed: a kept frame that ignored that part would show the look
// before. Frames 1 and 2 are 2 x 2: frame 1 red on the left, green on the
// right; frame 2 all blue.
TEST_F(FrameCacheTest, EachPartOfALookGetsItsOwnFrame) {
    kvx_texture* tex = LoadTexture(4, 2,
                                   {Opaque(kRed), Opaque(kGreen), Opaque(kBlue), Opaque(kBlue),
                                    Opaque(kRed), Opaque(kGreen), Opaque(kBlue), Opaque(kBlue)});
    ASSERT_NE(tex, nullptr);
    tex_SetFrameSize(&tex, 2, 2);
    struct Case {
        const char* name;
        float w, angle;
        int frame, alpha;
        uint32_t flags;
        uint32_t left, right;  // at 105, 115 (or 102, 107 for the half size), over black
    };
    const Case cases[] = {
        {"plain", 20, 0, 1, 255, 0, kRed, kGreen},
        {"half alpha", 20, 0, 1, 128, 0, 0x800000, 0x008000},
        {"full alpha again", 20, 0, 1, 255, 0, kRed, kGreen},
        {"mirrored", 20, 0, 1, 255, KVX_SPR_MIRROR, kGreen, kRed},
        {"turned half round", 20, 180, 1, 255, 0, kGreen, kRed},
        {"turned and mirrored", 20, 180, 1, 255, KVX_SPR_MIRROR, kRed, kGreen},
        {"frame 2", 20, 0, 2, 255, 0, kBlue, kBlue},
        {"frame 1, mirrored again", 20, 0, 1, 255, KVX_SPR_MIRROR, kGreen, kRed},
        {"half the size", 10, 0, 1, 255, 0, kRed, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        spr_aDraw(tex, 100, 100, c.w, c.w, c.angle, c.frame, c.alpha, c.flags);
        const int leftX = c.w < 20 ? 102 : 105, rightX = c.w < 20 ? 107 : 115;
        ExpectNear(Pixel(leftX, 105), c.left);
        ExpectNear(Pixel(rightX, 105), c.right);
    }
    // A new frame grid of one column a frame: frame 2 is the green column.
    tex_SetFrameSize(&tex, 1, 2);
    Clear();
    spr_aDraw(tex, 100, 100, 20, 20, 0, 2, 255, KVX_SPR_MIRROR);
    ExpectNear(Pixel(105, 105), kGreen);
    ExpectNear(Pixel(115, 105), kGreen);
}

// Tinted glyph pages: the same glyph in two colours and two alphas.
TEST_F(FrameCacheTest, TintAndAlphaOfRegionsAreKeptApart) {
    kvx_texture* white = LoadTexture(2, 2, std::vector<uint32_t>(4, Opaque(kWhite)));
    ASSERT_NE(white, nullptr);
    const struct {
        uint32_t colour;
        int alpha;
        uint32_t expected;
    } cases[] = {{kWhite, 255, kWhite}, {0xFFFF00, 255, 0xFFFF00}, {0xFFFF00, 128, 0x808000},
                 {kBlue, 255, kBlue},   {kWhite, 128, 0x808080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        Clear();
        kvx::DrawRegion(white, SDL_Rect{0, 0, 2, 2}, SDL_FRect{10, 10, 4, 4}, c.alpha, c.colour);
        ExpectNear(Pixel(11, 11), c.expected);
    }
}

// The same look drawn again is taken from the kept frame; another look is
// made and kept beside it; after they are forgotten they are made again.
TEST_F(FrameCacheTest, LooksAreKeptAndMadeAgainWhenForgotten) {
    kvx_texture* tex = LoadTexture(2, 1, {Opaque(kRed), Opaque(kGreen)});
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(kvx::PreparedFrameCount(), 0u);
    spr_sDraw(tex, 0, 0, 2, 1, 0, 255, 0);  // its own size and look: needs no keeping
    EXPECT_EQ(kvx::PreparedFrameCount(), 0u);
    for (int i = 0; i < 3; ++i) spr_sDraw(tex, 10.0f * i, 0, 8, 8, 30, 200, KVX_SPR_MIRROR);
    EXPECT_EQ(kvx::PreparedFrameCount(), 1u);
    spr_sDraw(tex, 40, 0, 8, 8, 30, 201, KVX_SPR_MIRROR);
    EXPECT_EQ(kvx::PreparedFrameCount(), 2u);
    kvx::ForgetPreparedFrames();
    EXPECT_EQ(kvx::PreparedFrameCount(), 0u);
    Clear();
    spr_sDraw(tex, 100, 100, 20, 10, 0, 255, KVX_SPR_MIRROR);
    EXPECT_EQ(Pixel(105, 105), kGreen);
    EXPECT_EQ(Pixel(115, 105), kRed);
    EXPECT_EQ(kvx::PreparedFrameCount(), 1u);
}

// A frame is drawn as if the picture were first cleared black, though the
// clear is put off: what an opaque draw covers first is never cleared, what
// a blended draw meets first is black beneath it, and what no draw touches is
// black at the end, whatever the frame before left there.
TEST_F(FrameCacheTest, PutOffClearDrawsWhatAFullClearWould) {
    Clear(kWhite);  // the frame before
    kvx::BeginCanvasFrame();
    prim_Rect(0, 0, 64, 64, kGreen, 255, KVX_RECT_FILL);    // whole squares, opaque
    prim_Rect(100, 100, 10, 10, kRed, 128, KVX_RECT_FILL);  // blended over what was white
    prim_Rect(203, 205, 5, 5, kBlue, 255, KVX_RECT_FILL);   // part of a square, opaque
    prim_Rect(0, 0, 8, 8, kRed, 128, KVX_RECT_FILL);        // blended over this frame's green
    kvx::EndCanvasFrame();
    ExpectNear(Pixel(4, 4), 0x807F00);
    EXPECT_EQ(Pixel(40, 40), kGreen);
    ExpectNear(Pixel(105, 105), 0x800000);
    EXPECT_EQ(Pixel(111, 105), kBlack);
    EXPECT_EQ(Pixel(205, 207), kBlue);
    EXPECT_EQ(Pixel(200, 200), kBlack);
    EXPECT_EQ(LitBox({64, 0, 1023, 99}), kNoBox);
    EXPECT_EQ(LitBox({300, 0, 1023, 767}), kNoBox);
}

}  // namespace
