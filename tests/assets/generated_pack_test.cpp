// generated_pack_test.cpp: the pack the build draws, held against the art
// table of the design: every entry decodes and has its frame size and frame
// count, the widget states look as they should, and no pixel is the colour
// the engine keys out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pack_reader.h"
#include "tests/support/png_io.h"

namespace {

// The art table: entry, frame width and height, frame count (0: used whole,
// any size unless a size is given).
struct ArtRow {
    int Entry;
    int FrameW, FrameH, Frames;
};

constexpr ArtRow ArtTable[] = {
    {1, 0, 0, 0},      {2, 48, 64, 3},    {3, 48, 64, 3},    {4, 48, 64, 3},
    {5, 48, 64, 3},    {6, 48, 64, 3},    {7, 48, 64, 3},    {8, 8, 32, 9},
    {10, 240, 60, 0},  {11, 48, 48, 2},   {12, 48, 48, 2},   {13, 48, 48, 2},
    {14, 48, 64, 3},   {15, 48, 64, 3},   {16, 48, 64, 3},   {17, 48, 25, 3},
    {18, 48, 48, 0},   {19, 48, 48, 2},   {20, 16, 64, 0},   {21, 48, 48, 4},
    {22, 240, 24, 0},  {23, 48, 48, 2},   {24, 48, 48, 2},   {25, 48, 48, 2},
    {26, 12, 12, 2},   {27, 128, 128, 0}, {28, 48, 64, 3},   {29, 48, 64, 3},
    {30, 48, 64, 3},   {31, 48, 48, 6},   {33, 14, 24, 7},   {34, 16, 16, 0},
    {35, 16, 16, 0},   {36, 16, 16, 0},   {37, 16, 16, 0},   {38, 48, 64, 3},
    {39, 154, 42, 3},  {40, 48, 64, 3},   {41, 48, 64, 3},   {42, 48, 64, 3},
    {43, 48, 48, 2},   {44, 0, 0, 0},
};

// The generated pack, read and decoded once for all tests.
class GeneratedPack : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        bytes_ = testio::ReadFileBytes(VALDRIN_DATA_PAK);
        std::string error;
        parsed_ = pack::ParsePack(bytes_, entries_, error);
        parseError_ = error;
        images_.assign(entries_.size(), testio::TestImage{});
        decoded_.assign(entries_.size(), false);
        for (size_t i = 0; i < entries_.size(); ++i)
            decoded_[i] = testio::DecodePng(pack::EntryBytes(bytes_, entries_[i]), images_[i], error);
    }

    static const testio::TestImage& Image(int entry) { return images_.at(size_t(entry - 1)); }

    static inline std::vector<uint8_t> bytes_;
    static inline std::vector<pack::PackEntry> entries_;
    static inline std::vector<testio::TestImage> images_;
    static inline std::vector<bool> decoded_;
    static inline bool parsed_ = false;
    static inline std::string parseError_;
};

// Mean brightness of one frame, counting only the pixels that are drawn.
double FrameBrightness(const testio::TestImage& img, int frame, int frameW)
{
    double sum = 0, weight = 0;
    for (int y = 0; y < img.Height; ++y)
        for (int x = frame * frameW; x < (frame + 1) * frameW; ++x) {
            const uint8_t* p = img.At(x, y);
            const double a = p[3] / 255.0;
            sum += a * (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]);
            weight += a;
        }
    return weight > 0 ? sum / weight : 0;
}

bool FramesEqual(const testio::TestImage& img, int a, int b, int frameW)
{
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < frameW; ++x)
            for (int c = 0; c < 4; ++c)
                if (img.At(a * frameW + x, y)[c] != img.At(b * frameW + x, y)[c])
                    return false;
    return true;
}

TEST_F(GeneratedPack, HoldsFortyFourEntriesThatAllDecode)
{
    ASSERT_TRUE(parsed_) << parseError_;
    ASSERT_EQ(entries_.size(), 44u);
    for (size_t i = 0; i < entries_.size(); ++i)
        EXPECT_TRUE(decoded_[i]) << "entry " << i + 1;
}

TEST_F(GeneratedPack, EveryEntryHasTheFrameSizeAndCountOfTheArtTable)
{
    ASSERT_EQ(entries_.size(), 44u);
    for (const auto& row : ArtTable) {
        SCOPED_TRACE("entry " + std::to_string(row.Entry));
        const testio::TestImage& img = Image(row.Entry);
        if (row.FrameW == 0) { // whole, any size: a real picture, not a placeholder
            EXPECT_GE(img.Width, 32);
            EXPECT_GE(img.Height, 32);
            continue;
        }
        const int frames = row.Frames > 0 ? row.Frames : 1;
        EXPECT_EQ(img.Width, row.FrameW * frames);
        EXPECT_EQ(img.Height, row.FrameH);
    }
}

TEST_F(GeneratedPack, UnusedEntriesAreTinyValidImages)
{
    ASSERT_EQ(entries_.size(), 44u);
    for (const int entry : {9, 32}) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        EXPECT_TRUE(decoded_[size_t(entry - 1)]);
        EXPECT_LE(Image(entry).Width, 4);
        EXPECT_LE(Image(entry).Height, 4);
        EXPECT_LT(entries_[size_t(entry - 1)].Length, 200u);
    }
}

TEST_F(GeneratedPack, NoPixelIsTheColourTheEngineKeysOut)
{
    ASSERT_EQ(entries_.size(), 44u);
    for (size_t i = 0; i < images_.size(); ++i) {
        const testio::TestImage& img = images_[i];
        int keyed = 0;
        for (size_t p = 0; p + 3 < img.Rgba.size(); p += 4)
            if (img.Rgba[p + 3] > 0 && img.Rgba[p] == 0xFF && img.Rgba[p + 1] == 0 &&
                img.Rgba[p + 2] == 0xFF)
                ++keyed;
        EXPECT_EQ(keyed, 0) << "entry " << i + 1;
    }
}

// Backgrounds cover their area completely; sprites that lie over other
// pictures use real transparency round their shapes.
TEST_F(GeneratedPack, BackgroundsAreOpaqueAndSpritesHaveTransparentEdges)
{
    ASSERT_EQ(entries_.size(), 44u);
    auto alphaRange = [](const testio::TestImage& img, int& lo, int& hi) {
        lo = 255, hi = 0;
        for (size_t p = 3; p < img.Rgba.size(); p += 4) {
            lo = std::min<int>(lo, img.Rgba[p]);
            hi = std::max<int>(hi, img.Rgba[p]);
        }
    };
    int lo = 0, hi = 0;
    for (const int entry : {10, 20, 22, 27}) {
        alphaRange(Image(entry), lo, hi);
        EXPECT_EQ(lo, 255) << "entry " << entry << " should be opaque";
    }
    for (const int entry : {1, 8, 18, 21, 31, 33, 34, 44}) {
        alphaRange(Image(entry), lo, hi);
        EXPECT_EQ(lo, 0) << "entry " << entry << " should have transparent parts";
        EXPECT_GT(hi, 100) << "entry " << entry << " should have visible parts";
    }
}

// The ground tiles edge to edge: the step across the seam is no bigger than
// between neighbouring columns (or rows) inside the tile.
TEST_F(GeneratedPack, GroundTileIsSeamless)
{
    ASSERT_EQ(entries_.size(), 44u);
    const testio::TestImage& g = Image(27);
    ASSERT_EQ(g.Width, 128);
    auto columnStep = [&](int a, int b) {
        double d = 0;
        for (int y = 0; y < g.Height; ++y)
            for (int c = 0; c < 3; ++c)
                d += std::abs(int(g.At(a, y)[c]) - int(g.At(b, y)[c]));
        return d / g.Height;
    };
    auto rowStep = [&](int a, int b) {
        double d = 0;
        for (int x = 0; x < g.Width; ++x)
            for (int c = 0; c < 3; ++c)
                d += std::abs(int(g.At(x, a)[c]) - int(g.At(x, b)[c]));
        return d / g.Width;
    };
    double insideColumns = 0, insideRows = 0;
    for (int i = 0; i + 1 < 128; ++i) {
        insideColumns += columnStep(i, i + 1) / 127;
        insideRows += rowStep(i, i + 1) / 127;
    }
    EXPECT_LE(columnStep(127, 0), 1.5 * insideColumns + 0.5);
    EXPECT_LE(rowStep(127, 0), 1.5 * insideRows + 0.5);
}

// Buttons: frame 2 (pointer over) lighter and frame 3 (pressed) darker than
// frame 1. The crystal can never be bought, so all its frames look the same.
TEST_F(GeneratedPack, ButtonFramesShowPointerOverAndPressed)
{
    ASSERT_EQ(entries_.size(), 44u);
    for (const auto& row : ArtTable) {
        if (row.Frames != 3 || row.Entry == 38)
            continue;
        SCOPED_TRACE("entry " + std::to_string(row.Entry));
        const testio::TestImage& img = Image(row.Entry);
        const double normal = FrameBrightness(img, 0, row.FrameW);
        EXPECT_GT(FrameBrightness(img, 1, row.FrameW), normal + 3);
        EXPECT_LT(FrameBrightness(img, 2, row.FrameW), normal - 3);
    }
    EXPECT_TRUE(FramesEqual(Image(38), 0, 1, 48));
    EXPECT_TRUE(FramesEqual(Image(38), 0, 2, 48));
}

TEST_F(GeneratedPack, TrenchCellsLightUpUnderThePointer)
{
    ASSERT_EQ(entries_.size(), 44u);
    for (const int entry : {11, 12, 13, 19, 23, 24, 25, 43}) {
        const testio::TestImage& img = Image(entry);
        EXPECT_GT(FrameBrightness(img, 1, 48), FrameBrightness(img, 0, 48) + 3)
            << "entry " << entry;
    }
}

// Animations change from one frame to the next; the check box differs
// between unchecked and checked.
TEST_F(GeneratedPack, AnimatedPicturesChangeEveryFrame)
{
    ASSERT_EQ(entries_.size(), 44u);
    for (const int entry : {8, 21, 26, 31, 33}) {
        const auto& row = *std::find_if(std::begin(ArtTable), std::end(ArtTable),
                                        [&](const ArtRow& r) { return r.Entry == entry; });
        for (int f = 0; f + 1 < row.Frames; ++f)
            EXPECT_FALSE(FramesEqual(Image(entry), f, f + 1, row.FrameW))
                << "entry " << entry << " frames " << f + 1 << " and " << f + 2;
    }
}

// Grades of one kind must be told apart: no two shop buttons or cell
// pictures of the table are the same image.
TEST_F(GeneratedPack, NoTwoPicturesAreTheSame)
{
    ASSERT_EQ(entries_.size(), 44u);
    for (size_t a = 0; a < images_.size(); ++a)
        for (size_t b = a + 1; b < images_.size(); ++b) {
            if ((a == 8 || a == 31) && (b == 8 || b == 31))
                continue; // the two unused entries may be alike
            EXPECT_FALSE(images_[a].Width == images_[b].Width &&
                         images_[a].Height == images_[b].Height &&
                         images_[a].Rgba == images_[b].Rgba)
                << "entries " << a + 1 << " and " << b + 1;
        }
}

TEST(GeneratedArt, ContactSheetIsWritten)
{
    testio::TestImage img;
    std::string error;
    ASSERT_TRUE(testio::DecodePng(testio::ReadFileBytes(VALDRIN_CONTACT_SHEET), img, error)) << error;
    // Every entry at its size, at least: wider than the widest entry, the START button.
    EXPECT_GE(img.Width, 3 * 154);
    EXPECT_GE(img.Height, 500);
}

// The icon at each size the desktop's theme takes: the size its name says, a
// rounded plate (clear corners, an opaque middle) framed in dark steel whose
// edge is sharp, a whole pixel, at every size.
TEST(GeneratedArt, IconIsDrawnAtEverySize)
{
    for (const int size : {VALDRIN_ICON_SIZES}) {
        SCOPED_TRACE("icon-" + std::to_string(size) + ".png");
        testio::TestImage img;
        std::string error;
        ASSERT_TRUE(testio::DecodePng(testio::ReadFileBytes(std::string(VALDRIN_ART_DIR) + "/icon-" +
                                            std::to_string(size) + ".png"),
                              img, error))
            << error;
        ASSERT_EQ(img.Width, size);
        ASSERT_EQ(img.Height, size);
        EXPECT_EQ(img.At(0, 0)[3], 0) << "the top left corner is clear";
        EXPECT_EQ(img.At(size - 1, size - 1)[3], 0) << "the bottom right corner is clear";
        EXPECT_EQ(img.At(size / 2, size / 2)[3], 255);
        const uint8_t* edge = img.At(0, size / 2);
        EXPECT_EQ(edge[3], 255) << "the frame's outer pixel is solid";
        EXPECT_LT(edge[0] + edge[1] + edge[2], 3 * 64) << "the frame is dark steel";
    }
}

} // namespace
