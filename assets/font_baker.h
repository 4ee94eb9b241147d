// font_baker.h: bakes the game's font into one glyph page and writes the
// engine's font file (engine.pak) around it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct BakedFont {
    std::vector<uint8_t> PagePng;  // white glyphs with alpha on a transparent page
    std::vector<uint8_t> FontFile; // the whole engine.pak, holding PagePng as its one page
    int PageWidth = 0, PageHeight = 0;
    int LineHeight = 0, BaseLine = 0;
    int GlyphCount = 0;
};

// Renders printable ASCII and the Latin-1 letters of the font at pixelSize
// pixels per em. False and a message when the font cannot be read.
bool BakeFont(const std::string& fontPath, int pixelSize, BakedFont& out, std::string& error);

} // namespace art
