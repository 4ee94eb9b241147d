// explosions_tests.cpp: the six frames of an explosion, their end and drawing.
#include <vector>

#include <gtest/gtest.h>

#include "battlefield/explosions.h"
#include "game_fixture.h"
#include "recording.h"

namespace {

// Follows explosions from AddExplosion, which starts them at frame 1, through StepExplosions,
// which advances them all and deletes the finished ones, to DrawExplosions. The list and its
// separate count must agree, and the order of adding is kept.
class ExplosionTest : public GameTest {};

TEST_F(ExplosionTest, SixStepsEndAnExplosion) {
    AddExplosion(100, 200);
    auto& e = ExplosionField();
    ASSERT_EQ(e.ExplosionCount, 1);
    EXPECT_EQ(e.Explosions[0].X, 100);
    EXPECT_EQ(e.Explosions[0].Y, 200);
    EXPECT_EQ(e.Explosions[0].Frame, 1);
    for (int step = 1; step <= 5; ++step) {
        StepExplosions();
        ASSERT_EQ(e.ExplosionCount, 1) << step;
        EXPECT_EQ(e.Explosions[0].Frame, 1 + step);
    }
    // The sixth step would make the frame 7, so the explosion is deleted in that same call.
    StepExplosions();
    EXPECT_EQ(e.ExplosionCount, 0);
    EXPECT_TRUE(e.Explosions.empty());
}

TEST_F(ExplosionTest, SeveralEndInOneStepAndTheRestAdvanceInOrder) {
    AddExplosion(1, 0);
    StepExplosions();
    AddExplosion(2, 0);
    AddExplosion(3, 0);
    // After these four steps the first explosion is at frame 6 and the next two at 5, so they end
    // one step apart.
    for (int i = 0; i < 4; ++i) {
        StepExplosions();
    }
    AddExplosion(4, 0);
    AddExplosion(5, 0);
    StepExplosions();  // the first ends
    StepExplosions();  // the second and third end together
    auto& e = ExplosionField();
    ASSERT_EQ(e.ExplosionCount, 2);
    ASSERT_EQ(e.Explosions.size(), 2u);
    EXPECT_EQ(e.Explosions[0].X, 4);
    // Added at frame 1 and stepped twice; deleting the earlier entries makes no survivor skip a
    // step.
    EXPECT_EQ(e.Explosions[0].Frame, 3);
    EXPECT_EQ(e.Explosions[1].X, 5);
    EXPECT_EQ(e.Explosions[1].Frame, 3);
}

TEST_F(ExplosionTest, DrawingShowsEachFrameAndNeverTheSeventh) {
    LoadGame();
    AddExplosion(36, -48);
    AddExplosion(400, 500);
    StepExplosions();
    StepExplosions();
    AddExplosion(700, 10);
    // A finished one that has not been deleted yet is not drawn.
    ExplosionField().Explosions.push_back(Explosion{5, 5, 7});
    // The entry was pushed straight into the list, so the count has to be raised by hand to
    // include it.
    ExplosionField().ExplosionCount = 4;
    rec::ClearCalls();
    DrawExplosions();
    const auto& calls = rec::Calls();
    // Four entries but three calls: the one at frame 7 is passed over.
    ASSERT_EQ(calls.size(), 3u) << rec::Dump(calls);
    const double texture = EntryTexture(31);
    const std::vector<double> expected[] = {
        {texture, 36, -48, 48, 48, 0, 3, 255, 0x100000},
        {texture, 400, 500, 48, 48, 0, 3, 255, 0x100000},
        {texture, 700, 10, 48, 48, 0, 1, 255, 0x100000},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].name, "spr_aDraw");
        EXPECT_EQ(calls[i].num, expected[i]) << i;
    }
}

}  // namespace
