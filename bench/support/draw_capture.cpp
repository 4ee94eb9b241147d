// draw_capture.cpp: one frame's draw calls recorded at the game's procedure
// variables and turned into plain SDL draws: sprites into copies of the same
// frame rectangle, rectangles into fills, texts into one copy per glyph laid
// out from the font file's glyph table, and gui_Draw into the widgets'
// sprites and captions. Everything comes from what the game handed the
// engine (the PNG and font bytes, the frame sizes, the widget calls), read
// as korvex.h describes it, so the baseline owes nothing to the engine's
// own records.
#include "draw_capture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "core/engine/binding.h"
#include "engine_internal.h"
#include "korvex.h"

namespace {

// The engine's widget look: frame 1, 2 for a checked box, half the alpha when
// disabled; a check box's caption 4 pixels right of it, centred on a line of
// 14 pixels.
constexpr int FrameNormal = 1;
constexpr int FrameChecked = 2;
constexpr float CaptionGap = 4;
constexpr float CaptionLineHeight = 14;
// Slack in pixels for the wrapping comparisons, so that float rounding does not push out a letter
// or a line that just fits.
constexpr float WrapTolerance = 0.01f;

// A picture as decoded from the game's PNG bytes, with its frame grid.
struct TextureCopy {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // B, G, R, A bytes
    int frameWidth = 0, frameHeight = 0;  // 0: one frame, the whole
    int columns = 1, rows = 1;
    bool opaque = false;  // no pixel with alpha below 255
};

// One entry of the glyph table: the rectangle on its page in unscaled pixels, and the offsets and
// advance, which are multiplied by the text's scale at layout.
struct Glyph {
    uint32_t code = 0;
    uint16_t page = 0, x = 0, y = 0, width = 0, height = 0;
    int16_t offsetX = 0, offsetY = 0, advance = 0;
};

struct FontCopy {
    int lineHeight = 0;
    // ParseFontFile keeps the file's order and does not sort, so FindGlyph's binary search relies
    // on the file listing its codes in ascending order.
    std::vector<Glyph> glyphs;  // by code point
};

// A widget as the game last set it. Alphas are already clamped to 0..255, and the halving for a
// disabled widget is left to AddWidgets, so enabling it again needs no second value.
struct WidgetCopy {
    bool checkBox = false;
    kvx_texture* texture = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
    int32_t alpha = 255;
    bool visible = true, enabled = true, checked = false;
    kvx_font* font = nullptr;
    std::string caption;
    uint32_t captionColour = 0;
    int32_t captionAlpha = 255;
};

// The engine's handles serve as keys here. The load and widget wrappers fill the copies, the Add
// functions read them, and the SDL textures in plain are made on first use and belong to
// plainOwner.
struct CaptureState {
    std::map<const kvx_texture*, TextureCopy> textures;
    std::map<const kvx_font*, FontCopy> fonts;
    std::vector<WidgetCopy> widgets;            // creation order
    // Positions rather than pointers, because widgets moves its elements when it grows.
    std::map<const kvx_widget*, size_t> index;  // handle to widgets[]
    std::map<const kvx_texture*, SDL_Texture*> plain;
    SDL_Renderer* plainOwner = nullptr;
    // Borrowed: it points at CaptureFrame's local frame and is null outside that call.
    PlainFrame* frame = nullptr;  // while capturing
};

CaptureState& State() {
    static CaptureState state;
    return state;
}

int32_t ClampAlpha(int32_t alpha) { return alpha < 0 ? 0 : alpha > 255 ? 255 : alpha; }

// Null for a widget that was not made through the wrappers. The pointer holds only until Remember
// adds the next widget, which may move the vector's elements.
WidgetCopy* Copy(const kvx_widget* widget) {
    auto& s = State();
    auto found = s.index.find(widget);
    return found == s.index.end() ? nullptr : &s.widgets[found->second];
}

void Remember(kvx_widget* handle, WidgetCopy copy) {
    auto& s = State();
    if (handle == nullptr) return;
    // The size before the push is the position the new entry will have, so the index is written
    // first.
    s.index[handle] = s.widgets.size();
    s.widgets.push_back(std::move(copy));
}

// ---- Texture and font wrappers --------------------------------------------------

bool DecodePng(const kvx_memory* mem, TextureCopy& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, mem->Memory, mem->Size) == 0) return false;
    // Asking for this format after the header is read makes libpng convert every kind of PNG to
    // four 8-bit parts. Read as a little-endian number, a pixel then has its alpha in the top
    // byte, which LoadTexture's tests depend on.
    png.format = PNG_FORMAT_BGRA;
    out.pixels.resize(static_cast<size_t>(png.width) * png.height);
    // A row stride of 0 means rows without padding, which matches the buffer's size and the pitch
    // of width * 4 given to SDL in PlainTexture.
    if (png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return false;
    }
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    return true;
}

// The game gets the engine's result unchanged. A copy is kept only when the engine accepted the
// picture and it decodes here too; without one, AddSprite counts the sprite but records no draw.
kvx_texture* LoadTexture(kvx_memory* mem, const char* ext, uint32_t transparent, uint32_t flags) {
    // The engine may move the read position: the bytes are taken first.
    kvx_memory bytes = mem != nullptr ? *mem : kvx_memory{};
    kvx_texture* texture = ::tex_LoadFromMemory(mem, ext, transparent, flags);
    TextureCopy copy;
    if (texture != nullptr && bytes.Memory != nullptr && DecodePng(&bytes, copy)) {
        if (flags & KVX_TEX_COLOR_KEY) {
            // Alpha is forced to 255 on both sides, so only the colour decides. With the key
            // 0xFF00FF, each pixel of that colour becomes 0, fully transparent, whatever its alpha
            // was.
            const uint32_t key = 0xFF000000u | (transparent & 0xFFFFFF);  // as B, G, R, A bytes
            for (uint32_t& pixel : copy.pixels) {
                if ((pixel | 0xFF000000u) == key) pixel = 0;
            }
        }
        // Decided after the colour key is applied, because a keyed pixel has alpha 0 and must make
        // the picture count as not opaque.
        copy.opaque = true;
        for (uint32_t pixel : copy.pixels) copy.opaque = copy.opaque && (pixel >> 24) == 0xFF;
        State().textures[texture] = std::move(copy);
    }
    return texture;
}

void SetFrameSize(kvx_texture** texture, int32_t width, int32_t height) {
    ::tex_SetFrameSize(texture, width, height);
    // The handle is read after the engine's call, so the lookup uses the value the engine leaves
    // there.
    if (texture == nullptr) return;
    auto found = State().textures.find(*texture);
    if (found == State().textures.end()) return;
    TextureCopy& t = found->second;
    // A size below 1 or larger than the picture puts the texture back to a single frame, which
    // FrameRect recognises by the width 0. It also keeps the divisions below from giving 0 columns
    // or rows.
    if (width < 1 || height < 1 || width > t.width || height > t.height) {
        t.frameWidth = t.frameHeight = 0;
        t.columns = t.rows = 1;
    } else {
        t.frameWidth = width;
        t.frameHeight = height;
        // A remainder at the edge belongs to no frame: a picture 100 wide with frames of 32 has 3
        // columns, and its last 4 pixels are not used.
        t.columns = t.width / width;
        t.rows = t.height / height;
    }
}

// Reads a little-endian number and moves the caller's pointer past it: the bytes 34 12 give
// 0x1234.
uint32_t Read(const uint8_t*& p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint32_t{p[i]} << (8 * i);
    p += bytes;
    return value;
}

// The glyph table of a font file that the engine accepted.
FontCopy ParseFontFile(const kvx_memory& mem) {
    FontCopy font;
    // The first 6 bytes are not needed for the layout. The four fields after them take 10 bytes,
    // so the pages start at offset 16.
    const uint8_t* p = mem.Memory + 6;
    const uint8_t* end = mem.Memory + mem.Size;
    const uint32_t pages = Read(p, 2);
    font.lineHeight = static_cast<int>(Read(p, 2));
    Read(p, 2);  // base line
    const uint32_t count = Read(p, 4);
    // Each page is a 4-byte length and that many bytes, skipped here. The right side is evaluated
    // first, so Read has already passed the length when it is added: a length of 100 moves p by
    // 104.
    for (uint32_t i = 0; i < pages && p + 4 <= end; ++i) p += Read(p, 4);
    // A record is 20 bytes, a 4-byte code and eight 2-byte fields, and must be read in this order.
    // A table that ends early gives only its whole records.
    for (uint32_t i = 0; i < count && p + 20 <= end; ++i) {
        Glyph g;
        g.code = Read(p, 4);
        g.page = static_cast<uint16_t>(Read(p, 2));
        g.x = static_cast<uint16_t>(Read(p, 2));
        g.y = static_cast<uint16_t>(Read(p, 2));
        g.width = static_cast<uint16_t>(Read(p, 2));
        g.height = static_cast<uint16_t>(Read(p, 2));
        // The cast brings back the sign that Read drops: 0xFFFE becomes -2, a glyph that starts
        // left of the pen.
        g.offsetX = static_cast<int16_t>(Read(p, 2));
        g.offsetY = static_cast<int16_t>(Read(p, 2));
        g.advance = static_cast<int16_t>(Read(p, 2));
        font.glyphs.push_back(g);
    }
    return font;
}

kvx_font* LoadFont(kvx_memory* mem) {
    // Taken before the engine's call for the same reason as in LoadTexture: the structure may have
    // changed afterwards.
    kvx_memory bytes = mem != nullptr ? *mem : kvx_memory{};
    kvx_font* font = ::font_LoadFromMemory(mem);
    if (font != nullptr && bytes.Memory != nullptr) State().fonts[font] = ParseFontFile(bytes);
    return font;
}

const TextureCopy* TextureOf(const kvx_texture* texture) {
    auto found = State().textures.find(texture);
    return found == State().textures.end() ? nullptr : &found->second;
}

// Frame numbers from 1, left to right, then top to bottom; past the last they
// wrap round; frame 0 is the whole picture.
SDL_Rect FrameRect(const TextureCopy& t, int frame) {
    if (frame == 0 || t.frameWidth == 0) return SDL_Rect{0, 0, t.width, t.height};
    // With 4 columns and 2 rows of 32 x 32, frame 6 has index 5 and lies at 32, 32, while frame 9
    // wraps to index 0. Callers must not pass a negative frame, for which the remainder would be
    // negative.
    const int index = (frame - 1) % (t.columns * t.rows);
    return SDL_Rect{(index % t.columns) * t.frameWidth, (index / t.columns) * t.frameHeight,
                    t.frameWidth, t.frameHeight};
}

const Glyph* FindGlyph(const FontCopy& font, uint32_t code) {
    auto found = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), code,
                                  [](const Glyph& g, uint32_t c) { return g.code < c; });
    // The search stops at the first code not below the wanted one, so a missing code lands on its
    // neighbour or the end; both must be ruled out.
    return found != font.glyphs.end() && found->code == code ? &*found : nullptr;
}

// ---- Widget wrappers --------------------------------------------------------

kvx_widget* AddImage(kvx_texture* tex, float x, float y, float w, float h, int32_t alpha,
                     int32_t visible, int32_t enabled, kvx_event_proc proc) {
    // The engine makes the widget first, because its handle is the key of the copy. When it
    // returns null, Remember keeps nothing and the replay has no such widget.
    kvx_widget* handle = ::gui_AddImage(tex, x, y, w, h, alpha, visible, enabled, proc);
    WidgetCopy c;
    c.texture = tex;
    c.x = x, c.y = y, c.w = w, c.h = h;
    c.alpha = ClampAlpha(alpha);
    c.visible = visible != 0;
    c.enabled = enabled != 0;
    Remember(handle, c);
    return handle;
}

kvx_widget* AddCheckBox(kvx_texture* tex, float x, float y, float w, float h, int32_t alpha,
                        int32_t hidden, int32_t checked, int32_t disabled, kvx_font* font,
                        const char* caption, uint32_t colour, int32_t captionAlpha,
                        kvx_event_proc proc) {
    kvx_widget* handle = ::gui_AddCheckBox(tex, x, y, w, h, alpha, hidden, checked, disabled,
                                           font, caption, colour, captionAlpha, proc);
    WidgetCopy c;
    c.checkBox = true;
    c.texture = tex;
    c.x = x, c.y = y, c.w = w, c.h = h;
    c.alpha = ClampAlpha(alpha);
    // A check box is given hidden and disabled where an image is given visible and enabled, so
    // both are turned round here.
    c.visible = hidden == 0;
    c.checked = checked != 0;
    c.enabled = disabled == 0;
    c.font = font;
    c.caption = caption != nullptr ? caption : "";
    c.captionColour = colour;
    c.captionAlpha = ClampAlpha(captionAlpha);
    Remember(handle, c);
    return handle;
}

// Like the setters below, this hands the call to the engine and then brings the copy up to date.
// The widget's handle alone finds the copy; an unknown widget changes in the engine only.
void SetTexture(kvx_widget* parent, kvx_widget* widget, kvx_texture* tex) {
    ::gui_SetTexture(parent, widget, tex);
    if (WidgetCopy* c = Copy(widget)) c->texture = tex;
}

void SetPosition(kvx_widget* parent, kvx_widget* widget, float x, float y, float w, float h) {
    ::gui_SetPosition(parent, widget, x, y, w, h);
    // The comma operators keep all four assignments under the one condition.
    if (WidgetCopy* c = Copy(widget)) c->x = x, c->y = y, c->w = w, c->h = h;
}

void SetAlpha(kvx_widget* parent, kvx_widget* widget, int32_t alpha) {
    ::gui_SetAlpha(parent, widget, alpha);
    if (WidgetCopy* c = Copy(widget)) c->alpha = ClampAlpha(alpha);
}

void SetVisible(kvx_widget* parent, kvx_widget* widget, int32_t visible) {
    ::gui_SetVisible(parent, widget, visible);
    if (WidgetCopy* c = Copy(widget)) c->visible = visible != 0;
}

void SetEnable(kvx_widget* parent, kvx_widget* widget, int32_t enabled) {
    ::gui_SetEnable(parent, widget, enabled);
    if (WidgetCopy* c = Copy(widget)) c->enabled = enabled != 0;
}

// ---- Plain draws ------------------------------------------------------------

// The plain SDL texture of an engine texture: the same picture, the same size,
// made once per renderer with the game's linear filtering.
SDL_Texture* PlainTexture(const kvx_texture* texture) {
    auto& s = State();
    SDL_Renderer* renderer = kvx::Renderer();
    if (s.plainOwner != renderer) {
        ReleasePlainTextures();
        // A texture can be drawn only by the renderer that made it, so another renderer empties
        // the cache. The owner is set afterwards because ReleasePlainTextures clears it.
        s.plainOwner = renderer;
    }
    auto found = s.plain.find(texture);
    if (found != s.plain.end()) return found->second;
    const TextureCopy* image = TextureOf(texture);
    SDL_Texture* made = nullptr;
    if (image != nullptr && image->width > 0 && renderer != nullptr) {
        made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC,
                                 image->width, image->height);
        if (made != nullptr) {
            SDL_UpdateTexture(made, nullptr, image->pixels.data(), image->width * 4);
            SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
        }
    }
    // A failure is stored as null too, so a texture without a copy is not tried again at every
    // draw.
    s.plain[texture] = made;
    return made;
}

// The colour is 0xRRGGBB and its top byte is ignored: 0xFF8000 with alpha 300 gives red 255, green
// 128, blue 0 and alpha 255.
SDL_Color Tint(uint32_t colour, int32_t alpha) {
    return SDL_Color{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                     static_cast<Uint8>(colour & 0xFF), static_cast<Uint8>(ClampAlpha(alpha))};
}

// frame 0 is the whole picture; frame numbers as tex_SetFrameSize counts them.
void AddSprite(PlainFrame& f, kvx_texture* tex, float x, float y, float w, float h, float angle,
               int frame, int32_t alpha, uint32_t flags) {
    // Counted before the checks, so the figure includes sprites that leave nothing to draw.
    ++f.sprites;
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (tex == nullptr || alpha <= 0 || !(w > 0) || !(h > 0)) return;
    const TextureCopy* copy = TextureOf(tex);
    PlainDraw d;
    d.texture = PlainTexture(tex);
    if (copy == nullptr || d.texture == nullptr) return;
    d.src = FrameRect(*copy, frame);
    d.dst = SDL_FRect{x, y, w, h};
    d.colour = Tint(0xFFFFFF, alpha);
    // Both the picture and the tint must be at full alpha. Only then may ReplayFrame copy without
    // blending and still get the same result.
    d.opaque = copy->opaque && d.colour.a == 255;
    const bool mirror = (flags & KVX_SPR_MIRROR) != 0;
    // Mirroring alone also takes this path, since SDL flips only in its extended copy call; such a
    // sprite counts as rotated even at angle 0.
    if (angle != 0 || mirror) {
        d.kind = PlainDraw::CopyRotated;
        d.angle = angle;
        d.flip = mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        ++f.rotated;
    }
    f.draws.push_back(d);
}

// ---- Text laid out glyph by glyph ---------------------------------------------
// Texts of the game are ASCII; a byte the font lacks is drawn as '?'.

const FontCopy* FontOf(const kvx_font* font) {
    auto found = State().fonts.find(font);
    return found == State().fonts.end() ? nullptr : &found->second;
}

// Measuring, wrapping and drawing all pick their glyphs here, so their widths agree. A carriage
// return takes no room, and bytes from 0x80 up go straight to '?'. The result is null when the
// font lacks '?' as well, and callers then skip the byte.
const Glyph* GlyphFor(const FontCopy& info, unsigned char code) {
    if (code == '\r') return nullptr;
    const Glyph* glyph = code < 0x80 ? FindGlyph(info, code) : nullptr;
    return glyph != nullptr ? glyph : FindGlyph(info, '?');
}

float LineWidth(const FontCopy& info, const char* begin, const char* end, float scale,
                float step) {
    float width = 0;
    int letters = 0;
    for (const char* p = begin; p < end; ++p) {
        if (const Glyph* glyph = GlyphFor(info, static_cast<unsigned char>(*p))) {
            width += glyph->advance * scale;
            ++letters;
        }
    }
    // The step lies between letters, not after the last: three letters of 10 with a step of 2 are
    // 34 wide.
    return letters > 1 ? width + step * (letters - 1) : width;
}

void AddLine(PlainFrame& f, const kvx_font* font, const FontCopy& info, const char* begin,
             const char* end, float x, float top, float scale, float step, SDL_Color tint) {
    // Only the start of the line is rounded to a whole pixel, 10.5 to 11 for example. The pen then
    // keeps its fractions, so rounding errors do not add up along the line.
    float pen = std::floor(x + 0.5f);
    top = std::floor(top + 0.5f);
    for (const char* p = begin; p < end; ++p) {
        const Glyph* glyph = GlyphFor(info, static_cast<unsigned char>(*p));
        if (glyph == nullptr) continue;
        // A glyph without a picture, or on a page the font does not have, draws nothing but still
        // moves the pen below.
        if (glyph->width > 0 && glyph->height > 0 && font->Pages != nullptr &&
            glyph->page < font->Count) {
            PlainDraw d;
            d.texture = PlainTexture(font->Pages[glyph->page]);
            d.src = SDL_Rect{glyph->x, glyph->y, glyph->width, glyph->height};
            d.dst = SDL_FRect{pen + glyph->offsetX * scale, top + glyph->offsetY * scale,
                              glyph->width * scale, glyph->height * scale};
            d.colour = tint;
            // Null when the page has no mirrored picture; the glyph is then left out of both the
            // draws and the count.
            if (d.texture != nullptr) {
                f.draws.push_back(d);
                ++f.glyphs;
            }
        }
        pen += glyph->advance * scale + step;
    }
}

void AddText(PlainFrame& f, kvx_font* font, float x, float y, float scale, float step,
             const char* text, int32_t alpha, uint32_t colour, uint32_t flags) {
    ++f.texts;
    const FontCopy* info = FontOf(font);
    if (info == nullptr || text == nullptr || alpha <= 0 || !(scale > 0)) return;
    const bool centre = (flags & KVX_TEXT_CENTER) != 0;
    const float lineHeight = info->lineHeight * scale;
    const char* end = text + std::strlen(text);
    int line = 0;
    // The loop has no end condition because the last line is the one without a line feed. An empty
    // text or one ending in a feed thus still goes through AddLine with an empty line.
    for (const char* p = text;; ++line) {
        const char* feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* lineEnd = feed != nullptr ? feed : end;
        const float left = centre ? x - LineWidth(*info, p, lineEnd, scale, step) / 2 : x;
        AddLine(f, font, *info, p, lineEnd, left, y + line * lineHeight, scale, step,
                Tint(colour, alpha));
        if (feed == nullptr) break;
        p = feed + 1;
    }
}

// Wrapped at blanks into the rectangle's width; a word wider than the whole
// width is cut between letters; lines below the bottom are not drawn.
void AddTextInRect(PlainFrame& f, kvx_font* font, const kvx_rect* rect, const char* text,
                   float scale, float step, int32_t alpha, uint32_t colour, uint32_t flags) {
    ++f.texts;
    const FontCopy* info = FontOf(font);
    if (info == nullptr || rect == nullptr || text == nullptr || alpha <= 0 || !(scale > 0)) return;
    const bool centre = (flags & KVX_TEXT_CENTER) != 0;
    const float lineHeight = info->lineHeight * scale;
    int line = 0;
    // Emits one line; false once it would lie below the bottom.
    auto emit = [&](const char* begin, const char* end) {
        while (end > begin && end[-1] == ' ') --end;
        const float top = rect->Y + line * lineHeight;
        // With a height of 40 and lines of 14, the tops 0 and 14 fit, but the third line would end
        // at 42 and is refused.
        if (top + lineHeight > rect->Y + rect->H + WrapTolerance) return false;
        const float left =
            centre ? rect->X + (rect->W - LineWidth(*info, begin, end, scale, step)) / 2 : rect->X;
        AddLine(f, font, *info, begin, end, left, top, scale, step, Tint(colour, alpha));
        ++line;
        return true;
    };
    const char* textEnd = text + std::strlen(text);
    // The outer loop takes one paragraph between line feeds, the inner one a line at a time from
    // start until the rest of the paragraph fits.
    for (const char* paragraph = text;;) {
        const char* feed =
            static_cast<const char*>(std::memchr(paragraph, '\n', textEnd - paragraph));
        const char* end = feed != nullptr ? feed : textEnd;
        const char* start = paragraph;
        for (;;) {
            float width = 0;
            int letters = 0;
            // breakAt is the start of the latest run of blanks on this line, and cut is where the
            // line must end. A cut that stays null means the rest fits.
            const char* breakAt = nullptr;
            const char* cut = nullptr;
            bool previousBlank = false;
            for (const char* p = start; p < end; ++p) {
                const bool blank = *p == ' ';
                // Only the first blank of a run counts, so the line ends right after its word. A
                // blank at the very start is no break, as it would give an empty line.
                if (blank && !previousBlank && p > start) breakAt = p;
                previousBlank = blank;
                const Glyph* glyph = GlyphFor(*info, static_cast<unsigned char>(*p));
                if (glyph == nullptr) continue;
                const float letter = glyph->advance * scale + (letters > 0 ? step : 0);
                // Blanks may hang over the edge. The first letter is accepted even when too wide,
                // so each line takes at least one and the loop ends. At width 50 with letters and
                // blanks of 10 and no step, "abc defg" overflows at e and is cut at the blank:
                // "abc", then "defg".
                if (!blank && letters > 0 && width + letter > rect->W + WrapTolerance) {
                    cut = breakAt != nullptr ? breakAt : p;
                    break;
                }
                width += letter;
                ++letters;
            }
            if (cut == nullptr) {
                // A refused line ends the whole text, not just the paragraph, since every later
                // line would lie lower still.
                if (!emit(start, end)) return;
                break;
            }
            if (!emit(start, cut)) return;
            // The blanks at the cut are dropped so that the next line starts with a letter. A cut
            // is made only on reaching a letter, so some text remains after them.
            start = cut;
            while (start < end && *start == ' ') ++start;
        }
        if (feed == nullptr) return;
        paragraph = feed + 1;
    }
}

// The widgets as the engine's gui_Draw draws them with no pointer over any.
void AddWidgets(PlainFrame& f) {
    // Creation order is the drawing order, so a later widget covers an earlier one.
    for (const WidgetCopy& w : State().widgets) {
        if (!w.visible) continue;
        // Whole-number halving: 255 becomes 127, and 1 becomes 0, which AddSprite does not draw.
        const int32_t alpha = w.enabled ? w.alpha : w.alpha / 2;
        const int frame = w.checkBox && w.checked ? FrameChecked : FrameNormal;
        AddSprite(f, w.texture, w.x, w.y, w.w, w.h, 0, frame, alpha, KVX_SPR_BLEND);
        if (w.checkBox && w.font != nullptr && !w.caption.empty()) {
            const int32_t captionAlpha = w.enabled ? w.captionAlpha : w.captionAlpha / 2;
            // A box at 50, 100 of 20 x 20 has its caption at x 74 and y 103.
            AddText(f, w.font, w.x + w.w + CaptionGap, w.y + (w.h - CaptionLineHeight) / 2, 1, 0,
                    w.caption.c_str(), captionAlpha, w.captionColour, KVX_TEXT_LEFT);
        }
    }
}

// ---- Recorders: note the call, then let the engine draw it --------------------

PlainFrame& Target() { return *State().frame; }

// The recorders call the engine's function by its global name. The variable in eng points at the
// recorder itself during a capture, and calling through it would never return. Frame 0 is noted
// here, so the whole picture is drawn even when the texture has a frame grid.
void RecordSDraw(kvx_texture* tex, float x, float y, float w, float h, float angle, int32_t alpha,
                 uint32_t flags) {
    ++Target().engineCalls;
    AddSprite(Target(), tex, x, y, w, h, angle, 0, alpha, flags);
    ::spr_sDraw(tex, x, y, w, h, angle, alpha, flags);
}

void RecordADraw(kvx_texture* tex, float x, float y, float w, float h, float angle, int32_t frame,
                 int32_t alpha, uint32_t flags) {
    ++Target().engineCalls;
    // Numbers below 1 are noted as frame 1, because 0 would mean the whole picture to FrameRect;
    // the engine still gets the number as the game gave it.
    AddSprite(Target(), tex, x, y, w, h, angle, frame < 1 ? 1 : frame, alpha, flags);
    ::spr_aDraw(tex, x, y, w, h, angle, frame, alpha, flags);
}

void RecordRect(float x, float y, float w, float h, uint32_t colour, int32_t alpha, uint32_t flags) {
    PlainFrame& f = Target();
    ++f.engineCalls;
    ++f.rects;
    if (alpha > 0 && w > 0 && h > 0) {
        PlainDraw d;
        // An outline at most 2 pixels wide or high has no inside, so its edges cover it all and
        // one fill does the same.
        d.kind = (flags & KVX_RECT_FILL) || w <= 2 || h <= 2 ? PlainDraw::FillRect
                                                             : PlainDraw::OutlineRect;
        d.dst = SDL_FRect{x, y, w, h};
        d.colour = Tint(colour, alpha);
        f.draws.push_back(d);
    }
    ::prim_Rect(x, y, w, h, colour, alpha, flags);
}

void RecordText(kvx_font* font, float x, float y, float scale, float step, const char* text,
                int32_t alpha, uint32_t colour, uint32_t flags) {
    ++Target().engineCalls;
    AddText(Target(), font, x, y, scale, step, text, alpha, colour, flags);
    ::text_DrawEx(font, x, y, scale, step, text, alpha, colour, flags);
}

void RecordTextInRect(kvx_font* font, const kvx_rect* rect, const char* text, float scale,
                      float step, int32_t alpha, uint32_t colour, uint32_t flags) {
    ++Target().engineCalls;
    AddTextInRect(Target(), font, rect, text, scale, step, alpha, colour, flags);
    ::text_DrawInRectEx(font, rect, text, scale, step, alpha, colour, flags);
}

// Counts as one engine call, while AddWidgets adds to the sprites and texts for each widget and
// caption it goes through.
void RecordGuiDraw() {
    ++Target().engineCalls;
    AddWidgets(Target());
    ::gui_Draw();
}

}  // namespace

// Call this before the game loads, since only what is made through these variables gets a copy. It
// forgets the copies of an earlier load first, and the wrappers stay in place afterwards, unlike
// the recorders of CaptureFrame.
void MirrorLoads() {
    auto& s = State();
    s.textures.clear();
    s.fonts.clear();
    s.widgets.clear();
    s.index.clear();
    eng::tex_LoadFromMemory = LoadTexture;
    eng::tex_SetFrameSize = SetFrameSize;
    eng::font_LoadFromMemory = LoadFont;
    eng::gui_AddImage = AddImage;
    eng::gui_AddCheckBox = AddCheckBox;
    eng::gui_SetTexture = SetTexture;
    eng::gui_SetPosition = SetPosition;
    eng::gui_SetAlpha = SetAlpha;
    eng::gui_SetVisible = SetVisible;
    eng::gui_SetEnable = SetEnable;
}

// Renders one real frame with the recorders in the game's drawing variables, then puts back
// whatever stood there before. The draws it returns borrow the SDL textures cached in State, so
// they are valid only until ReleasePlainTextures runs.
PlainFrame CaptureFrame() {
    PlainFrame frame;
    // Set before the recorders go in and cleared after they come out, because Target dereferences
    // it without a check.
    State().frame = &frame;
    const auto sDraw = eng::spr_sDraw;
    const auto aDraw = eng::spr_aDraw;
    const auto rect = eng::prim_Rect;
    const auto text = eng::text_DrawEx;
    const auto textInRect = eng::text_DrawInRectEx;
    const auto guiDraw = eng::gui_Draw;
    eng::spr_sDraw = RecordSDraw;
    eng::spr_aDraw = RecordADraw;
    eng::prim_Rect = RecordRect;
    eng::text_DrawEx = RecordText;
    eng::text_DrawInRectEx = RecordTextInRect;
    eng::gui_Draw = RecordGuiDraw;
    kvx::RenderFrame();
    eng::spr_sDraw = sDraw;
    eng::spr_aDraw = aDraw;
    eng::prim_Rect = rect;
    eng::text_DrawEx = text;
    eng::text_DrawInRectEx = textInRect;
    eng::gui_Draw = guiDraw;
    State().frame = nullptr;
    return frame;
}

// Draws the recorded frame but does not present it, which is left to the caller. The viewport and
// scale stay set afterwards, so they are reset at the start of each replay.
void ReplayFrame(const PlainFrame& frame, PlainBlend blend) {
    SDL_Renderer* r = kvx::Renderer();
    if (r == nullptr) return;
    SDL_RenderSetScale(r, 1, 1);
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const kvx::Letterbox box = kvx::FitPicture(w, h, kvx::ScreenWidth(), kvx::ScreenHeight());
    const SDL_Rect picture{static_cast<int>(std::lround(box.offsetX)),
                           static_cast<int>(std::lround(box.offsetY)),
                           static_cast<int>(std::lround(kvx::ScreenWidth() * box.scale)),
                           static_cast<int>(std::lround(kvx::ScreenHeight() * box.scale))};
    // The viewport must be set while the scale is still 1: SDL multiplies it by the scale in
    // force, and picture is already in output pixels. The draws after it are in the game's own
    // coordinates.
    SDL_RenderSetViewport(r, &picture);
    SDL_RenderSetScale(r, box.scale, box.scale);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (const PlainDraw& d : frame.draws) {
        switch (d.kind) {
            case PlainDraw::Copy:
            case PlainDraw::CopyRotated:
                // Colour, alpha and blend mode are kept in the texture, which many draws share, so
                // all three are set each time; otherwise one glyph's tint would carry over to the
                // next.
                SDL_SetTextureColorMod(d.texture, d.colour.r, d.colour.g, d.colour.b);
                SDL_SetTextureAlphaMod(d.texture, d.colour.a);
                SDL_SetTextureBlendMode(d.texture, blend == PlainBlend::CopyOpaque && d.opaque
                                                       ? SDL_BLENDMODE_NONE
                                                       : SDL_BLENDMODE_BLEND);
                if (d.kind == PlainDraw::Copy) {
                    SDL_RenderCopyF(r, d.texture, &d.src, &d.dst);
                } else {
                    SDL_RenderCopyExF(r, d.texture, &d.src, &d.dst, d.angle, nullptr, d.flip);
                }
                break;
            case PlainDraw::FillRect:
            case PlainDraw::OutlineRect:
                SDL_SetRenderDrawColor(r, d.colour.r, d.colour.g, d.colour.b, d.colour.a);
                if (d.kind == PlainDraw::FillRect) {
                    SDL_RenderFillRectF(r, &d.dst);
                } else {
                    // One pixel wide inside the bounds, as four strips that do not overlap.
                    const SDL_FRect& o = d.dst;
                    // The corners belong to the top and bottom strips, so a translucent outline is
                    // not blended twice there. For 10 x 6 the sides start one pixel down and are 4
                    // high.
                    const SDL_FRect edges[4] = {{o.x, o.y, o.w, 1},
                                                {o.x, o.y + o.h - 1, o.w, 1},
                                                {o.x, o.y + 1, 1, o.h - 2},
                                                {o.x + o.w - 1, o.y + 1, 1, o.h - 2}};
                    for (const SDL_FRect& edge : edges) SDL_RenderFillRectF(r, &edge);
                }
                break;
        }
    }
}

// Run this before the renderer is destroyed, since SDL frees a renderer's textures along with it.
// Frames captured earlier then point at destroyed textures and must be captured again before a
// replay.
void ReleasePlainTextures() {
    auto& s = State();
    for (auto& [texture, plain] : s.plain) {
        if (plain != nullptr && s.plainOwner != nullptr) SDL_DestroyTexture(plain);
    }
    s.plain.clear();
    s.plainOwner = nullptr;
}
