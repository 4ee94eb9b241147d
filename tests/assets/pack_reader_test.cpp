// pack_reader_test.cpp: the pack walk on hand-built packs: entry 1 first,
// lengths little-endian, each entry found after exactly the ones before it;
// damaged packs refused with the entry named.
#include <gtest/gtest.h>

#include "damaged_packs.h"
#include "pack_reader.h"

namespace {

// Most of these tests build a pack in memory with PutPackEntry, run ParsePack on it and compare
// the entries it reports with the images that went in. An entry is only an offset and a length, so
// EntryBytes needs the same pack again to reach the image. The parameterised suite at the end runs
// ParsePack on each pack from DamagedPacks and looks for the bad entry's number in the message.
TEST(PackReader, WalksEntriesInFileOrder)
{
    const auto a = testio::SolidPng(2, 3, 0xFF0000FF);
    const auto b = testio::SolidPng(5, 1, 0x00FF00FF);
    std::vector<uint8_t> pack;
    testio::PutPackEntry(pack, a);
    testio::PutPackEntry(pack, b);
    std::vector<pack::PackEntry> entries;
    std::string error;
    ASSERT_TRUE(pack::ParsePack(pack, entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Offset, 4u);
    EXPECT_EQ(entries[0].Length, a.size());
    // An offset points past the entry's own four-byte length. If the first image took 70 bytes,
    // the second would start at 4 + 70 + 4 = 78.
    EXPECT_EQ(entries[1].Offset, 4 + a.size() + 4);
    EXPECT_EQ(entries[1].Length, b.size());
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(pack::PngSize(pack::EntryBytes(pack, entries[1]), w, h));
    EXPECT_EQ(w, 5u);
    EXPECT_EQ(h, 1u);
}

TEST(PackReader, ReadsLengthsLittleEndian)
{
    // An image padded to 0x0102 bytes: its length is stored 02 01 00 00.
    auto img = testio::SolidPng(1, 1, 0xFFFFFFFF);
    ASSERT_LT(img.size(), 0x102u);
    img.resize(0x102, 0);
    std::vector<uint8_t> pack;
    testio::PutPackEntry(pack, img);
    ASSERT_EQ(pack[0], 0x02);
    ASSERT_EQ(pack[1], 0x01);
    std::vector<pack::PackEntry> entries;
    std::string error;
    ASSERT_TRUE(pack::ParsePack(pack, entries, error)) << error;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Length, 0x102u);
}

TEST(PackReader, AnEmptyBufferHoldsNoEntries)
{
    // The list starts with a stale entry, so the test also shows that ParsePack empties it.
    std::vector<pack::PackEntry> entries{{1, 1}};
    std::string error;
    EXPECT_TRUE(pack::ParsePack({}, entries, error));
    EXPECT_TRUE(entries.empty());
}

TEST(PackReader, PngSizeRefusesWhatIsNotAPngHeader)
{
    auto img = testio::SolidPng(3, 2, 0xFFFFFFFF);
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(pack::PngSize(img, w, h));
    auto wrongChunk = img;
    wrongChunk[12] = 'X'; // "IHDR" becomes "XHDR"
    EXPECT_FALSE(pack::PngSize(wrongChunk, w, h));
    auto zeroWidth = img;
    // The width fills bytes 16 to 19, after the signature (8), the chunk length (4) and the chunk
    // type (4).
    std::fill(zeroWidth.begin() + 16, zeroWidth.begin() + 20, 0);
    EXPECT_FALSE(pack::PngSize(zeroWidth, w, h));
    // Twenty bytes end just before the height.
    EXPECT_FALSE(pack::PngSize(std::span<const uint8_t>(img.data(), 20), w, h));
}

class DamagedPackReading : public testing::TestWithParam<DamagedPack> {};

TEST_P(DamagedPackReading, IsRefusedNamingTheEntry)
{
    const auto bytes = GetParam().Make();
    std::vector<pack::PackEntry> entries;
    std::string error;
    EXPECT_FALSE(pack::ParsePack(bytes, entries, error));
    // The colon closes the number, so "entry 1:" does not match "entry 12:".
    EXPECT_NE(error.find("entry " + std::to_string(GetParam().BadEntry) + ":"), std::string::npos)
        << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPackReading, testing::ValuesIn(DamagedPacks()),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
