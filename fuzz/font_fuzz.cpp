// font_fuzz.cpp: the engine's font file reader on arbitrary bytes. A file it
// accepts must hold what the format promises: pages of at least one pixel,
// glyphs sorted by code point, each inside its page.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvx::FontFile font;
    std::string reason;
    if (!kvx::ParseFont(data, size, font, reason)) {
        // A refusal always says why and leaves nothing behind.
        if (reason.empty() || !font.pages.empty() || !font.glyphs.empty()) std::abort();
        return 0;
    }
    if (font.pages.empty() || font.pages.size() > size_t(kvx::kMaxFontPages) || font.glyphs.empty())
        std::abort();
    for (const kvx::Image& page : font.pages) {
        if (page.width < 1 || page.height < 1 ||
            page.pixels.size() != size_t(page.width) * size_t(page.height))
            std::abort();
    }
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const kvx::Glyph& glyph = font.glyphs[i];
        if (i > 0 && font.glyphs[i - 1].code >= glyph.code) std::abort();
        if (glyph.page >= font.pages.size()) std::abort();
        const kvx::Image& page = font.pages[glyph.page];
        if (glyph.x + glyph.width > page.width || glyph.y + glyph.height > page.height) std::abort();
    }
    return 0;
}
