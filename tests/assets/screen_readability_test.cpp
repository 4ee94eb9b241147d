// screen_readability_test.cpp: what the player sees where the generated art
// meets on the battlefield, composed here the way a frame is drawn (ground,
// selection mark, cell, tanks, life bars, tree tops last, each blended over
// what lies under it): a unit, a tank and a life bar under a tree top stay
// plain to see, and a selected trench cell stands out from the others and
// from a cell under the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "pack_reader.h"
#include "tests/support/png_io.h"

namespace {

// A part of the battlefield in screen pixels, RGB from 0 to 255.
struct Scene {
    int X0, Y0, W, H;
    std::vector<std::array<double, 3>> Pixels;

    Scene(int x0, int y0, int w, int h)
        : X0(x0), Y0(y0), W(w), H(h), Pixels(size_t(w) * size_t(h), {0, 0, 0}) {}

    std::array<double, 3>* At(int x, int y)
    {
        if (x < X0 || y < Y0 || x >= X0 + W || y >= Y0 + H)
            return nullptr;
        return &Pixels[size_t(y - Y0) * size_t(W) + size_t(x - X0)];
    }
    const std::array<double, 3>& At(int x, int y) const
    {
        return Pixels[size_t(y - Y0) * size_t(W) + size_t(x - X0)];
    }

    void Blend(int x, int y, double r, double g, double b, double alpha)
    {
        if (auto* p = At(x, y)) {
            (*p)[0] += ((r - (*p)[0]) * alpha);
            (*p)[1] += ((g - (*p)[1]) * alpha);
            (*p)[2] += ((b - (*p)[2]) * alpha);
        }
    }

    // Frame `frame` (from 1) of a picture whose frames are frameW wide, at
    // its own size, with the widget or sprite alpha.
    void Sprite(const testio::TestImage& img, int frame, int frameW, int x, int y, int alpha)
    {
        for (int ty = 0; ty < img.Height; ++ty)
            for (int tx = 0; tx < frameW; ++tx) {
                const uint8_t* p = img.At((frame - 1) * frameW + tx, ty);
                Blend(x + tx, y + ty, p[0], p[1], p[2], p[3] / 255.0 * alpha / 255.0);
            }
    }

    void FilledRect(int x, int y, int w, int h, uint32_t rgb, int alpha)
    {
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px)
                Blend(px, py, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha / 255.0);
    }

    void OutlineRect(int x, int y, int w, int h, uint32_t rgb, int alpha)
    {
        for (int px = x; px < x + w; ++px) {
            Blend(px, y, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha / 255.0);
            Blend(px, y + h - 1, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha / 255.0);
        }
        for (int py = y + 1; py < y + h - 1; ++py) {
            Blend(x, py, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha / 255.0);
            Blend(x + w - 1, py, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha / 255.0);
        }
    }
};

double Luma(const std::array<double, 3>& p) { return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]; }

// Mean difference per channel of two scenes over a screen rectangle.
double MeanDifference(const Scene& a, const Scene& b, int x, int y, int w, int h)
{
    double sum = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(a.At(px, py)[c] - b.At(px, py)[c]);
    return sum / (3.0 * w * h);
}

double MeanLuma(const Scene& s, int x, int y, int w, int h)
{
    double sum = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            sum += Luma(s.At(px, py));
    return sum / (double(w) * h);
}

// The trench cell's place on the screen.
int CellX(int column) { return column * 60 + 36; }
int CellY(int row) { return row * 60 + 584; }

class ScreenReadability : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const auto bytes = testio::ReadFileBytes(VALDRIN_DATA_PAK);
        std::vector<pack::PackEntry> entries;
        std::string error;
        ASSERT_TRUE(pack::ParsePack(bytes, entries, error)) << error;
        images_.assign(entries.size(), testio::TestImage{});
        for (size_t i = 0; i < entries.size(); ++i)
            ASSERT_TRUE(testio::DecodePng(pack::EntryBytes(bytes, entries[i]), images_[i], error))
                << "entry " << i + 1 << ": " << error;
    }

    static const testio::TestImage& Entry(int n) { return images_.at(size_t(n - 1)); }

    // The ground tiles as the frame lays them, x from 16, 128 pixels apart.
    static void Ground(Scene& s)
    {
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
                s.Sprite(Entry(27), 1, 128, i * 128 + 16, j * 128, 255);
    }

    static inline std::vector<testio::TestImage> images_;
};

// The tree tops that lie over trench cells, with a cell each covers (column,
// row); all four are drawn at the canopy's own size, 128 pixels.
struct CoveredCell {
    int Decoration, X, Y;
    int Column, Row;
};
constexpr CoveredCell CoveredCells[] = {
    {7, 500, 540, 8, 0},
    {8, -40, 540, 0, 0},
    {11, 670, 710, 11, 2},
    {12, -40, 710, 0, 2},
};

// What a unit under a tree top adds to the picture, against what it adds in
// the open: at least half of it still shows, for a soldier (with its life
// bar) and for a tank passing the cell's lane.
TEST_F(ScreenReadability, UnitsAndTanksShowThroughTheTreeTops)
{
    const testio::TestImage& canopy = Entry(44);
    ASSERT_EQ(canopy.Width, 128);
    for (const auto& c : CoveredCells) {
        SCOPED_TRACE("decoration " + std::to_string(c.Decoration));
        const int x = CellX(c.Column), y = CellY(c.Row);
        auto scene = [&](bool soldier, bool tank, bool tree) {
            Scene s(x - 12, y - 12, 72, 72);
            Ground(s);
            if (soldier) {
                s.Sprite(Entry(23), 1, 48, x, y, 255);
            } else {
                s.Sprite(Entry(19), 1, 48, x, y, 180);
            }
            if (tank) // driving over the cell
                s.Sprite(Entry(21), 1, 48, x, y, 255);
            if (soldier) { // a grade 1 soldier's full life: 10, a bar 30 pixels wide
                s.FilledRect(x + 24 - 15, y + 40, 30, 3, 0x00FF00, 200);
                s.OutlineRect(x + 24 - 15, y + 40, 32, 3, 0x000000, 200);
            }
            if (tree)
                s.Sprite(canopy, 1, 128, c.X, c.Y, 255);
            return s;
        };
        const double soldierInTheOpen =
            MeanDifference(scene(true, false, false), scene(false, false, false), x, y, 48, 48);
        const double soldierUnderTree =
            MeanDifference(scene(true, false, true), scene(false, false, true), x, y, 48, 48);
        EXPECT_GT(soldierInTheOpen, 10.0) << "the fixture shows a soldier at all";
        EXPECT_GE(soldierUnderTree, 0.5 * soldierInTheOpen)
            << "soldier: " << soldierUnderTree << " under the tree, " << soldierInTheOpen
            << " in the open";

        const double tankInTheOpen = MeanDifference(scene(false, true, false),
                                                    scene(false, false, false), x, y, 48, 48);
        const double tankUnderTree = MeanDifference(scene(false, true, true),
                                                    scene(false, false, true), x, y, 48, 48);
        EXPECT_GE(tankUnderTree, 0.5 * tankInTheOpen)
            << "tank: " << tankUnderTree << " under the tree, " << tankInTheOpen << " in the open";

        // The life bar stays green: most of its pixels are clearly greener
        // than they are red or blue.
        const Scene shown = scene(true, false, true);
        int green = 0, total = 0;
        for (int px = x + 10; px < x + 38; ++px, ++total) {
            const auto& p = shown.At(px, y + 41);
            if (p[1] - std::max(p[0], p[2]) > 60)
                ++green;
        }
        EXPECT_GE(green, total * 6 / 10) << green << " of " << total << " bar pixels green";
    }
}

// An empty cell: plain, selected (the dark veil under the cell picture),
// under the pointer (the picture's second frame), or both.
struct CellLook {
    bool Selected, Pointer;
};

class EmptyCellSelection : public ScreenReadability {
protected:
    static Scene Cell(CellLook look)
    {
        const int x = CellX(4), y = CellY(1);
        Scene s(x - 6, y - 6, 60, 60);
        Ground(s);
        if (look.Selected)
            s.FilledRect(x, y, 48, 48, 0x000000, 100);
        s.Sprite(Entry(19), look.Pointer ? 2 : 1, 48, x, y, 180);
        return s;
    }
    static double CellLuma(const Scene& s) { return MeanLuma(s, CellX(4), CellY(1), 48, 48); }
};

// The selection darkens the whole cell clearly, more than the pointer
// changes it, and still shows while the pointer rests on the selected cell.
TEST_F(EmptyCellSelection, SelectedCellStandsOutFromPlainAndPointedCells)
{
    const double plain = CellLuma(Cell({false, false}));
    const double selected = CellLuma(Cell({true, false}));
    const double pointed = CellLuma(Cell({false, true}));
    const double both = CellLuma(Cell({true, true}));
    EXPECT_LT(selected, plain * 0.8) << "selected " << selected << ", plain " << plain;
    EXPECT_GT(std::abs(plain - selected), 2 * std::abs(pointed - plain))
        << "the selection must change the cell more than the pointer does: selected "
        << selected << ", pointed " << pointed << ", plain " << plain;
    EXPECT_LT(both, pointed * 0.8) << "selected under the pointer " << both << ", pointed "
                                   << pointed;
}

// The selection marks the cell's edge all round: every pixel of the ring
// just inside the cell is darker when selected, so the cell reads as framed.
TEST_F(EmptyCellSelection, SelectionFramesTheWholeCell)
{
    const Scene plain = Cell({false, false}), selected = Cell({true, false});
    const int x = CellX(4), y = CellY(1);
    int darker = 0, ring = 0;
    for (int i = 0; i < 48; ++i)
        for (const auto& [px, py] : {std::pair{x + i, y}, std::pair{x + i, y + 47},
                                     std::pair{x, y + i}, std::pair{x + 47, y + i}}) {
            ++ring;
            if (Luma(selected.At(px, py)) < 0.7 * Luma(plain.At(px, py)))
                ++darker;
        }
    EXPECT_EQ(darker, ring);
}

// A selected derrick is marked by a green outline drawn under its picture:
// the picture leaves the cell's edge free, so the outline shows all round.
TEST_F(ScreenReadability, DerrickSelectionOutlineShowsAllRound)
{
    for (const int entry : {11, 12, 13}) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        const int x = CellX(3), y = CellY(0);
        Scene s(x - 6, y - 6, 60, 60);
        Ground(s);
        s.OutlineRect(x, y, 48, 48, 0x00FF00, 200);
        s.Sprite(Entry(entry), 1, 48, x, y, 255);
        const Scene& shown = s;
        int green = 0, ring = 0;
        for (int i = 0; i < 48; ++i)
            for (const auto& [px, py] : {std::pair{x + i, y}, std::pair{x + i, y + 47},
                                         std::pair{x, y + i}, std::pair{x + 47, y + i}}) {
                ++ring;
                const auto& p = shown.At(px, py);
                if (p[1] - std::max(p[0], p[2]) > 80)
                    ++green;
            }
        EXPECT_EQ(green, ring);
    }
}

} // namespace
