// gfx_support.h: what the engine graphics tests share: a software renderer
// the engine draws into, PNG and font files made in memory, pixel read-back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine_internal.h"
#include "korvex.h"

namespace gfx {

// Colours are 0xRRGGBB; pixels handed to EncodePng are 0xAARRGGBB.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kMagenta = 0xFF00FF;

// Opaque pixel of colour.
constexpr uint32_t Opaque(uint32_t rgb) {
    return 0xFF000000u | rgb;
}

// A PNG file of w x h pixels (0xAARRGGBB, row after row).
std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint32_t>& argb);

// A memory file over bytes (which must outlive it).
kvx_memory MemoryOf(std::vector<uint8_t>& bytes);

// The flags the game loads every texture with (linear filtering among them).
constexpr uint32_t kGameFlags = 1074;
// The game's flags without linear filtering: scaled pictures keep exact colours.
constexpr uint32_t kSharpFlags = kGameFlags & ~KVX_TEX_LINEAR;

// Loads a w x h picture through tex_LoadFromMemory.
kvx_texture* LoadTexture(int w, int h, const std::vector<uint32_t>& argb,
                         uint32_t flags = kSharpFlags, uint32_t key = kMagenta);

// A rectangle of pixels, inclusive corners.
struct Box {
    int x0, y0, x1, y1;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& box);
constexpr Box kNoBox{-1, -1, -1, -1};

// The engine's 1024 x 768 picture cleared to the background colour for each
// test, nothing kept ready from the test before, and a software renderer
// handed to the engine to present it.
class RendererTest : public ::testing::Test {
protected:
    static constexpr uint32_t kBackground = kBlack;

    void SetUp() override;
    void TearDown() override;

    // Fills the whole picture with colour.
    void Clear(uint32_t rgb = kBackground);
    // 0xRRGGBB of the engine's picture at x, y.
    uint32_t Pixel(int x, int y);
    // The smallest box holding every pixel of area that is not background.
    Box LitBox(Box area, uint32_t background = kBackground);

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Red, green and blue parts of a colour.
int Red(uint32_t rgb);
int Green(uint32_t rgb);
int Blue(uint32_t rgb);

// Expects rgb within tolerance of each part of expected.
void ExpectNear(uint32_t rgb, uint32_t expected, int tolerance = 2);

// One glyph record of a font file.
struct FontGlyph {
    uint32_t code;
    uint16_t page, x, y, width, height;
    int16_t offsetX, offsetY, advance;
};

// The parts of a font file; Build writes them in the file's format.
struct FontParts {
    std::string magic = "KVXF";
    uint16_t version = 1;
    uint16_t lineHeight = 8;
    uint16_t baseLine = 6;
    std::vector<std::vector<uint8_t>> pages;
    std::vector<FontGlyph> glyphs;
    std::vector<uint8_t> Build() const;
};

// The test font: one 16 x 8 page, line height 8.
//   'A'      box 0,0 4x6, advance 5 (all white)
//   'B'      box 4,0 4x6, advance 5 (white in its left two columns only)
//   '?'      box 8,0 2x6, advance 3
//   ' '      no box, advance 3
//   U+00C4   box 10,0 4x6, offset y 2, advance 5
// glyphColour paints the glyphs' pixels (0xAARRGGBB).
FontParts TestFont(uint32_t glyphColour = 0xFFFFFFFF);
std::vector<uint32_t> TestFontPage(uint32_t glyphColour);

}  // namespace gfx
