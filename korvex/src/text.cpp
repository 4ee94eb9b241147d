// text.cpp: text drawing: UTF-8 text laid out glyph by glyph, on one line per
// line feed or wrapped into a rectangle at blanks.
#include "text.h"

#include <cmath>
#include <cstring>

#include "engine_internal.h"
#include "font.h"
#include "draw.h"
#include "texture.h"

namespace kvx {
namespace {

// Slack for float sums when comparing widths and bottoms.
constexpr float kTolerance = 0.01f;

// A run of text bytes.
struct Span {
    const char* begin;
    const char* end;
};

// The next character of UTF-8 text at p; moves p past it. A broken sequence
// gives U+FFFD and moves one byte, so every byte is read exactly once.
uint32_t NextChar(const char*& p, const char* end) {
    auto lead = static_cast<unsigned char>(*p++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4 || end - p < extra) return 0xFFFD;
    uint32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        auto next = static_cast<unsigned char>(p[i]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0xFFFD;
    }
    p += extra;
    return code;
}

// The glyph drawn for code: its own, else '?', else none. A carriage return
// is never drawn (texts written on Windows end their lines with one).
const Glyph* GlyphFor(const FontInfo& info, uint32_t code) {
    if (code == '\r') return nullptr;
    const Glyph* glyph = FindGlyph(info, code);
    return glyph != nullptr ? glyph : FindGlyph(info, '?');
}

float SpanWidth(const FontInfo& info, Span span, float scale, float step) {
    float width = 0;
    int letters = 0;
    for (const char* p = span.begin; p < span.end;) {
        const Glyph* glyph = GlyphFor(info, NextChar(p, span.end));
        if (glyph == nullptr) continue;
        width += glyph->advance * scale;
        ++letters;
    }
    return letters > 1 ? width + step * (letters - 1) : width;
}

Span TrimBlanks(Span span) {
    while (span.end > span.begin && span.end[-1] == ' ')
        --span.end;
    return span;
}

// Draws one line with its pen starting at x, the line's top at top.
void DrawSpan(const kvx_font* font, const FontInfo& info, Span span, float x, float top,
              float scale, float step, int alpha, uint32_t colour) {
    // Whole pixels: glyphs drawn at half pixels come out blurred.
    float pen = std::floor(x + 0.5f);
    top = std::floor(top + 0.5f);
    for (const char* p = span.begin; p < span.end;) {
        const Glyph* glyph = GlyphFor(info, NextChar(p, span.end));
        if (glyph == nullptr) continue;
        // The page is read now, not at load time: the game may have replaced it.
        if (glyph->width > 0 && glyph->height > 0 && font->Pages != nullptr &&
            glyph->page < font->Count) {
            SDL_Rect src{glyph->x, glyph->y, glyph->width, glyph->height};
            SDL_FRect dst{pen + glyph->offsetX * scale, top + glyph->offsetY * scale,
                          glyph->width * scale, glyph->height * scale};
            DrawRegion(font->Pages[glyph->page], src, dst, alpha, colour);
        }
        pen += glyph->advance * scale + step;
    }
}

// Breaks one paragraph (text without line feeds) into lines no wider than
// maxWidth, at blanks; a word wider than a whole line is broken between
// letters. emit(Span) receives each line without its trailing blanks and
// returns false to stop; the result is false when it did.
template <class Emit>
bool WrapParagraph(const FontInfo& info, Span paragraph, float maxWidth, float scale, float step,
                   Emit& emit) {
    const char* start = paragraph.begin;
    for (;;) {
        float width = 0;
        int letters = 0;
        const char* breakAt = nullptr;  // first blank of the last run of blanks on this line
        bool previousBlank = false;
        const char* cut = nullptr;
        for (const char* p = start; p < paragraph.end;) {
            const char* here = p;
            uint32_t code = NextChar(p, paragraph.end);
            bool blank = code == ' ';
            if (blank && !previousBlank && here > start) breakAt = here;
            previousBlank = blank;
            const Glyph* glyph = GlyphFor(info, code);
            if (glyph == nullptr) continue;
            float letterWidth = glyph->advance * scale + (letters > 0 ? step : 0);
            // Blanks may hang past the edge; they are cut off at the break.
            if (!blank && letters > 0 && width + letterWidth > maxWidth + kTolerance) {
                cut = breakAt != nullptr ? breakAt : here;
                break;
            }
            width += letterWidth;
            ++letters;
        }
        if (cut == nullptr) return emit(TrimBlanks(Span{start, paragraph.end}));
        if (!emit(TrimBlanks(Span{start, cut}))) return false;
        start = cut;
        while (start < paragraph.end && *start == ' ')
            ++start;
    }
}

// Calls each(Span) for every line of text, split at line feeds.
template <class Each>
void ForEachLine(const char* text, Each each) {
    const char* end = text + std::strlen(text);
    for (const char* p = text;;) {
        const char* feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* lineEnd = feed != nullptr ? feed : end;
        if (!each(Span{p, lineEnd})) return;
        if (feed == nullptr) return;
        p = feed + 1;
    }
}

}  // namespace

float TextWidth(const kvx_font* font, const char* text, float scale, float step) {
    const FontInfo* info = InfoOf(font);
    if (info == nullptr || text == nullptr) return 0;
    float widest = 0;
    ForEachLine(text, [&](Span line) {
        float width = SpanWidth(*info, line, scale, step);
        if (width > widest) widest = width;
        return true;
    });
    return widest;
}

float TextLineHeight(const kvx_font* font, float scale) {
    const FontInfo* info = InfoOf(font);
    return info != nullptr ? info->lineHeight * scale : 0;
}

}  // namespace kvx

extern "C" void text_DrawEx(kvx_font* font, float x, float y, float scale, float step,
                            const char* text, int32_t alpha, uint32_t colour, uint32_t flags) {
    const kvx::FontInfo* info = kvx::InfoOf(font);
    if (info == nullptr || text == nullptr || alpha <= 0 || !(scale > 0)) return;
    bool centre = (flags & KVX_TEXT_CENTER) != 0;
    float lineHeight = info->lineHeight * scale;
    int line = 0;
    kvx::ForEachLine(text, [&](kvx::Span span) {
        float left = centre ? x - kvx::SpanWidth(*info, span, scale, step) / 2 : x;
        kvx::DrawSpan(font, *info, span, left, y + line * lineHeight, scale, step, alpha, colour);
        ++line;
        return true;
    });
}

extern "C" void text_DrawInRectEx(kvx_font* font, const kvx_rect* rect, const char* text,
                                  float scale, float step, int32_t alpha, uint32_t colour,
                                  uint32_t flags) {
    const kvx::FontInfo* info = kvx::InfoOf(font);
    if (info == nullptr || rect == nullptr || text == nullptr || alpha <= 0 || !(scale > 0)) return;
    bool centre = (flags & KVX_TEXT_CENTER) != 0;
    float lineHeight = info->lineHeight * scale;
    float bottom = rect->Y + rect->H;
    int line = 0;
    // Lines are laid out top down, so the first one that does not fit ends the text.
    auto emit = [&](kvx::Span span) {
        float top = rect->Y + line * lineHeight;
        if (top + lineHeight > bottom + kvx::kTolerance) return false;
        float left =
            centre ? rect->X + (rect->W - kvx::SpanWidth(*info, span, scale, step)) / 2 : rect->X;
        kvx::DrawSpan(font, *info, span, left, top, scale, step, alpha, colour);
        ++line;
        return true;
    };
    kvx::ForEachLine(text, [&](kvx::Span paragraph) {
        return kvx::WrapParagraph(*info, paragraph, rect->W, scale, step, emit);
    });
}
