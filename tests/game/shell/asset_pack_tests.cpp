// The picture pack and the font: the walk over the entries' lengths, the font's
// glyph page, and the stops on a missing or damaged file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/asset_pack.h"
#include "core/game_state.h"
#include "death_test_support.h"
#include "game_fixture.h"
#include "tests/support/pack_io.h"

namespace {

using AssetPackTest = GameTest;

// Uses the recorder's own hash function, so the result can be compared directly with the dataHash
// kept for a texture.
uint64_t Hash(const std::string& bytes) {
    return rec::HashBytes(bytes.data(), uint32_t(bytes.size()));
}

uint64_t HashOf(kvx_texture* texture) { return rec::Texture(rec::TextureId(texture)).dataHash; }

// Comparing both hash and size shows that the whole image reaches the engine without its length
// field. The chosen numbers include both ends of the pack: entry 1 has nothing before it, and 44
// is the last entry.
TEST_F(AssetPackTest, EntryOneIsTheFirstImageAndEntryNFollowsNMinusOneImages) {
    for (int n : {1, 2, 17, 43, 44}) {
        SCOPED_TRACE("entry " + std::to_string(n));
        kvx_texture* texture = LoadPackTexture(n);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(HashOf(texture), EntryHash(n));
        EXPECT_EQ(rec::Texture(rec::TextureId(texture)).dataSize, PackEntry(n).size());
    }
}

TEST_F(AssetPackTest, EachLoadReadsThePackAfreshAndWalksItFromTheStart) {
    const std::vector<std::string> entries = {"first image", "", "third", "fourth image"};
    WritePack(PackPath, entries);
    rec::ClearCalls();
    kvx_texture* texture = LoadPackTexture(4);
    EXPECT_EQ(HashOf(texture), Hash("fourth image"));
    // The dump is compared whole, so one extra or missing call fails the test. Each skipped entry
    // costs a four-byte length read and a seek by that length: 11 for "first image", 0 for the
    // empty entry, 5 for "third". The fourth length, 12, is used to fetch the image instead of
    // skipping it.
    EXPECT_EQ(rec::Dump(rec::Calls()),
              "mem_LoadFromFile \"data/data.pak\"\n"
              "mem_Read 4\n"
              "mem_Seek 11 2\n"
              "mem_Read 4\n"
              "mem_Seek 0 2\n"
              "mem_Read 4\n"
              "mem_Seek 5 2\n"
              "mem_Read 4\n"
              "mem_Get 12\n"
              "mem_Read 12\n"
              "tex_LoadFromMemory 16711935 1074 " +
                  std::to_string(rec::TextureId(texture)) + " \"png\"\n");

    // Nothing is kept between loads: a changed pack gives the changed entry.
    WritePack(PackPath, {"another first"});
    // Without this the first load's seeks and file load would still be in the log, and both checks
    // on the calls below would fail.
    rec::ClearCalls();
    EXPECT_EQ(HashOf(LoadPackTexture(1)), Hash("another first"));
    EXPECT_EQ(rec::Dump(rec::Calls()).find("mem_Seek"), std::string::npos);
    EXPECT_EQ(rec::CallsNamed("mem_LoadFromFile").size(), 1u);
}

TEST_F(AssetPackTest, ZeroLengthEntriesTakeFourBytesEach) {
    // An empty entry is still a length field of zero. Entry 3 therefore has its length at byte 8
    // and its 20 bytes of data from byte 12; entry 4's length is at 32 and entry 5's at 36. A walk
    // that passed over empty entries without counting them would return the wrong image.
    WritePack(PackPath, {"", "", "after two empty ones", "", "last"});
    EXPECT_EQ(HashOf(LoadPackTexture(3)), Hash("after two empty ones"));
    EXPECT_EQ(HashOf(LoadPackTexture(5)), Hash("last"));
}

TEST_F(AssetPackTest, TheFontsGlyphPageIsPackEntryOne) {
    // Entry 1 is 1 x 2 pixels: a glyph of 1 x 1 fits in it.
    const std::string font = FontFile(1, 1);
    WriteFile("data/engine.pak", font);
    LoadMainFont();
    const auto& g = Game();
    ASSERT_NE(g.MainFont, nullptr);
    // The font file has to be the first file loaded; the picture pack that supplies its page comes
    // after it.
    EXPECT_EQ(rec::CallsNamed("mem_LoadFromFile")[0].text, "data/engine.pak");
    EXPECT_EQ(g.MainFont->Pages[0], g.FontPageTexture);
    EXPECT_EQ(HashOf(g.MainFont->Pages[0]), EntryHash(1));
    // The page the font file brought is no longer the one shown.
    EXPECT_NE(HashOf(g.MainFont->Pages[0]), Hash(font));
}

// ---- Stops on bad data --------------------------------------------------------

using AssetPackDeathTest = ShellDeathTest;

// A pack of raw bytes, for the damaged ones.
void WriteRawPack(const std::string& bytes) { GameTest::WriteFile(PackPath, bytes); }

// Encodes a length field on its own, so that a damaged pack can claim a length that its data does
// not match. Building the string from iterators keeps the zero bytes of small lengths.
std::string Length(uint32_t length) {
    std::vector<uint8_t> bytes;
    testio::PutPackLength(bytes, length);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(AssetPackDeathTest, AMissingPackStopsTheGameNamingTheFile) {
    std::remove(PackPath);
    EXPECT_EXIT(LoadPackTexture(22), testing::ExitedWithCode(1),
                "entry 22 .*data/data.pak: the file is missing\\.");
}

TEST_F(AssetPackDeathTest, AnEmptyPackOrAFolderStopsTheGameSayingWhich) {
    WriteRawPack("");
    EXPECT_EXIT(LoadPackTexture(1), testing::ExitedWithCode(1),
                "entry 1 .*data/data.pak: the file is empty\\.");
    // The empty file must go first, since a folder cannot be created under a name that a file
    // still holds.
    std::remove(PackPath);
    std::filesystem::create_directory(PackPath);
    EXPECT_EXIT(LoadPackTexture(1), testing::ExitedWithCode(1),
                "entry 1 .*data/data.pak: it is a folder, not a file\\.");
    // Clears the folder away so that a pack file can be written under this name again.
    std::filesystem::remove(PackPath);
}

TEST_F(AssetPackDeathTest, AnEntryPastTheEndStopsTheGame) {
    EXPECT_EXIT(LoadPackTexture(45), testing::ExitedWithCode(1),
                "entry 45 .*data/data.pak: the pack ends after entry 44");
}

TEST_F(AssetPackDeathTest, ALengthPastTheEndOfTheFileStopsTheGame) {
    // The second entry claims ten bytes and holds three.
    WriteRawPack(Length(2) + "ab" + Length(10) + "abc");
    // The file is 13 bytes long: 4 + 2 for the first entry, 4 for the second length, and 3 of data
    // against the 10 claimed.
    EXPECT_EXIT(LoadPackTexture(2), testing::ExitedWithCode(1),
                "entry 2 .*data/data.pak: the pack is damaged: entry 2 claims 10 bytes, but only "
                "3 are left");
    // Walking past it is refused as well.
    EXPECT_EXIT(LoadPackTexture(3), testing::ExitedWithCode(1),
                "entry 3 .*data/data.pak: the pack is damaged: entry 2 claims 10 bytes");
}

TEST_F(AssetPackDeathTest, ALengthCutOffByTheEndOfTheFileStopsTheGame) {
    // The explicit size of 2 matters: built from the bare literal, the string would end at the
    // zero byte and hold one byte. The walk gets past entry 1 and then finds two of the four
    // length bytes it needs.
    WriteRawPack(Length(2) + "ab" + std::string("\x05\x00", 2));
    EXPECT_EXIT(LoadPackTexture(2), testing::ExitedWithCode(1),
                "entry 2 .*data/data.pak: the pack is damaged: the length of entry 2 is cut off");
}

TEST_F(AssetPackDeathTest, AnImageTheEngineRefusesStopsTheGame) {
    // The zero length is valid for the walk, so the stop comes from making the texture and not
    // from the check for a damaged pack.
    WritePack(PackPath, {"first", ""});
    EXPECT_EXIT(LoadPackTexture(2), testing::ExitedWithCode(1),
                "entry 2 .*data/data.pak: the engine could not make a picture of it");
}

TEST_F(AssetPackDeathTest, AMissingOrEmptyFontFileStopsTheGameNamingIt) {
    std::remove("data/engine.pak");
    EXPECT_EXIT(LoadMainFont(), testing::ExitedWithCode(1),
                "font data/engine.pak: the file is missing\\.");
    WriteFile("data/engine.pak", "");
    EXPECT_EXIT(LoadMainFont(), testing::ExitedWithCode(1),
                "font data/engine.pak: the file is empty\\.");
}

// The glyph boxes are read from the font file itself: the pack's page must
// hold them all, or every text would be lost.
TEST_F(AssetPackDeathTest, AGlyphPageTooSmallForTheFontStopsTheGameGivingBothSizes) {
    // The page is 1 x 2 pixels, so the first case fills it exactly and must still pass. The last
    // two exceed it by one pixel, in width and in height, which tests each dimension separately.
    const struct {
        int right, bottom;
        bool fits;
    } cases[] = {{1, 2, true}, {1, 1, true}, {2, 2, false}, {1, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.right) + " x " + std::to_string(c.bottom));
        WriteFile("data/engine.pak", FontFile(c.right, c.bottom));
        if (c.fits) {
            // A successful load simply returns, so the exit with code 0 is added to let the child
            // process report it. The outer parentheses keep the macro from taking the comma as the
            // end of an argument.
            EXPECT_EXIT((LoadMainFont(), std::exit(0)), testing::ExitedWithCode(0), "");
        } else {
            EXPECT_EXIT(LoadMainFont(), testing::ExitedWithCode(1),
                        "font data/engine.pak: its glyph page, entry 1 of the picture pack "
                        "data/data.pak, is 1 x 2 pixels, but the font's glyphs need " +
                            std::to_string(c.right) + " x " + std::to_string(c.bottom));
        }
    }
}

// A font the engine took but whose glyphs cannot be found in the file.
TEST_F(AssetPackDeathTest, AFontFileCutInItsGlyphsIsNotAValidFont) {
    const std::string font = FontFile(1, 1);
    // Dropping a single byte leaves everything before it intact, so the check has to notice even
    // the smallest cut.
    WriteFile("data/engine.pak", font.substr(0, font.size() - 1));
    EXPECT_EXIT(LoadMainFont(), testing::ExitedWithCode(1),
                "font data/engine.pak: it is not a valid font file");
}

}  // namespace
