// font_test.cpp: reading font files: a good one, and each kind of damage refused.
#include "font.h"

#include <gtest/gtest.h>

#include <functional>

#include "gfx_support.h"

namespace {

using namespace gfx;

// Builds small font files in memory and reads them back, through font_LoadFromMemory, which gives
// a kvx_font with textures, and through kvx::ParseFont, which fills a plain FontFile and a reason.
// Each damage case starts from a fresh TestFont and spoils it either in the parts before Build or
// in the finished bytes, then looks for its own words in the log. FontTest takes its renderer and
// cleared picture from RendererTest; the parser test at the end runs without them.
class FontTest : public RendererTest {};

TEST_F(FontTest, GoodFileGivesTheRecordWithItsPages) {
    std::vector<uint8_t> bytes = TestFont().Build();
    kvx_memory mem = MemoryOf(bytes);
    kvx_font* font = font_LoadFromMemory(&mem);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Count, 1);
    ASSERT_NE(font->Pages, nullptr);
    ASSERT_NE(font->Pages[0], nullptr);
    EXPECT_EQ(kvx::TextureWidth(font->Pages[0]), 16);
    EXPECT_EQ(kvx::TextureHeight(font->Pages[0]), 8);
    const kvx::FontInfo* info = kvx::InfoOf(font);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->lineHeight, 8);
    const kvx::Glyph* b = kvx::FindGlyph(*info, 'B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 4);
    EXPECT_EQ(b->advance, 5);
    const kvx::Glyph* umlaut = kvx::FindGlyph(*info, 0xC4);
    ASSERT_NE(umlaut, nullptr);
    EXPECT_EQ(umlaut->offsetY, 2);
    // The font has a '?' glyph, but FindGlyph does not fall back on it: a code missing from the
    // table gives null, even 0xC5, one past the last code.
    EXPECT_EQ(kvx::FindGlyph(*info, 'Z'), nullptr);
    EXPECT_EQ(kvx::FindGlyph(*info, 0xC5), nullptr);
}

TEST_F(FontTest, SeveralPagesAreRead) {
    FontParts parts = TestFont();
    parts.pages.push_back(EncodePng(32, 4, std::vector<uint32_t>(32 * 4, 0xFFFFFFFF)));
    // The box ends at 20 + 12 = 32 and 0 + 4 = 4, exactly on the edges of the 32 x 4 page, and
    // must be accepted. It would not fit page 0, which is 16 wide, so a box has to be measured
    // against the page it names. The code is above 0xC4, which keeps the table in order.
    parts.glyphs.push_back({0x4E00, 1, 20, 0, 12, 4, 0, 0, 13});
    std::vector<uint8_t> bytes = parts.Build();
    kvx::FontFile file;
    std::string reason;
    ASSERT_TRUE(kvx::ParseFont(bytes.data(), bytes.size(), file, reason)) << reason;
    ASSERT_EQ(file.pages.size(), 2u);
    EXPECT_EQ(file.pages[1].width, 32);
    ASSERT_EQ(file.glyphs.size(), 6u);
    EXPECT_EQ(file.glyphs[5].code, 0x4E00u);
    EXPECT_EQ(file.glyphs[5].page, 1);
}

// Overwrites four bytes in place, low byte first as Build writes them, so 65537 becomes 01 00 01
// 00. There is no bounds check: at + 4 must not exceed the size.
void SetU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST_F(FontTest, DamagedFilesGiveNoFontAndALogLine) {
    struct Damage {
        const char* name;
        std::function<void(FontParts&)> parts;             // damage before writing
        std::function<void(std::vector<uint8_t>&)> bytes;  // damage after writing
        const char* logged;                                // part of the log line
    };
    const std::vector<uint8_t> junk(40, 0x5A);
    // Byte damage relies on Build's layout: a 16-byte header with the glyph count at offset 12,
    // then the first page's length at offset 16. So 15 bytes is one short of a header, and 18 cuts
    // the length field in half. Glyphs 2, 3 and 4 are 'A', 'B' and U+00C4. Moving the last to x 13
    // ends it at 17 on a page 16 wide; 0xFFFF + 4 would wrap to 3 in 16 bits and seem to fit.
    const Damage damages[] = {
        {"shorter than the header", nullptr, [](auto& b) { b.resize(15); }, "header"},
        {"wrong mark", [](auto& p) { p.magic = "KVXG"; }, nullptr, "KVXF"},
        {"version 2", [](auto& p) { p.version = 2; }, nullptr, "version 2"},
        {"no pages", [](auto& p) { p.pages.clear(); }, nullptr, "0 pages"},
        {"17 pages", [](auto& p) { p.pages.resize(17, p.pages[0]); }, nullptr, "17 pages"},
        {"line height 0", [](auto& p) { p.lineHeight = 0; }, nullptr, "line height"},
        {"base line below the line", [](auto& p) { p.baseLine = 9; }, nullptr, "base line"},
        {"no glyphs", [](auto& p) { p.glyphs.clear(); }, nullptr, "0 glyphs"},
        {"more than 65536 glyphs", nullptr, [](auto& b) { SetU32(b, 12, 65537); }, "65537 glyphs"},
        {"page length past the end", nullptr, [](auto& b) { SetU32(b, 16, 1u << 30); },
         "past the end"},
        {"page length field cut off", nullptr, [](auto& b) { b.resize(18); }, "past the end"},
        {"page not a PNG", [&](auto& p) { p.pages[0] = junk; }, nullptr,
         "page 0: unreadable PNG header"},
        {"page PNG cut short",
         [](auto& p) { p.pages[0].erase(p.pages[0].end() - 16, p.pages[0].end()); }, nullptr,
         "page 0: damaged"},
        {"glyph count above the table", nullptr, [](auto& b) { SetU32(b, 12, 6); }, "glyph table"},
        {"glyph table cut short", nullptr, [](auto& b) { b.pop_back(); }, "glyph table"},
        {"bytes after the last glyph", nullptr, [](auto& b) { b.push_back(0); }, "glyph table"},
        {"code points out of order", [](auto& p) { std::swap(p.glyphs[2], p.glyphs[3]); }, nullptr,
         "out of order"},
        {"code point twice", [](auto& p) { p.glyphs[3].code = p.glyphs[2].code; }, nullptr,
         "out of order"},
        {"code point past the last character", [](auto& p) { p.glyphs[4].code = 0x110000; },
         nullptr, "not a character"},
        {"glyph on a missing page", [](auto& p) { p.glyphs[2].page = 1; }, nullptr,
         "page 1 does not exist"},
        {"glyph box past the right edge", [](auto& p) { p.glyphs[4].x = 13; }, nullptr,
         "outside its page"},
        {"glyph box past the bottom", [](auto& p) { p.glyphs[2].y = 3; }, nullptr,
         "outside its page"},
        {"glyph box past a 16-bit sum", [](auto& p) { p.glyphs[2].x = 0xFFFF; }, nullptr,
         "outside its page"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        FontParts parts = TestFont();
        // An empty std::function tests false, so a case runs just the damage it sets. Bytes are
        // changed before MemoryOf takes their address and size, which a later resize would make
        // stale.
        if (d.parts) d.parts(parts);
        std::vector<uint8_t> bytes = parts.Build();
        if (d.bytes) d.bytes(bytes);
        kvx_memory mem = MemoryOf(bytes);
        testing::internal::CaptureStderr();
        kvx_font* font = font_LoadFromMemory(&mem);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(font, nullptr);
        EXPECT_NE(log.find("font not loaded"), std::string::npos) << log;
        EXPECT_NE(log.find(d.logged), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(font_LoadFromMemory(nullptr), nullptr);
    kvx_memory empty{nullptr, 0, 0};
    EXPECT_EQ(font_LoadFromMemory(&empty), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("font not loaded"), std::string::npos);
}

TEST(FontParse, ParserNeedsNoRenderer) {
    kvx::UseRenderer(nullptr);
    std::vector<uint8_t> bytes = TestFont().Build();
    kvx::FontFile file;
    std::string reason;
    ASSERT_TRUE(kvx::ParseFont(bytes.data(), bytes.size(), file, reason)) << reason;
    EXPECT_EQ(file.lineHeight, 8);
    EXPECT_EQ(file.baseLine, 6);
    EXPECT_EQ(file.glyphs.size(), 5u);
    ASSERT_EQ(file.pages.size(), 1u);
    EXPECT_EQ(file.pages[0].pixels.size(), 16u * 8u);
    // Every prefix of the file is refused, none read past its end.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // When the loop starts, file still holds the five glyphs and one page of the good parse,
        // so a refusal has to empty it as well as return false.
        EXPECT_FALSE(kvx::ParseFont(bytes.data(), n, file, reason)) << n;
        EXPECT_TRUE(file.glyphs.empty() && file.pages.empty());
    }
}

}  // namespace
