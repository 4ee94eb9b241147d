// font_baker.cpp: FreeType renders each character; the glyphs are packed on
// one page in rows; the font file records where each one is and how it sits
// on the line.
//
// engine.pak, all integers little-endian:
//   "KVXF", u16 version 1, u16 page count, u16 line height, u16 base line,
//   u32 glyph count, then per page u32 length and the PNG bytes, then per glyph
//   (code points ascending) u32 code point, u16 page, u16 x, u16 y, u16 width,
//   u16 height, i16 offset x, i16 offset y (from the pen and the line's top),
//   i16 advance.
#include "font_baker.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "png_writer.h"

namespace art {

namespace {

constexpr int PageWidth = 256;
constexpr int Padding = 1; // empty pixels round every glyph so scaled text does not bleed

struct Glyph {
    uint32_t CodePoint = 0;
    int Width = 0, Height = 0;
    int Left = 0, Top = 0; // bitmap offset from the pen, Top upwards from the base line
    int Advance = 0;
    std::vector<uint8_t> Coverage;
    int X = 0, Y = 0; // place on the page
};

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The characters baked: printable ASCII, then the Latin-1 letters and signs.
std::vector<uint32_t> CharacterSet()
{
    std::vector<uint32_t> set;
    for (uint32_t c = 32; c <= 126; ++c)
        set.push_back(c);
    for (uint32_t c = 160; c <= 255; ++c)
        set.push_back(c);
    return set;
}

// Places the glyphs in rows across the page; returns the height used.
int PackRows(std::vector<Glyph>& glyphs)
{
    int x = 0, y = 0, rowHeight = 0;
    for (auto& g : glyphs) {
        if (g.Width == 0 || g.Height == 0)
            continue; // nothing to draw (the blanks): a 0 x 0 box at the page origin
        const int w = g.Width + 2 * Padding, h = g.Height + 2 * Padding;
        if (x + w > PageWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        g.X = x + Padding;
        g.Y = y + Padding;
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    return y + rowHeight;
}

} // namespace

bool BakeFont(const std::string& fontPath, int pixelSize, BakedFont& out, std::string& error)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        error = fontPath + ": cannot read the font";
        FT_Done_FreeType(library);
        return false;
    }
    const FT_Fixed yScale = face->size->metrics.y_scale;
    out.LineHeight = int(std::lround(FT_MulFix(face->height, yScale) / 64.0));
    out.BaseLine = int(std::lround(FT_MulFix(face->ascender, yScale) / 64.0));

    std::vector<Glyph> glyphs;
    for (const uint32_t c : CharacterSet()) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        Glyph g;
        g.CodePoint = c;
        g.Width = int(bm.width);
        g.Height = int(bm.rows);
        g.Left = slot->bitmap_left;
        g.Top = slot->bitmap_top;
        g.Advance = int((slot->advance.x + 32) >> 6);
        g.Coverage.resize(size_t(g.Width) * size_t(g.Height));
        for (int row = 0; row < g.Height; ++row)
            for (int col = 0; col < g.Width; ++col)
                g.Coverage[size_t(row * g.Width + col)] = bm.buffer[row * bm.pitch + col];
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (glyphs.empty()) {
        error = fontPath + ": no glyphs for the characters wanted";
        return false;
    }

    const int used = PackRows(glyphs);
    int pageHeight = 16;
    while (pageHeight < used)
        pageHeight *= 2;
    // White everywhere so filtering at glyph edges never pulls in a dark fringe;
    // the alpha carries the shapes.
    std::vector<uint8_t> rgba(size_t(PageWidth) * size_t(pageHeight) * 4, 0xFF);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0;
    for (const auto& g : glyphs)
        for (int row = 0; row < g.Height; ++row)
            for (int col = 0; col < g.Width; ++col)
                rgba[(size_t(g.Y + row) * PageWidth + size_t(g.X + col)) * 4 + 3] =
                    g.Coverage[size_t(row * g.Width + col)];
    out.PagePng = EncodePngRgba(PageWidth, pageHeight, rgba);
    out.PageWidth = PageWidth;
    out.PageHeight = pageHeight;
    out.GlyphCount = int(glyphs.size());

    auto& file = out.FontFile;
    file.clear();
    for (const char c : {'K', 'V', 'X', 'F'})
        file.push_back(uint8_t(c));
    Put16(file, 1); // version
    Put16(file, 1); // pages
    Put16(file, uint32_t(out.LineHeight));
    Put16(file, uint32_t(out.BaseLine));
    Put32(file, uint32_t(glyphs.size()));
    Put32(file, uint32_t(out.PagePng.size()));
    file.insert(file.end(), out.PagePng.begin(), out.PagePng.end());
    // The character set is already in ascending order.
    for (const auto& g : glyphs) {
        Put32(file, g.CodePoint);
        Put16(file, 0);
        Put16(file, uint32_t(g.X));
        Put16(file, uint32_t(g.Y));
        Put16(file, uint32_t(g.Width));
        Put16(file, uint32_t(g.Height));
        Put16(file, uint16_t(int16_t(g.Left)));
        Put16(file, uint16_t(int16_t(out.BaseLine - g.Top)));
        Put16(file, uint16_t(int16_t(g.Advance)));
    }
    return true;
}

} // namespace art
