// scenery_tests.cpp: the ground, border strips, pennants and decorations, the
// pennants' frame step, and the textures of the whole battlefield.
#include <vector>

#include <gtest/gtest.h>

#include "battlefield/scenery.h"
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

TEST_F(SceneryTest, GroundStripsAndPennants) {
    Game().TrenchFrame = 5;
    rec::ClearCalls();
    DrawGround();
    const auto& calls = rec::Calls();
    ASSERT_EQ(calls.size(), 36u + 12u + 12u + 36u) << rec::Dump(calls);
    std::vector<std::vector<double>> expected;
    const double ground = EntryTexture(27);
    const double border = EntryTexture(20);
    const double pennant = EntryTexture(33);
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            expected.push_back({ground, i * 128.0 + 16, j * 128.0, 128, 128, 0, 255, 0x100000});
        }
    }
    for (int k = 0; k < 12; ++k) {
        expected.push_back({border, 0, k * 64.0, 16, 64, 0, 255, 0x100000});
    }
    // The right strip is mirrored, and drawn with flag 1 alone.
    for (int k = 0; k < 12; ++k) {
        expected.push_back({border, 768, k * 64.0, 16, 64, 0, 255, 1});
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 12; ++column) {
            expected.push_back(
                {pennant, column * 60.0 + 76, row * 60.0 + 584, 7, 12, 0, 5, 255, 0x100000});
        }
    }
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, i < 60 ? "spr_sDraw" : "spr_aDraw") << i;
        EXPECT_EQ(calls[i].num, expected[i]) << "call " << i;
    }
}

TEST_F(SceneryTest, ThirteenDecorations) {
    rec::ClearCalls();
    DrawDecorations();
    const auto& calls = rec::Calls();
    ASSERT_EQ(calls.size(), 13u) << rec::Dump(calls);
    struct Place {
        double x, y, size;
    };
    const Place places[13] = {
        {-40, -30, 128}, {-40, 180, 128}, {100, 50, 96},   {490, 300, 96},  {190, 200, 96},
        {470, -30, 128}, {500, 540, 128}, {-40, 540, 128}, {680, -40, 96},  {680, 370, 96},
        {670, 710, 128}, {-40, 710, 128}, {220, 450, 128},
    };
    const double texture = EntryTexture(44);
    for (size_t i = 0; i < 13; ++i) {
        const Place& p = places[i];
        EXPECT_EQ(calls[i].name, "spr_sDraw");
        EXPECT_EQ(calls[i].num,
                  (std::vector<double>{texture, p.x, p.y, p.size, p.size, 0, 255, 0x100000}))
            << "decoration " << i + 1;
    }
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
