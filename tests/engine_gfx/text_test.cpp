// text_test.cpp: drawing text with the test font: placement, scale and step,
// tint and alpha, centring, line feeds, missing characters, replaced pages,
// and text wrapped into a rectangle.
#include "text.h"

#include <gtest/gtest.h>

#include "gfx_support.h"

namespace {

using namespace gfx;

// A renderer and the test font (see gfx_support.h for its glyphs).
class TextTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        bytes_ = TestFont().Build();
        kvx_memory mem = MemoryOf(bytes_);
        font_ = font_LoadFromMemory(&mem);
        ASSERT_NE(font_, nullptr);
    }

    Box DrawnBox(const char* text, float scale, float step, uint32_t flags = KVX_TEXT_LEFT) {
        Clear();
        text_DrawEx(font_, 100, 50, scale, step, text, 255, kWhite, flags);
        return LitBox({0, 0, 400, 200});
    }

    std::vector<uint8_t> bytes_;
    kvx_font* font_ = nullptr;
};

TEST_F(TextTest, GlyphsFollowThePenWithScaleAndStep) {
    const struct {
        const char* text;
        float scale, step;
        Box box;
    } cases[] = {
        {"A", 1, 0, {100, 50, 103, 55}},
        {"AA", 1, 0, {100, 50, 108, 55}},        // second A at 105
        {"AA", 1, 2, {100, 50, 110, 55}},        // step: two more pixels between letters
        {"AA", 2, 0, {100, 50, 117, 61}},        // glyphs and advances doubled
        {"AA", 2, 2, {100, 50, 119, 61}},        // step is not scaled
        {" A", 1, 0, {103, 50, 106, 55}},        // a blank moves the pen only
        {"AB", 1, 0, {100, 50, 106, 55}},        // B is lit in its two left columns
        {"\xC3\x84", 1, 0, {100, 52, 103, 57}},  // U+00C4, placed 2 pixels down
        {"", 1, 0, kNoBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DrawnBox(c.text, c.scale, c.step), c.box);
    }
}

TEST_F(TextTest, MissingCharactersAreDrawnAsQuestionMarks) {
    // 'Z' and the two bytes of U+00E9 are each one missing character; '?' is 2 pixels wide,
    // advance 3.
    EXPECT_EQ(DrawnBox("Z", 1, 0), (Box{100, 50, 101, 55}));
    EXPECT_EQ(DrawnBox("\xC3\xA9"
                       "A",
                       1, 0),
              (Box{100, 50, 106, 55}));
    // A broken UTF-8 sequence: one '?' for the stray byte, then the A.
    EXPECT_EQ(DrawnBox("\xC3"
                       "A",
                       1, 0),
              (Box{100, 50, 106, 55}));
}

TEST_F(TextTest, MissingCharactersAreSkippedWithoutAQuestionMark) {
    FontParts parts = TestFont();
    parts.glyphs.erase(parts.glyphs.begin() + 1);  // the '?'
    std::vector<uint8_t> bytes = parts.Build();
    kvx_memory mem = MemoryOf(bytes);
    kvx_font* font = font_LoadFromMemory(&mem);
    ASSERT_NE(font, nullptr);
    text_DrawEx(font, 100, 50, 1, 0, "ZA", 255, kWhite, 0);
    EXPECT_EQ(LitBox({0, 0, 400, 200}), (Box{100, 50, 103, 55}));
}

TEST_F(TextTest, ColourTintsTheGlyphsAndAlphaBlendsThem) {
    text_DrawEx(font_, 100, 50, 1, 0, "A", 255, 0xFFFF00, 0);
    EXPECT_EQ(Pixel(101, 52), 0xFFFF00u);
    text_DrawEx(font_, 200, 50, 1, 0, "A", 255, 0x000000, 0);
    EXPECT_EQ(LitBox({190, 40, 230, 70}), kNoBox) << "black on black";
    Clear(kBlue);
    text_DrawEx(font_, 100, 50, 1, 0, "A", 128, kWhite, 0);
    uint32_t mixed = Pixel(101, 52);
    EXPECT_NEAR(Red(mixed), 128, 2);
    EXPECT_NEAR(Blue(mixed), 255, 2);
    text_DrawEx(font_, 100, 50, 1, 0, "A", 0, kWhite, 0);
    EXPECT_EQ(Pixel(101, 52), mixed) << "alpha 0 adds nothing";
}

TEST_F(TextTest, CentreFlagCentresEachLineOnX) {
    // "AA" is 10 wide: it starts at 95.
    EXPECT_EQ(DrawnBox("AA", 1, 0, KVX_TEXT_CENTER), (Box{95, 50, 103, 55}));
    // With step 2 it is 12 wide; at scale 2, 22.
    EXPECT_EQ(DrawnBox("AA", 1, 2, KVX_TEXT_CENTER), (Box{94, 50, 104, 55}));
    EXPECT_EQ(DrawnBox("AA", 2, 2, KVX_TEXT_CENTER), (Box{89, 50, 108, 61}));
    // Two lines of different widths, each centred on its own (the second
    // starts at 97.5, rounded to a whole pixel).
    Clear();
    text_DrawEx(font_, 100, 50, 1, 0, "AAAA\nA", 255, kWhite, KVX_TEXT_CENTER);
    EXPECT_EQ(LitBox({0, 50, 400, 55}), (Box{90, 50, 108, 55}));
    EXPECT_EQ(LitBox({0, 58, 400, 63}), (Box{98, 58, 101, 63}));
}

TEST_F(TextTest, LineFeedsStartNewLines) {
    EXPECT_EQ(DrawnBox("A\nA", 1, 0), (Box{100, 50, 103, 63}));
    EXPECT_EQ(DrawnBox("A\n\nA", 1, 0), (Box{100, 50, 103, 71}));
    EXPECT_EQ(LitBox({0, 56, 400, 65}), kNoBox) << "the empty line";
    EXPECT_EQ(DrawnBox("A\r\nA", 1, 0), (Box{100, 50, 103, 63})) << "carriage return not drawn";
    EXPECT_EQ(DrawnBox("A\nA", 2, 0), (Box{100, 50, 107, 77})) << "line height scales";
}

TEST_F(TextTest, PageIsReadAtDrawTime) {
    // The game puts its own texture of the same layout in place of page 0.
    std::vector<uint8_t> png = EncodePng(16, 8, TestFontPage(Opaque(kRed)));
    kvx_memory mem = MemoryOf(png);
    kvx_texture* replacement = tex_LoadFromMemory(&mem, "png", kMagenta, kGameFlags);
    ASSERT_NE(replacement, nullptr);
    text_DrawEx(font_, 100, 50, 1, 0, "A", 255, kWhite, 0);
    EXPECT_EQ(Pixel(101, 52), kWhite);
    font_->Pages[0] = replacement;
    text_DrawEx(font_, 200, 50, 1, 0, "A", 255, kWhite, 0);
    EXPECT_EQ(Pixel(201, 52), kRed);
    font_->Pages[0] = nullptr;
    text_DrawEx(font_, 300, 50, 1, 0, "A", 255, kWhite, 0);
    EXPECT_EQ(LitBox({290, 40, 330, 70}), kNoBox);
}

TEST_F(TextTest, NothingToDrawIsHarmless) {
    kvx_rect rect{0, 0, 100, 100};
    text_DrawEx(nullptr, 10, 10, 1, 0, "A", 255, kWhite, 0);
    text_DrawEx(font_, 10, 10, 1, 0, nullptr, 255, kWhite, 0);
    text_DrawEx(font_, 10, 10, 0, 0, "A", 255, kWhite, 0);
    text_DrawInRectEx(nullptr, &rect, "A", 1, 0, 255, kWhite, 0);
    text_DrawInRectEx(font_, nullptr, "A", 1, 0, 255, kWhite, 0);
    text_DrawInRectEx(font_, &rect, nullptr, 1, 0, 255, kWhite, 0);
    EXPECT_EQ(LitBox({0, 0, 120, 120}), kNoBox);
}

TEST_F(TextTest, FontLoadedBeforeTheRendererDrawsOnceThereIsOne) {
    kvx::UseRenderer(nullptr);
    kvx_memory mem = MemoryOf(bytes_);
    kvx_font* font = font_LoadFromMemory(&mem);
    ASSERT_NE(font, nullptr);
    kvx::UseRenderer(renderer_);
    text_DrawEx(font, 100, 50, 1, 0, "A", 255, kWhite, 0);
    EXPECT_EQ(LitBox({0, 0, 400, 200}), (Box{100, 50, 103, 55}));
}

TEST_F(TextTest, WrappedTextStaysInsideTheRectangle) {
    // Lines are 8 high; "AA" is 10 wide, a blank 3.
    const struct {
        const char* name;
        const char* text;
        float w, h;
        uint32_t flags;
        Box box;
    } cases[] = {
        {"wraps at the blank", "AA AA", 12, 16, 0, {300, 100, 308, 113}},
        {"third line does not fit", "AA AA AA", 12, 16, 0, {300, 100, 308, 113}},
        {"second line would end below", "AA AA", 12, 15, 0, {300, 100, 308, 105}},
        {"no line fits", "AA", 40, 7, 0, kNoBox},
        {"fits on one line", "AA AA", 23, 16, 0, {300, 100, 321, 105}},
        {"blanks at the break dropped", "AA    AA", 12, 16, 0, {300, 100, 308, 113}},
        {"two line feeds give an empty line", "A\n\nA", 100, 24, 0, {300, 100, 303, 121}},
        {"line feed then wrap", "A\nAA AA", 12, 24, 0, {300, 100, 308, 121}},
        {"word wider than the line broken", "AAAAA", 12, 24, 0, {300, 100, 308, 121}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        kvx_rect rect{300, 100, c.w, c.h};
        text_DrawInRectEx(font_, &rect, c.text, 1, 0, 255, kWhite, c.flags);
        EXPECT_EQ(LitBox({200, 50, 500, 200}), c.box);
    }
}

TEST_F(TextTest, WrappedLinesPlacedAsExpected) {
    kvx_rect rect{300, 100, 30, 40};
    text_DrawInRectEx(font_, &rect, "AAAA AA\n\nA", 1, 0, 255, kWhite, KVX_TEXT_CENTER);
    // "AAAA AA" is 33 wide: "AAAA" (20) and "AA" (10), each centred in 30; the
    // last "A" starts at 312.5, rounded to a whole pixel.
    EXPECT_EQ(LitBox({200, 100, 500, 105}), (Box{305, 100, 323, 105}));
    EXPECT_EQ(LitBox({200, 108, 500, 113}), (Box{310, 108, 318, 113}));
    EXPECT_EQ(LitBox({200, 116, 500, 123}), kNoBox);
    EXPECT_EQ(LitBox({200, 124, 500, 129}), (Box{313, 124, 316, 129}));
}

TEST_F(TextTest, WrapUsesScaleAndStep) {
    // At scale 2 "AA" is 20 wide; with step 2, 22: it no longer fits 21.
    kvx_rect rect{300, 100, 21, 64};
    text_DrawInRectEx(font_, &rect, "AA", 2, 0, 255, kWhite, 0);
    EXPECT_EQ(LitBox({200, 50, 500, 200}), (Box{300, 100, 317, 111}));
    Clear();
    text_DrawInRectEx(font_, &rect, "AA", 2, 2, 255, kWhite, 0);
    EXPECT_EQ(LitBox({200, 50, 500, 200}), (Box{300, 100, 307, 127}));
}

TEST_F(TextTest, TextWidthIsTheWidestLine) {
    EXPECT_FLOAT_EQ(kvx::TextWidth(font_, "AA", 1, 0), 10);
    EXPECT_FLOAT_EQ(kvx::TextWidth(font_, "AA", 1, 2), 12);
    EXPECT_FLOAT_EQ(kvx::TextWidth(font_, "AA", 2, 0), 20);
    EXPECT_FLOAT_EQ(kvx::TextWidth(font_, "A\nAAA\nAA", 1, 0), 15);
    EXPECT_FLOAT_EQ(kvx::TextWidth(font_, "\xC3\xA9", 1, 0), 3);
    EXPECT_FLOAT_EQ(kvx::TextWidth(font_, "", 1, 0), 0);
    EXPECT_FLOAT_EQ(kvx::TextWidth(nullptr, "AA", 1, 0), 0);
    EXPECT_FLOAT_EQ(kvx::TextLineHeight(font_, 2), 16);
}

}  // namespace
