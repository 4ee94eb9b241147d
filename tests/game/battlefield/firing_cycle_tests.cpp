// firing_cycle_tests.cpp: who acts at which CycleTick, the derricks' payments,
// the cartridges, and where and whether a soldier's bullet goes with the
// aimed-fire and cover-fire skills.
#include <vector>

#include <gtest/gtest.h>

#include "battlefield/bullets.h"
#include "battlefield/firing_cycle.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "field_setup.h"
#include "game_fixture.h"
#include "shell/game_reset.h"

namespace {

using field::Cell;
using field::PutDerrick;
using field::PutSoldier;

// Every test starts in PhasePlaying on top of what GameTest sets up. Tests then place units, write
// CycleTick themselves and call RunFiringCycle. A test that calls ResetAllGameState between its
// cases must set GamePhase again afterwards.
class FiringCycleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Game().GamePhase = PhasePlaying;
    }
    // Writes the lane summary directly, with no tank behind it. RebuildLanes would overwrite such
    // an entry from the tank list, so a test that uses this must not rebuild the lanes before the
    // soldiers act.
    static void SetLane(int lane, float topY) {
        TankField().Lanes[lane].Occupied = true;
        TankField().Lanes[lane].TopY = topY;
    }
};

TEST_F(FiringCycleTest, ANeverUsedGridDoesNothing) {
    // A cycle has 151 ticks, numbered 0 to 150, so this list takes both ends of it.
    for (int32_t tick : {0, 1, 150}) {
        Game().CycleTick = tick;
        RunFiringCycle();
    }
    auto& g = Game();
    EXPECT_EQ(g.Money, 1000);
    EXPECT_EQ(g.Cartridges, 600);
    EXPECT_EQ(BulletField().BulletCount, 0);
}

TEST_F(FiringCycleTest, EmptiedCellsAreNeverVisited) {
    LoadGame();
    for (int row = 0; row < TrenchRows; ++row) {
        for (int column = 0; column < TrenchColumns; ++column) {
            ClearCell(row, column);
        }
    }
    // An emptied cell holds FirePhase -1, which no tick from 0 to 150 can equal, so a full cycle
    // must leave money and cartridges as they were.
    for (int32_t tick = 0; tick <= 150; ++tick) {
        Game().CycleTick = tick;
        RunFiringCycle();
    }
    EXPECT_EQ(Game().Money, 1000);
    EXPECT_EQ(Game().Cartridges, 600);
}

// The income is rounded first, and only the results 5, 10, 15 and 20 are paid; anything else pays
// nothing. So 14.6 becomes 15 and pays 15, while 19.4 becomes 19 and pays 0. With halves going to
// even, 9.5 and 10.5 both become 10 and pay, but 4.5 becomes 4 and does not.
TEST_F(FiringCycleTest, DerrickPaysItsRoundedIncome) {
    struct Case {
        float income;
        int32_t paid;
    };
    const Case cases[] = {
        {5, 5},    {10, 10},  {15, 15},    {20, 20},    {14.6f, 15}, {19.6f, 20},
        {19.4f, 0}, {7, 0},   {25, 0},     {3.5f, 0},   {22.5f, 0},  {0, 0},
        // Halves round to even.
        {9.5f, 10}, {10.5f, 10}, {4.5f, 0},
    };
    for (const Case& c : cases) {
        ResetAllGameState();
        auto& g = Game();
        g.GamePhase = PhasePlaying;
        g.Cartridges = 0;  // derricks pay without cartridges
        PutDerrick(1, 6, c.income, 37);
        // One tick before the derrick's phase nothing may be paid: the phase has to equal the
        // tick, not merely be near it.
        g.CycleTick = 36;
        RunFiringCycle();
        EXPECT_EQ(g.Money, 1000) << c.income;
        g.CycleTick = 37;
        RunFiringCycle();
        EXPECT_EQ(g.Money, 1000 + c.paid) << c.income;
        EXPECT_EQ(g.Cartridges, 0);
        EXPECT_EQ(BulletField().BulletCount, 0);
    }
}

TEST_F(FiringCycleTest, DerrickPaysOncePerCycle) {
    auto& g = Game();
    PutDerrick(0, 0, 15, 37);
    // Two whole cycles: phase 37 comes up at steps 37 and 188, since 188 % 151 = 37. Two payments
    // of 15 turn 1000 into 1030.
    for (int32_t tick = 0; tick < 2 * 151; ++tick) {
        g.CycleTick = tick % 151;
        RunFiringCycle();
    }
    EXPECT_EQ(g.Money, 1030);
}

TEST_F(FiringCycleTest, TheLastCartridgeGoesToTheFirstInScanOrder) {
    auto& g = Game();
    g.Cartridges = 1;
    // This soldier is placed first, but row 0 is scanned before row 1, so the order of placing
    // must not matter.
    PutSoldier(1, 2, 1, 1.66f, 10);
    PutSoldier(0, 8, 3, 2.0f, 10);
    g.CycleTick = 10;
    RunFiringCycle();
    EXPECT_EQ(g.Cartridges, 0);
    ASSERT_EQ(BulletField().BulletCount, 1);
    // The bullet's position tells who fired. Column 8 of row 0 gives (540, 574); the soldier at
    // row 1, column 2 would have given (180, 634).
    EXPECT_EQ(BulletField().Bullets[0].X, 8 * 60 + 60);
    EXPECT_EQ(BulletField().Bullets[0].Y, 574);
    // With no cartridges left the next cycle is silent.
    RunFiringCycle();
    EXPECT_EQ(g.Cartridges, 0);
    EXPECT_EQ(BulletField().BulletCount, 1);
}

// The scan goes row by row from the top, and left to right within a row. The soldiers are placed
// out of that order, and the one with phase 6 must stay silent at tick 5.
TEST_F(FiringCycleTest, SoldiersFireInScanOrder) {
    auto& g = Game();
    PutSoldier(2, 0, 1, 1.66f, 5);
    PutSoldier(0, 11, 1, 1.66f, 5);
    PutSoldier(1, 3, 1, 1.66f, 5);
    PutSoldier(0, 2, 1, 1.66f, 5);
    PutSoldier(1, 4, 1, 1.66f, 6);  // another phase
    g.CycleTick = 5;
    RunFiringCycle();
    auto& b = BulletField();
    ASSERT_EQ(b.BulletCount, 4);
    // Each pair is 60 * column + 60 and 60 * row + 574, so row 0, column 11 gives (720, 574) and
    // row 2, column 0 gives (60, 694).
    const float expected[4][2] = {{180, 574}, {720, 574}, {240, 634}, {60, 694}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.Bullets[i].X, expected[i][0]) << i;
        EXPECT_EQ(b.Bullets[i].Y, expected[i][1]) << i;
    }
    // Each of the four shots costs one cartridge and adds one point of score.
    EXPECT_EQ(g.Cartridges, 596);
    EXPECT_EQ(g.Score, 4);
}

TEST_F(FiringCycleTest, TheBulletCarriesTheSoldiersValues) {
    TrenchCell& soldier = PutSoldier(1, 3, 3, 2.2f, 20);
    soldier.Experience = 0.2f;
    Game().CycleTick = 20;
    RunFiringCycle();
    ASSERT_EQ(BulletField().BulletCount, 1);
    const Bullet& bullet = BulletField().Bullets[0];
    EXPECT_EQ(bullet.X, 240);
    EXPECT_EQ(bullet.Y, 634);
    // Experience is added to the damage when the bullet is made; the speed is passed on unchanged.
    // The expected sum uses float operands because the comparison is exact.
    EXPECT_EQ(bullet.Damage, 3.0f + 0.2f);
    EXPECT_EQ(bullet.Speed, 2.2f);
    EXPECT_EQ(bullet.Drift, 0);
}

// One soldier's turn with the skills and the lanes as given.
struct ShotCase {
    const char* name;
    bool aimed, cover;
    int row, column;
    // A lane that is not listed stays unoccupied.
    std::vector<std::pair<int, float>> lanes;  // occupied lanes and their TopY
    bool fires;
    // In the bullet's own units: 64 drifts right, -64 left, and 0 goes straight up.
    float drift;
};

// An occupied own lane always gets a straight shot. Otherwise cover fire looks right, and looks
// left only if the right lane is empty or absent; a neighbour counts while its TopY is at most 60
// * row + 384, which is 384, 444 and 504 for rows 0 to 2. A right neighbour that is too close ends
// the search, even with a good target on the left. When no target is found, aimed fire holds the
// shot, while a soldier without it fires straight up. Lanes 0 and 11 are not neighbours.
TEST_F(FiringCycleTest, SkillsDecideWhetherAndWhereTheSoldierFires) {
    const ShotCase cases[] = {
        {"no skill, empty field", false, false, 0, 4, {}, true, 0},
        {"no skill ignores lanes", false, false, 0, 4, {{5, 0}}, true, 0},
        {"aimed, own lane empty", true, false, 0, 4, {{5, 0}}, false, 0},
        {"aimed, own lane occupied", true, false, 0, 4, {{4, 500}}, true, 0},
        {"cover, own lane, no distance test", false, true, 0, 4, {{4, 580}, {5, 0}}, true, 0},
        {"cover and aimed, own lane", true, true, 2, 4, {{4, 700}}, true, 0},
        {"cover, right at 384", false, true, 0, 0, {{1, 384}}, true, 64},
        {"cover, right at 385", false, true, 0, 0, {{1, 385}}, true, 0},
        {"cover and aimed, right at 385", true, true, 0, 0, {{1, 385}}, false, 0},
        {"cover and aimed, right at 384", true, true, 0, 0, {{1, 384}}, true, 64},
        {"cover, row 2, right at 504", false, true, 2, 0, {{1, 504}}, true, 64},
        {"cover and aimed, row 2, right at 505", true, true, 2, 0, {{1, 505}}, false, 0},
        {"cover, column 0, no right lane", true, true, 1, 0, {{11, 0}}, false, 0},
        {"cover, column 11, left", false, true, 0, 11, {{10, 0}}, true, -64},
        {"cover, column 11, left too close", true, true, 0, 11, {{10, 385}}, false, 0},
        {"cover, column 11, nothing near", true, true, 0, 11, {{0, 0}}, false, 0},
        {"cover, left when right is empty", false, true, 1, 5, {{4, 444}}, true, -64},
        {"cover, left too close", true, true, 1, 5, {{4, 445}}, false, 0},
        {"cover, right first", false, true, 0, 5, {{4, 0}, {6, 100}}, true, 64},
        {"cover, right too close, no fallback", false, true, 0, 5, {{4, 0}, {6, 500}}, true, 0},
        {"cover and aimed, no fallback", true, true, 0, 5, {{4, 0}, {6, 500}}, false, 0},
        {"cover and aimed, nothing near", true, true, 0, 5, {{3, 0}, {7, 0}}, false, 0},
    };
    for (const ShotCase& c : cases) {
        ResetAllGameState();
        auto& g = Game();
        g.GamePhase = PhasePlaying;
        g.SkillAimedFire = c.aimed;
        g.SkillCoverFire = c.cover;
        // The lanes are filled after the reset and before the run, because the soldier decides
        // from this summary.
        for (const auto& [lane, topY] : c.lanes) {
            SetLane(lane, topY);
        }
        PutSoldier(c.row, c.column, 5, 2.5f, 88);
        g.CycleTick = 88;
        RunFiringCycle();
        // A cartridge goes at every turn, shot or not.
        EXPECT_EQ(g.Cartridges, 599) << c.name;
        auto& b = BulletField();
        // Stops the test on a wrong count, so that Bullets[0] is read only when a bullet exists.
        ASSERT_EQ(b.BulletCount, c.fires ? 1 : 0) << c.name;
        EXPECT_EQ(g.Score, c.fires ? 1 : 0) << c.name;
        if (c.fires) {
            EXPECT_EQ(b.Bullets[0].Drift, c.drift) << c.name;
            EXPECT_EQ(b.Bullets[0].X, 60 * c.column + 60) << c.name;
            EXPECT_EQ(b.Bullets[0].Y, 60 * c.row + 574) << c.name;
        }
    }
}

TEST_F(FiringCycleTest, ACoveringBulletReachesTheNeighbourLane) {
    auto& g = Game();
    g.SkillCoverFire = true;
    PutSoldier(0, 4, 1, 2.0f, 0);
    // The reference points into the tank vector, so no tank may be added or removed while it is in
    // use. The tank has speed 0 and therefore stays where the bullet is aimed.
    Tank& target = field::PutTank(5, 100, 11);
    // PutTank does not touch the lane summary. Without this call lane 5 would look empty and the
    // bullet would go straight up.
    RebuildLanes();
    g.CycleTick = 0;
    RunFiringCycle();
    ASSERT_EQ(BulletField().BulletCount, 1);
    // Drifting 0.25 right while climbing 2 a tick, it enters the body of the
    // tank in the next lane (x 336..384, y 100..148) well before the top.
    for (int tick = 0; tick < 300 && BulletField().BulletCount > 0; ++tick) {
        UpdateBullets();
    }
    EXPECT_EQ(BulletField().BulletCount, 0);
    // The life is what proves the hit: 300 ticks at 2 a tick are 600 pixels, enough for a bullet
    // from Y 574 to pass the top as well. Damage 1 takes the tank from 11 to 10.
    EXPECT_EQ(target.Life, 10);
}

}  // namespace
