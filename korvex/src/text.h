// text.h: measuring text in a font, by the same glyph advances the text
// drawing uses. Nothing in the engine lays text out by them today (the check
// box puts its caption at a fixed gap and line height, gui.cpp); the text
// tests measure with them.
#pragma once

#include "korvex.h"

namespace kvx {

// Width in screen pixels of the widest line of text (lines end at line
// feeds): the glyphs' advances times scale plus step between letters.
// 0 for a null font or text.
float TextWidth(const kvx_font* font, const char* text, float scale, float step);

// Distance from one line's top to the next one's in screen pixels.
float TextLineHeight(const kvx_font* font, float scale);

}  // namespace kvx
