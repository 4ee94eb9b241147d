// font_file_test.cpp: engine.pak read by the rules of the font file format in
// the engine's header, and its glyph page held against pack entry 1, which
// the game shows in its place.
#include <gtest/gtest.h>

#include <algorithm>

#include "korvex.h"
#include "pack_reader.h"
#include "tests/support/png_io.h"

namespace {

struct GlyphRecord {
    uint32_t CodePoint;
    uint16_t Page, X, Y, W, H;
    int16_t OffsetX, OffsetY, Advance;
};

struct FontFile {
    uint16_t Version = 0, Pages = 0, LineHeight = 0, BaseLine = 0;
    std::vector<std::vector<uint8_t>> PagePngs;
    std::vector<GlyphRecord> Glyphs;
};

// A strict reader of the format: false with the reason at the first rule broken.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& b) : bytes_(b) {}
    bool Has(size_t n) const { return bytes_.size() - pos_ >= n; }
    uint16_t U16()
    {
        const uint16_t v = uint16_t(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t U32()
    {
        const uint32_t lo = U16();
        return lo | (uint32_t(U16()) << 16);
    }
    size_t Position() const { return pos_; }
    void Skip(size_t n) { pos_ += n; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

bool ReadFontFile(const std::vector<uint8_t>& bytes, FontFile& font, std::string& why)
{
    Reader r(bytes);
    if (!r.Has(16) || std::string(bytes.begin(), bytes.begin() + 4) != KVX_FONT_MAGIC)
        return why = "no magic", false;
    r.Skip(4);
    font.Version = r.U16();
    font.Pages = r.U16();
    font.LineHeight = r.U16();
    font.BaseLine = r.U16();
    const uint32_t glyphs = r.U32();
    if (font.Version != KVX_FONT_VERSION)
        return why = "version", false;
    if (font.Pages < 1 || font.Pages > 16)
        return why = "page count", false;
    if (glyphs < 1 || glyphs > 65536)
        return why = "glyph count", false;
    for (int p = 0; p < font.Pages; ++p) {
        if (!r.Has(4))
            return why = "page length", false;
        const uint32_t length = r.U32();
        if (!r.Has(length))
            return why = "page past the end", false;
        font.PagePngs.emplace_back(bytes.begin() + long(r.Position()),
                                   bytes.begin() + long(r.Position() + length));
        r.Skip(length);
    }
    // A record: u32 code point, u16 page, x, y, width, height, i16 offset x,
    // offset y, advance: 20 bytes.
    for (uint32_t g = 0; g < glyphs; ++g) {
        if (!r.Has(20))
            return why = "glyph records cut short", false;
        GlyphRecord rec{};
        rec.CodePoint = r.U32();
        rec.Page = r.U16();
        rec.X = r.U16();
        rec.Y = r.U16();
        rec.W = r.U16();
        rec.H = r.U16();
        rec.OffsetX = int16_t(r.U16());
        rec.OffsetY = int16_t(r.U16());
        rec.Advance = int16_t(r.U16());
        font.Glyphs.push_back(rec);
    }
    if (r.Has(1))
        return why = "bytes after the last glyph", false;
    return true;
}

class FontFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(ReadFontFile(testio::ReadFileBytes(VALDRIN_ENGINE_PAK), font_, why)) << why;
        ASSERT_EQ(font_.Pages, 1);
        ASSERT_TRUE(testio::DecodePng(font_.PagePngs[0], page_, why)) << why;
    }

    const GlyphRecord* Find(uint32_t c) const
    {
        for (const auto& g : font_.Glyphs)
            if (g.CodePoint == c)
                return &g;
        return nullptr;
    }

    FontFile font_;
    testio::TestImage page_;
};

TEST_F(FontFileTest, GlyphsAreSortedAndTheirBoxesLieInsideThePage)
{
    for (size_t i = 0; i < font_.Glyphs.size(); ++i) {
        const auto& g = font_.Glyphs[i];
        if (i > 0) {
            EXPECT_GT(g.CodePoint, font_.Glyphs[i - 1].CodePoint) << "glyph " << i;
        }
        EXPECT_LT(g.Page, font_.Pages);
        EXPECT_LE(g.X + g.W, page_.Width) << "code point " << g.CodePoint;
        EXPECT_LE(g.Y + g.H, page_.Height) << "code point " << g.CodePoint;
    }
}

TEST_F(FontFileTest, HoldsPrintableAsciiWithInkAndAdvances)
{
    for (uint32_t c = 32; c <= 126; ++c) {
        const GlyphRecord* g = Find(c);
        ASSERT_NE(g, nullptr) << "code point " << c;
        EXPECT_GT(g->Advance, 0) << "code point " << c;
        if (c == ' ')
            continue;
        int ink = 0;
        for (int y = g->Y; y < g->Y + g->H; ++y)
            for (int x = g->X; x < g->X + g->W; ++x)
                ink += page_.At(x, y)[3] > 128;
        EXPECT_GT(ink, 0) << "code point " << c;
    }
    // A few Latin-1 letters as well.
    EXPECT_NE(Find(0xE9), nullptr); // e acute
    EXPECT_NE(Find(0xDC), nullptr); // U diaeresis
}

// About 14 pixels from line to line: a line fits the 24-pixel heads-up bar
// (text at y 4) and panel lines 16 pixels apart do not touch.
TEST_F(FontFileTest, LinesFitTheBarAndDoNotTouchSixteenPixelsApart)
{
    EXPECT_GE(font_.LineHeight, 13);
    EXPECT_LE(font_.LineHeight, 15);
    EXPECT_GT(font_.BaseLine, 0);
    EXPECT_LT(font_.BaseLine, font_.LineHeight);
    int top = 1000, bottom = -1000;
    for (uint32_t c = 33; c <= 126; ++c) {
        const GlyphRecord* g = Find(c);
        ASSERT_NE(g, nullptr);
        top = std::min(top, int(g->OffsetY));
        bottom = std::max(bottom, g->OffsetY + g->H);
    }
    EXPECT_GE(4 + top, 0);
    EXPECT_LE(4 + bottom, 24);
    EXPECT_LT(bottom - top, 16);
    // Capitals stand on the base line.
    const GlyphRecord* e = Find('E');
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->OffsetY + e->H, font_.BaseLine);
}

TEST_F(FontFileTest, PageIsWhiteGlyphsOnTransparent)
{
    int transparent = 0, coloured = 0;
    for (size_t p = 0; p < page_.Rgba.size(); p += 4) {
        if (page_.Rgba[p + 3] == 0)
            ++transparent;
        else if (page_.Rgba[p] != 255 || page_.Rgba[p + 1] != 255 || page_.Rgba[p + 2] != 255)
            ++coloured;
    }
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(transparent, int(page_.Rgba.size() / 8)); // mostly empty page
}

// The game replaces the font's page with pack entry 1, so both must have the
// same layout: same size, and the same pixels.
TEST_F(FontFileTest, PageMatchesPackEntryOne)
{
    const auto packBytes = testio::ReadFileBytes(VALDRIN_DATA_PAK);
    std::vector<pack::PackEntry> entries;
    std::string error;
    ASSERT_TRUE(pack::ParsePack(packBytes, entries, error)) << error;
    ASSERT_FALSE(entries.empty());
    testio::TestImage entryOne;
    ASSERT_TRUE(testio::DecodePng(pack::EntryBytes(packBytes, entries[0]), entryOne, error)) << error;
    EXPECT_EQ(entryOne.Width, page_.Width);
    EXPECT_EQ(entryOne.Height, page_.Height);
    EXPECT_TRUE(entryOne.Rgba == page_.Rgba);
}

} // namespace
