// gfx_support.cpp: the renderer fixture, PNG and font files made in memory.
#include "gfx_support.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "canvas.h"
#include "frame_cache.h"
#include "present.h"
#include "texture.h"
#include "tests/support/png_io.h"

namespace gfx {

// Makes the inputs of the graphics tests and reads back their results. Pixels go through EncodePng
// into a PNG, which LoadTexture hands to the engine as a memory file and TestFont places in a
// FontParts for Build to write out. RendererTest gives the engine a software renderer and a fresh
// picture, and Pixel and LitBox read that picture directly, so nothing has to be presented before
// a check.
std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> rgba;
    for (uint32_t p : argb) {
        // The PNG encoder takes bytes in the order R, G, B, A, whatever the machine's byte order:
        // 0x80FF0000 becomes FF 00 00 80.
        rgba.insert(rgba.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                 static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
    }
    std::vector<uint8_t> png = testio::EncodePng(w, h, rgba);
    // EXPECT rather than ASSERT, since gtest's fatal checks return without a value and cannot
    // stand in a function that returns one.
    EXPECT_FALSE(png.empty()) << "cannot encode a " << w << " x " << h << " PNG";
    return png;
}

kvx_memory MemoryOf(std::vector<uint8_t>& bytes) {
    return kvx_memory{bytes.data(), static_cast<uint32_t>(bytes.size()), 0};
}

kvx_texture* LoadTexture(int w, int h, const std::vector<uint32_t>& argb, uint32_t flags,
                         uint32_t key) {
    std::vector<uint8_t> png = EncodePng(w, h, argb);
    kvx_memory mem = MemoryOf(png);
    return tex_LoadFromMemory(&mem, "png", key, flags);
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.x0 << "," << box.y0 << ")-(" << box.x1 << "," << box.y1 << ")";
}

// A failed ASSERT here skips the test body but TearDown still runs, which is why it checks both
// pointers for null. The clear comes after the resize so that it fills the picture at its final
// size.
void RendererTest::SetUp() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    kvx::UseRenderer(renderer_);
    kvx::ResizeCanvas(1024, 768);
    kvx::ForgetPreparedFrames();
    Clear();
}

// The order matters: device textures go while their renderer still exists, the engine drops its
// pointer before the renderer is destroyed, and the surface goes last because the renderer draws
// into it.
void RendererTest::TearDown() {
    kvx::ReleaseDeviceTextures();
    kvx::UseRenderer(nullptr);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void RendererTest::Clear(uint32_t rgb) { kvx::ClearCanvas(rgb); }

uint32_t RendererTest::Pixel(int x, int y) {
    const kvx::Canvas& canvas = kvx::TheCanvas();
    return canvas.pixels[static_cast<size_t>(y) * canvas.stride + x] & 0xFFFFFF;
}

Box RendererTest::LitBox(Box area, uint32_t background) {
    Box box = kNoBox;
    for (int y = area.y0; y <= area.y1; ++y) {
        for (int x = area.x0; x <= area.x1; ++x) {
            if (Pixel(x, y) == background) continue;
            // The first differing pixel has to set all four corners, because std::min against the
            // -1 of kNoBox would keep x0 and y0 at -1.
            if (box == kNoBox) {
                box = Box{x, y, x, y};
                continue;
            }
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x);
            box.y1 = std::max(box.y1, y);
        }
    }
    return box;
}

int Red(uint32_t rgb) {
    return (rgb >> 16) & 0xFF;
}
int Green(uint32_t rgb) {
    return (rgb >> 8) & 0xFF;
}
int Blue(uint32_t rgb) {
    return rgb & 0xFF;
}

void ExpectNear(uint32_t rgb, uint32_t expected, int tolerance) {
    EXPECT_LE(std::abs(Red(rgb) - Red(expected)), tolerance) << std::hex << rgb;
    EXPECT_LE(std::abs(Green(rgb) - Green(expected)), tolerance) << std::hex << rgb;
    EXPECT_LE(std::abs(Blue(rgb) - Blue(expected)), tolerance) << std::hex << rgb;
}

namespace {

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

// Writes the parts as they are, without checking them, so that tests can produce damaged files.
// Both counts come from the vectors; a false count has to be patched into the bytes afterwards.
// Numbers are stored low byte first, and each glyph takes 4 + 5 * 2 + 3 * 2 = 20 bytes.
std::vector<uint8_t> FontParts::Build() const {
    std::vector<uint8_t> out(magic.begin(), magic.end());
    PutU16(out, version);
    PutU16(out, static_cast<uint16_t>(pages.size()));
    PutU16(out, lineHeight);
    PutU16(out, baseLine);
    PutU32(out, static_cast<uint32_t>(glyphs.size()));
    for (const auto& page : pages) {
        PutU32(out, static_cast<uint32_t>(page.size()));
        out.insert(out.end(), page.begin(), page.end());
    }
    for (const FontGlyph& g : glyphs) {
        PutU32(out, g.code);
        for (uint16_t v : {g.page, g.x, g.y, g.width, g.height})
            PutU16(out, v);
        for (int16_t v : {g.offsetX, g.offsetY, g.advance})
            PutU16(out, static_cast<uint16_t>(v));
    }
    return out;
}

std::vector<uint32_t> TestFontPage(uint32_t glyphColour) {
    constexpr int kW = 16, kH = 8;
    std::vector<uint32_t> page(kW * kH, 0x00000000);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 14; ++x) {
            // Columns 0 to 3 are 'A', 4 and 5 the lit half of 'B', 8 and 9 '?', and 10 to 13
            // U+00C4. Columns 6 and 7 stay transparent though they lie in the box of 'B'.
            bool lit = x < 4 || x == 4 || x == 5 || x == 8 || x == 9 || x >= 10;
            if (lit) page[y * kW + x] = glyphColour;
        }
    }
    return page;
}

FontParts TestFont(uint32_t glyphColour) {
    FontParts font;
    font.pages.push_back(EncodePng(16, 8, TestFontPage(glyphColour)));
    // Codes must rise, as the parser refuses a table out of order. Tests also pick glyphs by their
    // index here.
    font.glyphs = {
        {' ', 0, 0, 0, 0, 0, 0, 0, 3},   {'?', 0, 8, 0, 2, 6, 0, 0, 3},
        {'A', 0, 0, 0, 4, 6, 0, 0, 5},   {'B', 0, 4, 0, 4, 6, 0, 0, 5},
        {0xC4, 0, 10, 0, 4, 6, 0, 2, 5},
    };
    return font;
}

}  // namespace gfx
