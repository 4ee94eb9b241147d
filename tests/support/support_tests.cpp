// support_tests.cpp: the tests' own PNG and pack library: what other tests
// build their files with must itself be right.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/pack_io.h"
#include "tests/support/png_io.h"

namespace {

// Images are encoded in memory, decoded again and compared byte for byte, so encoders and decoder
// check one another. Packs are also compared with bytes written out by hand, so a mistake shared
// by builder and walker would still show. Damaged input is mostly made by altering good bytes. The
// header reader here has no bounds check: four bytes must lie at the offset before it is called.
uint32_t BigEndianAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
           uint32_t(bytes[at + 3]);
}

TEST(TestPng, RgbaPixelsComeBackAsWritten)
{
    // The third pixel is blue with alpha 0: premultiplying on the way would bring it back as 0, 0,
    // 0, 0, so this also proves that colour survives under transparency.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                       1, 2, 3, 4,     5, 6, 7, 8,     9, 10, 11, 12};
    testio::TestImage back;
    std::string error;
    ASSERT_TRUE(testio::DecodePng(testio::EncodePng(3, 2, rgba), back, error)) << error;
    EXPECT_EQ(back.Width, 3);
    EXPECT_EQ(back.Height, 2);
    EXPECT_EQ(back.Rgba, rgba);
}

TEST(TestPng, RgbPixelsComeBackOpaqueAtEveryCompression)
{
    const std::vector<uint8_t> rgb = {10, 20, 30, 40, 50, 60};
    for (int level : {1, 6, 9}) {
        testio::TestImage back;
        std::string error;
        ASSERT_TRUE(testio::DecodePng(testio::EncodeRgbPng(2, 1, rgb, level), back, error)) << error;
        EXPECT_EQ(back.Rgba, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255})) << level;
    }
}

TEST(TestPng, OneColourFillsTheWholeImage)
{
    testio::TestImage back;
    std::string error;
    ASSERT_TRUE(testio::DecodePng(testio::SolidPng(4, 3, 0x11223344), back, error)) << error;
    // At does not check its coordinates, so the size must hold before the loops read through it.
    ASSERT_EQ(back.Rgba.size(), 4u * 3u * 4u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(std::vector<uint8_t>(back.At(x, y), back.At(x, y) + 4),
                      (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}));
}

TEST(TestPng, PixelsThatDoNotMatchTheSizeGiveNoImage)
{
    // One byte short of 2 x 2 x 4 = 16, then one byte over 2 x 2 x 3 = 12: both directions must be
    // refused.
    EXPECT_TRUE(testio::EncodePng(2, 2, std::vector<uint8_t>(15)).empty());
    EXPECT_TRUE(testio::EncodeRgbPng(2, 2, std::vector<uint8_t>(13)).empty());
    EXPECT_TRUE(testio::SolidPng(0, 5, 0xFFFFFFFF).empty());
}

TEST(TestPng, AClaimedSizeStandsInTheHeaderWhileThePixelsAreMissing)
{
    // Nine bytes make one row of a filter byte and two RGBA pixels, where a row of the claimed
    // width needs 400001.
    const std::vector<uint8_t> png = testio::PngClaimingSize(100000, 70000, std::vector<uint8_t>(9, 0));
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4),
    // which puts the type at 12, the width at 16 and the height at 20.
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndianAt(png, 16), 100000u);
    EXPECT_EQ(BigEndianAt(png, 20), 70000u);
    testio::TestImage back;
    std::string error;
    EXPECT_FALSE(testio::DecodePng(png, back, error));
    EXPECT_FALSE(testio::DecodePng(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0}, back, error));
    EXPECT_EQ(error, "no PNG signature");
}

TEST(TestPack, EntriesWalkBackAsBuilt)
{
    // Empty entries stand first and between others, so the walker must step over a length with no
    // bytes after it.
    const std::vector<std::vector<uint8_t>> entries = {{}, {'x', 'y', 'z'}, {}, {7}};
    const std::vector<uint8_t> pack = testio::BuildPack(entries);
    EXPECT_EQ(pack, (std::vector<uint8_t>{0, 0, 0, 0, 3, 0, 0, 0, 'x', 'y', 'z', 0, 0, 0, 0, 1, 0, 0, 0, 7}));
    const testio::PackWalk walk = testio::WalkPack(pack);
    EXPECT_TRUE(walk.Whole);
    ASSERT_EQ(walk.Entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const testio::PackSlot& slot = walk.Entries[i];
        EXPECT_EQ(std::vector<uint8_t>(pack.begin() + long(slot.BytesAt()), pack.begin() + long(slot.End())),
                  entries[i]) << "entry " << i + 1;
    }
    EXPECT_EQ(walk.Entries.back().End(), pack.size());
}

// Damaged packs are walked as far as their lengths go.
TEST(TestPack, ADamagedPackIsWalkedAsFarAsItGoes)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t entries;
        uint32_t lastLength;
    };
    std::vector<uint8_t> good = testio::BuildPack({{1, 2}, {3}});
    std::vector<uint8_t> trailing = good;
    trailing.insert(trailing.end(), {9, 0});
    std::vector<uint8_t> pastTheEnd = good;
    // This length is appended at offset 11, so its entry starts at 15. A 32-bit sum 15 +
    // 0xFFFFFFFF would wrap to 14 and seem to fit in the 16 bytes.
    testio::PutPackLength(pastTheEnd, 0xFFFFFFFFu);
    pastTheEnd.push_back(0x89);
    // The second length is still complete, so its entry is listed although its one byte is gone.
    std::vector<uint8_t> cutInside(good.begin(), good.end() - 1);
    const Case cases[] = {
        {"half a length after the last entry", trailing, 2, 1},
        {"a length past the end", pastTheEnd, 3, 0xFFFFFFFFu},
        {"the last entry cut short", cutInside, 2, 1},
        {"fewer bytes than a length", {1, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testio::PackWalk walk = testio::WalkPack(c.bytes);
        EXPECT_FALSE(walk.Whole);
        ASSERT_EQ(walk.Entries.size(), c.entries);
        // back() on an empty vector is undefined, and the last case has no entries.
        if (c.entries > 0) {
            EXPECT_EQ(walk.Entries.back().Length, c.lastLength);
        }
    }
    EXPECT_TRUE(testio::WalkPack({}).Whole) << "an empty pack holds no entry and nothing more";
}

} // namespace
