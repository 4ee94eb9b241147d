// font.h: fonts inside the engine: the font file read into glyphs and page
// pictures, and the font record handed to the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "korvex.h"
#include "texture.h"

namespace kvx {

// Most pages a font file may have.
constexpr int kMaxFontPages = 16;

// One glyph: its box in its page and where it goes relative to the pen
// position and the top of the line.
struct Glyph {
    uint32_t code = 0;
    uint16_t page = 0;
    uint16_t x = 0, y = 0, width = 0, height = 0;
    int16_t offsetX = 0, offsetY = 0;
    int16_t advance = 0;
};

// What a font file holds, checked and decoded.
struct FontFile {
    int lineHeight = 0;
    int baseLine = 0;
    std::vector<Image> pages;
    std::vector<Glyph> glyphs;  // sorted by code point, no two alike
};

// Reads a font file (the format is in korvex.h) held in memory. Every field
// is checked; on any fault returns false, leaves out empty and puts the reason
// in reason. Needs no renderer and keeps no state (the fuzz target calls it).
bool ParseFont(const uint8_t* data, size_t size, FontFile& out, std::string& reason);

// What the engine keeps of a loaded font beside the record the game sees.
struct FontInfo {
    int lineHeight = 0;
    int baseLine = 0;
    std::vector<Glyph> glyphs;
    int32_t ascii[128];                      // index in glyphs of codes below 128, or -1
    kvx_texture* pages[kMaxFontPages] = {};  // the array the record's Pages points to
};

// A loaded font. The public record comes first, so the kvx_font* the game
// holds is the address of the whole.
struct FontRecord {
    kvx_font font;
    FontInfo* info;
};

// The engine's data of a font made by font_LoadFromMemory (null for null).
const FontInfo* InfoOf(const kvx_font* font);

// The glyph of code, or null when the font has none.
const Glyph* FindGlyph(const FontInfo& info, uint32_t code);

}  // namespace kvx
