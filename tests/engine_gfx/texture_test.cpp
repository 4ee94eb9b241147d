// texture_test.cpp: loading textures: decoding, the colour key, refused files,
// frames, and textures loaded before there is a renderer.
#include "texture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gfx_support.h"
#include "present.h"
#include "tests/support/png_io.h"

namespace {

using namespace gfx;

class TextureTest : public RendererTest {};

TEST_F(TextureTest, DecodedPixelsAreDrawnOneToOne) {
    const std::vector<uint32_t> pixels = {Opaque(kRed),   Opaque(kGreen),   Opaque(kBlue),
                                          Opaque(kWhite), Opaque(0x123456), Opaque(0x808080)};
    kvx_texture* tex = LoadTexture(3, 2, pixels);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(kvx::TextureWidth(tex), 3);
    EXPECT_EQ(kvx::TextureHeight(tex), 2);
    spr_sDraw(tex, 10, 20, 3, 2, 0, 255, KVX_SPR_BLEND);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Pixel(10 + i % 3, 20 + i / 3), pixels[i] & 0xFFFFFF) << "pixel " << i;
    }
    EXPECT_EQ(Pixel(13, 20), kBackground);
    EXPECT_EQ(Pixel(10, 22), kBackground);
}

TEST_F(TextureTest, ColourKeyMakesItsColourTransparentWhenAsked) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t key;
        uint32_t left, right;  // what shows where the texture's magenta and green pixels lie
    };
    const Case cases[] = {
        {"the game's flags", kGameFlags, kMagenta, kBlue, kGreen},
        {"key flag alone", KVX_TEX_COLOR_KEY, kMagenta, kBlue, kGreen},
        {"no key flag", KVX_TEX_LINEAR | KVX_TEX_CLAMP, kMagenta, kMagenta, kGreen},
        {"another key colour", KVX_TEX_COLOR_KEY, kGreen, kMagenta, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(kBlue);
        kvx_texture* tex = LoadTexture(2, 1, {Opaque(kMagenta), Opaque(kGreen)}, c.flags, c.key);
        ASSERT_NE(tex, nullptr);
        // Drawn without the blend flag, at its own size so that linear filtering
        // mixes nothing: keyed pixels stay transparent all the same.
        spr_sDraw(tex, 100, 100, 2, 1, 0, 255, 0);
        EXPECT_EQ(Pixel(100, 100), c.left);
        EXPECT_EQ(Pixel(101, 100), c.right);
    }
}

// A PNG file claiming w x h pixels whose image data holds no rows at all.
std::vector<uint8_t> PngHeaderOnly(uint32_t w, uint32_t h) { return testio::PngClaimingSize(w, h, {}); }

TEST_F(TextureTest, FilesThatDoNotDecodeGiveNoTextureAndALogLine) {
    std::vector<uint8_t> good = EncodePng(4, 4, std::vector<uint32_t>(16, Opaque(kRed)));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* ext;
        const char* logged;  // part of the log line
    };
    const Case cases[] = {
        {"no bytes", {}, "png", "empty"},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, "png", "PNG header"},
        {"cut before its pixels", std::vector<uint8_t>(good.begin(), good.begin() + 40), "png",
         "PNG header"},
        {"cut inside its pixels", std::vector<uint8_t>(good.begin(), good.end() - 20), "png",
         "damaged"},
        {"another image type", good, "bmp", "bmp"},
        {"header claiming 60000 x 60000", PngHeaderOnly(60000, 60000), "png", "60000 x 60000"},
        {"header claiming 8193 x 1", PngHeaderOnly(8193, 1), "png", "more than 8192"},
        {"real image of 8193 x 2",
         EncodePng(8193, 2, std::vector<uint32_t>(8193 * 2, Opaque(kRed))), "png", "8193 x 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.bytes;
        kvx_memory mem = MemoryOf(bytes);
        testing::internal::CaptureStderr();
        kvx_texture* tex = tex_LoadFromMemory(&mem, c.ext, kMagenta, kGameFlags);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(tex, nullptr);
        EXPECT_NE(log.find("texture not loaded"), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(tex_LoadFromMemory(nullptr, "png", kMagenta, kGameFlags), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("texture not loaded"), std::string::npos);
}

TEST_F(TextureTest, SidesUpTo8192AreAccepted) {
    kvx_texture* tex = LoadTexture(8192, 2, std::vector<uint32_t>(8192 * 2, Opaque(kGreen)));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(kvx::TextureWidth(tex), 8192);
    // The whole picture squeezed into 64 x 2 pixels: still all green.
    spr_sDraw(tex, 0, 0, 64, 2, 0, 255, 0);
    EXPECT_EQ(Pixel(63, 1), kGreen);
}

TEST(TextureDecode, DecoderWorksOnItsOwn) {
    std::vector<uint8_t> png = EncodePng(2, 1, {Opaque(kMagenta), 0x80112233});
    kvx::Image image;
    std::string reason;
    ASSERT_TRUE(kvx::DecodePng(png.data(), png.size(), image, reason)) << reason;
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.pixels.data());
    const uint8_t expected[8] = {0xFF, 0x00, 0xFF, 0xFF, 0x33, 0x22, 0x11, 0x80};  // B G R A
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
    kvx::ApplyColorKey(image, kMagenta);
    EXPECT_EQ(image.pixels[0], 0u);

    std::vector<uint8_t> broken(png.begin(), png.end() - 20);
    EXPECT_FALSE(kvx::DecodePng(broken.data(), broken.size(), image, reason));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_FALSE(reason.empty());
}

// Textures are drawn into the engine's own picture: no window or renderer
// is needed until the picture is shown.
TEST_F(TextureTest, TextureLoadedAndDrawnWithoutARenderer) {
    kvx::UseRenderer(nullptr);
    kvx_texture* tex = LoadTexture(1, 1, {Opaque(kRed)});
    ASSERT_NE(tex, nullptr);
    spr_sDraw(tex, 30, 30, 8, 8, 0, 255, 0);
    kvx::PresentPicture();  // nowhere to show it: nothing happens
    EXPECT_EQ(Pixel(34, 34), kRed);
    kvx::UseRenderer(renderer_);
}

// The picture is shown through whichever renderer is current, each getting
// its own texture for it.
TEST_F(TextureTest, PictureIsShownThroughTheCurrentRenderer) {
    kvx_texture* tex = LoadTexture(1, 1, {Opaque(kGreen)});
    ASSERT_NE(tex, nullptr);
    spr_sDraw(tex, 0, 0, 4, 4, 0, 255, 0);
    kvx::PresentPicture();
    SDL_RenderFlush(renderer_);
    EXPECT_EQ(static_cast<const uint32_t*>(surface_->pixels)[1 * 1024 + 1] & 0xFFFFFF, kGreen);

    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* otherRenderer = SDL_CreateSoftwareRenderer(other);
    ASSERT_NE(otherRenderer, nullptr);
    kvx::UseRenderer(otherRenderer);
    spr_sDraw(tex, 10, 10, 4, 4, 0, 255, 0);
    kvx::PresentPicture();
    SDL_RenderFlush(otherRenderer);
    for (const int at : {1, 11}) {
        const uint32_t shown = static_cast<const uint32_t*>(other->pixels)[at * 1024 + at];
        EXPECT_EQ(shown & 0xFFFFFF, kGreen) << at;
    }
    kvx::ReleaseDeviceTextures();
    SDL_DestroyRenderer(otherRenderer);
    SDL_FreeSurface(other);
    kvx::UseRenderer(renderer_);
}

// A 6 x 4 picture cut into 2 x 2 frames: 3 columns, 2 rows, each frame one colour.
constexpr uint32_t kFrameColours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

std::vector<uint32_t> FramePicture() {
    std::vector<uint32_t> pixels(6 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            pixels[y * 6 + x] = Opaque(kFrameColours[(y / 2) * 3 + x / 2]);
    }
    return pixels;
}

TEST_F(TextureTest, FrameNumbersCountFromOneAndWrapRound) {
    // Clamped textures draw from one SDL texture per frame, the others from a
    // part of the whole: both must pick the same frame.
    for (uint32_t flags : {kGameFlags, 0u}) {
        SCOPED_TRACE(flags);
        kvx_texture* tex = LoadTexture(6, 4, FramePicture(), flags, 0x010203);
        ASSERT_NE(tex, nullptr);
        tex_SetFrameSize(&tex, 2, 2);
        ASSERT_EQ(kvx::TextureFrameCount(tex), 6);
        const struct {
            int frame;
            int shown;
        } cases[] = {{0, 1}, {1, 1}, {2, 2},  {3, 3},  {4, 4},
                     {6, 6}, {7, 1}, {10, 4}, {12, 6}, {-3, 1}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.frame);
            Clear();
            spr_aDraw(tex, 20, 20, 8, 8, 0, c.frame, 255, KVX_SPR_BLEND);
            EXPECT_EQ(Pixel(21, 21), kFrameColours[c.shown - 1]);
            EXPECT_EQ(Pixel(27, 27), kFrameColours[c.shown - 1]);
        }
    }
}

TEST_F(TextureTest, FrameCountFollowsTheFrameSize) {
    kvx_texture* tex = LoadTexture(6, 4, FramePicture());
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(kvx::TextureFrameCount(tex), 1) << "no frame size: one frame";
    const struct {
        int w, h, count;
    } cases[] = {{2, 2, 6}, {3, 4, 2}, {6, 4, 1}, {4, 3, 1}, {1, 1, 24}, {7, 2, 1}, {0, 2, 1}};
    for (const auto& c : cases) {
        tex_SetFrameSize(&tex, c.w, c.h);
        EXPECT_EQ(kvx::TextureFrameCount(tex), c.count) << c.w << " x " << c.h;
    }
    EXPECT_EQ(kvx::TextureFrameCount(nullptr), 0);
    tex_SetFrameSize(nullptr, 2, 2);
    kvx_texture* none = nullptr;
    tex_SetFrameSize(&none, 2, 2);
}

TEST_F(TextureTest, WholeTextureIsDrawnWhenTheFrameSizeIsCleared) {
    kvx_texture* tex = LoadTexture(6, 4, FramePicture(), kSharpFlags, 0x010203);
    ASSERT_NE(tex, nullptr);
    tex_SetFrameSize(&tex, 2, 2);
    spr_aDraw(tex, 0, 0, 60, 40, 0, 2, 255, 0);
    EXPECT_EQ(Pixel(5, 5), kFrameColours[1]);
    tex_SetFrameSize(&tex, 0, 0);
    spr_aDraw(tex, 0, 0, 60, 40, 0, 2, 255, 0);
    EXPECT_EQ(Pixel(5, 5), kFrameColours[0]);
    EXPECT_EQ(Pixel(55, 35), kFrameColours[5]);
}

TEST_F(TextureTest, ScaledFramesDoNotBleedIntoTheirNeighbours) {
    // Red and blue frames side by side, stretched twenty times with linear
    // filtering. (The software renderer keeps to the frame by itself; the
    // engine's separate frame textures hold this on renderers that would not.)
    std::vector<uint32_t> pixels(4 * 2);
    for (int i = 0; i < 8; ++i)
        pixels[i] = Opaque(i % 4 < 2 ? kRed : kBlue);
    kvx_texture* tex = LoadTexture(4, 2, pixels, kGameFlags);
    ASSERT_NE(tex, nullptr);
    tex_SetFrameSize(&tex, 2, 2);
    spr_aDraw(tex, 100, 100, 40, 40, 0, 1, 255, KVX_SPR_BLEND);
    spr_aDraw(tex, 200, 100, 40, 40, 0, 2, 255, KVX_SPR_BLEND);
    for (int d = 0; d < 40; ++d) {
        EXPECT_EQ(Pixel(139, 100 + d), kRed) << d;
        EXPECT_EQ(Pixel(200, 100 + d), kBlue) << d;
    }
}

}  // namespace
