// scenery_tests.cpp: the ground, border strips, pennants and decorations, the
// pennants' frame step, and the textures of the whole battlefield.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "battlefield/scenery.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "game_fixture.h"
#include "recording.h"

namespace {

class SceneryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadGame();
    }
};

TEST_F(SceneryTest, BattlefieldTexturesAndTheirFrames) {
    struct Case {
        int entry;
        int frameWidth, frameHeight;  // 0: used whole
    };
    const Case cases[] = {
        {20, 0, 0},   {33, 14, 24}, {27, 0, 0},   {44, 0, 0},   {31, 48, 48}, {21, 48, 48},
        {18, 0, 0},   {8, 8, 32},   {19, 48, 48}, {23, 48, 48}, {24, 48, 48}, {25, 48, 48},
        {43, 48, 48}, {11, 48, 48}, {12, 48, 48}, {13, 48, 48},
    };
    for (const Case& c : cases) {
        const int id = EntryTexture(c.entry);
        ASSERT_NE(id, 0) << "entry " << c.entry << " not loaded";
        const rec::TextureInfo info = rec::Texture(id);
        EXPECT_EQ(info.frameWidth, c.frameWidth) << "entry " << c.entry;
        EXPECT_EQ(info.frameHeight, c.frameHeight) << "entry " << c.entry;
    }
}

TEST_F(SceneryTest, SceneryTexturesLoadInOrder) {
    // Border, pennant, ground, decoration: four textures one after another.
    const int border = EntryTexture(20);
    EXPECT_EQ(EntryTexture(33), border + 1);
    EXPECT_EQ(EntryTexture(27), border + 2);
    EXPECT_EQ(EntryTexture(44), border + 3);
}

struct Box {
    double x, y, w, h;
    bool Holds(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The boxes of the recorded sprites of one texture, in drawing order.
std::vector<Box> BoxesOf(const std::vector<rec::Call>& calls, int texture) {
    std::vector<Box> boxes;
    for (const auto& c : calls)
        if (c.num[0] == texture) boxes.push_back({c.num[1], c.num[2], c.num[3], c.num[4]});
    return boxes;
}

// The battlefield runs from the left border strip to the right one, over the
// whole height of the screen.
constexpr double FieldLeft = 0, FieldRight = 784, ScreenHeight = 768;

TEST_F(SceneryTest, GroundAndStripsCoverTheBattlefieldWithTheStripsOnTop) {
    rec::ClearCalls();
    DrawGround();
    const auto calls = rec::Calls();
    const int ground = EntryTexture(27), border = EntryTexture(20);
    const std::vector<Box> tiles = BoxesOf(calls, ground), strips = BoxesOf(calls, border);
    ASSERT_FALSE(tiles.empty());
    // Every point of the field between the strips shows ground, every point
    // of the strips' columns shows a strip.
    for (double y = 0.5; y < ScreenHeight; y += 4) {
        for (double x = FieldLeft + 0.5; x < FieldRight; x += 4) {
            const bool inStrip = x < 16 || x >= 768;
            const auto& boxes = inStrip ? strips : tiles;
            bool covered = false;
            for (const Box& box : boxes) covered = covered || box.Holds(x, y);
            ASSERT_TRUE(covered) << (inStrip ? "strip" : "ground") << " missing at " << x << ", " << y;
        }
    }
    // Whole pictures, blended; the right strip is the left one mirrored, and
    // every strip is drawn after every tile.
    size_t lastTile = 0, firstStrip = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto& c = calls[i];
        if (c.num[0] == ground) {
            EXPECT_EQ(c.name, "spr_sDraw");
            EXPECT_EQ(c.num[7], KVX_SPR_BLEND);
            lastTile = i;
        } else if (c.num[0] == border) {
            EXPECT_EQ(c.name, "spr_sDraw");
            EXPECT_EQ(c.num[7], c.num[1] < 16 ? KVX_SPR_BLEND : KVX_SPR_MIRROR) << "x " << c.num[1];
            firstStrip = std::min(firstStrip, i);
        }
    }
    EXPECT_LT(lastTile, firstStrip);
}

TEST_F(SceneryTest, OnePennantAtTheTopOfEveryCellInTheCurrentFrame) {
    Game().TrenchFrame = 5;
    rec::ClearCalls();
    DrawGround();
    const int pennant = EntryTexture(33);
    int seen[TrenchRows][TrenchColumns] = {};
    for (const auto& c : rec::CallsNamed("spr_aDraw")) {
        ASSERT_EQ(c.num[0], pennant);
        EXPECT_EQ(c.num[6], 5) << "the frame follows TrenchFrame";
        const Box box = {c.num[1], c.num[2], c.num[3], c.num[4]};
        for (int row = 0; row < TrenchRows; ++row) {
            for (int column = 0; column < TrenchColumns; ++column) {
                const Box cell = {double(CellX(column)), double(CellY(row)), TrenchCellSize,
                                  TrenchCellSize};
                // Inside the cell, against its top edge, in its right half.
                if (cell.Holds(box.x, box.y) && cell.Holds(box.x + box.w - 0.5, box.y + box.h - 0.5)) {
                    EXPECT_EQ(box.y, cell.y);
                    EXPECT_GE(box.x, cell.x + cell.w / 2);
                    seen[row][column] += 1;
                }
            }
        }
    }
    for (int row = 0; row < TrenchRows; ++row)
        for (int column = 0; column < TrenchColumns; ++column)
            EXPECT_EQ(seen[row][column], 1) << row << ", " << column;
}

TEST_F(SceneryTest, ThirteenTreeTopsOverTheBattlefield) {
    rec::ClearCalls();
    DrawDecorations();
    const auto& calls = rec::Calls();
    ASSERT_EQ(calls.size(), 13u) << rec::Dump(calls);
    std::vector<std::pair<double, double>> places;
    for (const auto& c : calls) {
        EXPECT_EQ(c.name, "spr_sDraw");
        EXPECT_EQ(c.num[0], EntryTexture(44));
        const Box box = {c.num[1], c.num[2], c.num[3], c.num[4]};
        EXPECT_EQ(box.w, box.h) << "a canopy is square";
        EXPECT_TRUE(box.w == 96 || box.w == 128) << box.w;
        // Each one shows at least partly on the battlefield.
        EXPECT_LT(box.x, FieldRight);
        EXPECT_GT(box.x + box.w, FieldLeft);
        EXPECT_LT(box.y, ScreenHeight);
        EXPECT_GT(box.y + box.h, 0);
        EXPECT_EQ(c.num[7], KVX_SPR_BLEND);
        places.push_back({box.x, box.y});
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end()) << "two trees in one place";
}

TEST_F(SceneryTest, TrenchFrameRunsOneToSeven) {
    auto& g = Game();
    ASSERT_EQ(g.TrenchFrame, 1);
    const int expected[] = {2, 3, 4, 5, 6, 7, 1, 2};
    for (int step = 0; step < 8; ++step) {
        AdvanceTrenchFrame();
        EXPECT_EQ(g.TrenchFrame, expected[step]) << step;
    }
}

}  // namespace
