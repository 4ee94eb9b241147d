// text.h: measuring text in a font, for the engine's own layout (check box
// captions) and for the text drawing itself.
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
