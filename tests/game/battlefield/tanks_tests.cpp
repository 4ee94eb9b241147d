// tanks_tests.cpp: spawning and lane choice, rolling, escape and destruction,
// trench wear, the veterans' bonus, the lane summary and the drawing of tanks.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battlefield/explosions.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "core/random.h"
#include "field_setup.h"
#include "game_fixture.h"
#include "recording.h"
#include "shell/game_reset.h"

namespace {

using field::Cell;
using field::PutDerrick;
using field::PutSoldier;
using field::PutTank;
using field::YOverRow;

// Puts the game into PhasePlaying before each test. Most tests here place tanks with PutTank,
// whose default speed of 0 keeps Y at the given value, so limits can be tested exactly. A reset
// inside a test undoes this setup, so cases that depend on the phase set it again.
class TankTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Game().GamePhase = PhasePlaying;
    }
};

// The last four arguments are left, top, width and height, so the inside is 10 < x < 40 and 20 < y
// < 60. A point lying on an edge is outside.
TEST_F(TankTest, PointInRectIsStrictOnEveryEdge) {
    struct Case {
        float x, y;
        bool inside;
    };
    // Rectangle from (10, 20), 30 wide and 40 high.
    const Case cases[] = {
        {25, 40, true},  {10, 40, false},    {40, 40, false},    {25, 20, false},
        {25, 60, false}, {10.01f, 20.01f, true}, {39.99f, 59.99f, true}, {9, 40, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInRect(c.x, c.y, 10, 20, 30, 40), c.inside) << c.x << ", " << c.y;
    }
}

TEST_F(TankTest, LaneNeverRepeatsAndTheFirstTankAvoidsLaneZero) {
    for (uint64_t seed : {1u, 2u, 3u, 42u, 1234567u}) {
        ResetAllGameState();
        // The seed is set after the reset so that each run of 400 spawns can be repeated exactly.
        RandomSeedFixed(seed);
        std::vector<int> seen(LaneCount, 0);
        int previous = -1;
        for (int i = 0; i < 400; ++i) {
            SpawnTank();
            // Fetched anew after each spawn, since appending may move the vector's elements and
            // leave an older reference dangling.
            const Tank& tank = TankField().Tanks.back();
            // The repeat check below cannot cover this: previous is still -1 at the first spawn,
            // so lane 0 needs its own test.
            if (i == 0) {
                EXPECT_NE(tank.Lane, 0) << "seed " << seed;
            }
            EXPECT_NE(tank.Lane, previous) << "seed " << seed << ", spawn " << i;
            // Must stop the test, because the lane is used as an index into seen just below.
            ASSERT_LT(tank.Lane, LaneCount);
            EXPECT_EQ(TankField().LastLane, tank.Lane);
            seen[tank.Lane] += 1;
            previous = tank.Lane;
        }
        for (int lane = 0; lane < LaneCount; ++lane) {
            EXPECT_GT(seen[lane], 0) << "lane " << lane << " never chosen, seed " << seed;
        }
    }
}

// The expected values follow Round + 10 for life and 0.2 + 0.005 * Round for speed: round 10 gives
// 20 and 0.25, round 29 gives 39 and 0.345. The speeds are written as doubles cast to float
// because they are compared exactly.
TEST_F(TankTest, SpawnSetsTheTankFromTheRound) {
    struct Case {
        int32_t round;
        float life;
        float speed;
    };
    const Case cases[] = {
        {1, 11, static_cast<float>(0.205)},
        {10, 20, static_cast<float>(0.25)},
        {29, 39, static_cast<float>(0.345)},
    };
    for (const Case& c : cases) {
        ResetAllGameState();
        Game().Round = c.round;
        SpawnTank();
        auto& t = TankField();
        ASSERT_EQ(t.TankCount, 1);
        ASSERT_EQ(t.Tanks.size(), 1u);
        const Tank& tank = t.Tanks[0];
        EXPECT_EQ(tank.Life, c.life);
        EXPECT_EQ(tank.Speed, c.speed) << "round " << c.round;
        EXPECT_EQ(tank.X, tank.Lane * 60 + 36);
        // A tank is drawn 48 pixels high, so at Y -48 it sits just above the top edge of the
        // screen.
        EXPECT_EQ(tank.Y, -48);
        EXPECT_EQ(tank.Frame, 1);
        EXPECT_EQ(tank.FrameTicks, 0);
        // The spawn rebuilds the lane summary at once.
        EXPECT_TRUE(t.Lanes[tank.Lane].Occupied);
        EXPECT_EQ(t.Lanes[tank.Lane].TopY, -48);
    }
}

TEST_F(TankTest, SpawnAppendsAtTheEnd) {
    SpawnTank();
    // Moving the first tank makes the two distinguishable, so the test can see that the new one
    // went behind it.
    TankField().Tanks[0].Y = 100;
    SpawnTank();
    auto& t = TankField();
    ASSERT_EQ(t.TankCount, 2);
    EXPECT_EQ(t.Tanks[0].Y, 100);
    EXPECT_EQ(t.Tanks[1].Y, -48);
}

// FrameTicks counts up to 16, then returns to 0 as the frame steps, and the frames run 1 to 4.
// Tick 15 still shows frame 1 with 15 ticks, tick 16 shows frame 2 with 0, and tick 64 is back at
// frame 1.
TEST_F(TankTest, RollingMovesBySpeedAndCyclesTheBodyFrameEverySixteenTicks) {
    PutTank(2, -48, 11, 0.5f);
    for (int tick = 1; tick <= 64; ++tick) {
        UpdateTanks();
        const Tank& tank = TankField().Tanks[0];
        EXPECT_EQ(tank.Frame, 1 + (tick / 16) % 4) << "tick " << tick;
        EXPECT_EQ(tank.FrameTicks, tick % 16) << "tick " << tick;
    }
    // A speed of 0.5 has an exact binary form, so 64 additions leave no rounding error and the
    // exact comparison with -16 holds.
    EXPECT_EQ(TankField().Tanks[0].Y, -48 + 64 * 0.5f);
}

// Y 720 itself does not escape, but the next float above it does. An escape costs a life, adds 10
// to the score and leaves an explosion, but pays no money.
TEST_F(TankTest, EscapeOnlyStrictlyBelowTheLine) {
    struct Case {
        float y;
        bool escaped;
    };
    const Case cases[] = {
        {720, false},
        {std::nextafter(720.0f, 800.0f), true},
        {730, true},
    };
    for (const Case& c : cases) {
        ResetAllGameState();
        Game().GamePhase = PhasePlaying;
        PutTank(4, c.y);
        UpdateTanks();
        auto& g = Game();
        EXPECT_EQ(TankField().TankCount, c.escaped ? 0 : 1) << c.y;
        EXPECT_EQ(g.Lives, c.escaped ? 9 : 10) << c.y;
        EXPECT_EQ(g.Score, c.escaped ? 10 : 0) << c.y;
        EXPECT_EQ(ExplosionField().ExplosionCount, c.escaped ? 1 : 0) << c.y;
        EXPECT_EQ(g.Money, 1000);
    }
}

// The escape test comes before the life test. This tank meets both conditions, and as a destroyed
// one it would have paid 5 money and 12 score with no life lost.
TEST_F(TankTest, AnEscapeWithLifeBelowOneCountsAsEscape) {
    PutTank(6, 725, 0.5f);
    UpdateTanks();
    auto& g = Game();
    EXPECT_EQ(TankField().TankCount, 0);
    EXPECT_EQ(g.Lives, 9);
    EXPECT_EQ(g.Score, 10);
    EXPECT_EQ(g.Money, 1000);
    ASSERT_EQ(ExplosionField().ExplosionCount, 1);
    EXPECT_EQ(ExplosionField().Explosions[0].X, 6 * 60 + 36);
    EXPECT_EQ(ExplosionField().Explosions[0].Y, 725);
}

// Lives start at 10 and the tenth escape brings them to 0, which still plays on. The game ends
// only when they fall below zero.
TEST_F(TankTest, TheEleventhEscapeEndsTheGame) {
    auto& g = Game();
    for (int escape = 1; escape <= 11; ++escape) {
        PutTank(1, 721);
        UpdateTanks();
        EXPECT_EQ(g.Lives, 10 - escape);
        EXPECT_EQ(g.GamePhase, escape < 11 ? PhasePlaying : PhaseGameOver) << "escape " << escape;
    }
}

// Reaching game over does not stop the scan: the second escape already brings lives to -1, yet the
// third tank is still removed and takes them to -2.
TEST_F(TankTest, EscapesInOneTickTakeALifeEach) {
    Game().Lives = 1;
    PutTank(1, 721);
    PutTank(3, 722);
    PutTank(5, 723);
    UpdateTanks();
    EXPECT_EQ(Game().Lives, -2);
    EXPECT_EQ(Game().GamePhase, PhaseGameOver);
    EXPECT_EQ(TankField().TankCount, 0);
}

TEST_F(TankTest, DestroyingPaysMoneyAndScore) {
    // A tank is destroyed once its life is below 1, not at 0, so 0.99 is already enough.
    PutTank(3, 100, 0.99f);
    UpdateTanks();
    auto& g = Game();
    EXPECT_EQ(TankField().TankCount, 0);
    EXPECT_TRUE(TankField().Tanks.empty());
    EXPECT_EQ(g.Money, 1005);
    EXPECT_EQ(g.Score, 12);
    EXPECT_EQ(g.Lives, 10);
    ASSERT_EQ(ExplosionField().ExplosionCount, 1);
    EXPECT_EQ(ExplosionField().Explosions[0].X, 3 * 60 + 36);
    EXPECT_EQ(ExplosionField().Explosions[0].Y, 100);
}

// The other side of the limit in the test above: exactly 1 is not below 1, so the tank stays and
// nothing is paid.
TEST_F(TankTest, LifeOfExactlyOneSurvives) {
    PutTank(3, 100, 1.0f);
    UpdateTanks();
    EXPECT_EQ(TankField().TankCount, 1);
    EXPECT_EQ(Game().Money, 1000);
}

// Two removals in one tick restart the scan twice: the tank before both wears
// its cell three times, the tank after them once.
TEST_F(TankTest, TwoTanksDestroyedInOneTick) {
    // The two soldiers serve as pass counters, since every pass of the scan over a tank takes 0.01
    // life from the cell beneath it.
    PutSoldier(0, 2, 1, 1.66f);
    PutSoldier(0, 9, 1, 1.66f);
    PutTank(2, YOverRow(0));        // before both
    PutTank(5, 300, 0.5f);
    PutTank(7, 200, 0.25f);
    PutTank(9, YOverRow(0));        // after both
    UpdateTanks();

    auto& g = Game();
    auto& t = TankField();
    EXPECT_EQ(g.Money, 1010);
    EXPECT_EQ(g.Score, 24);
    ASSERT_EQ(t.TankCount, 2);
    EXPECT_EQ(t.Tanks[0].Lane, 2);
    EXPECT_EQ(t.Tanks[1].Lane, 9);

    auto& e = ExplosionField();
    ASSERT_EQ(e.ExplosionCount, 2);
    // Explosions are added in the order of removal, which follows the tank list: lane 5 before
    // lane 7.
    EXPECT_EQ(e.Explosions[0].X, 5 * 60 + 36);
    EXPECT_EQ(e.Explosions[0].Y, 300);
    EXPECT_EQ(e.Explosions[1].X, 7 * 60 + 36);
    EXPECT_EQ(e.Explosions[1].Y, 200);
    EXPECT_EQ(e.Explosions[0].Frame, e.Explosions[1].Frame);

    // The first pass stops at the tank in lane 5, the second at lane 7, and the third runs
    // through. The lane 2 tank is met in all three, 10 - 3 * 0.01 = 9.97, and the lane 9 tank only
    // in the last.
    EXPECT_FLOAT_EQ(Cell(0, 2).Life, 9.97f);
    EXPECT_FLOAT_EQ(Cell(0, 9).Life, 9.99f);
}

// Each row has an open band of Y values 46 wide, with YOverRow in its middle: 561 to 607 for row
// 0, centred on 584. The next band starts at 621, so between 607 and 621 no row is worn. Row 2 is
// tried only up to 720, since a tank beyond that escapes.
TEST_F(TankTest, WearHitsOnlyTheCellUnderTheWearPoint) {
    struct Case {
        float y;
        int row;  // the row worn, -1 for none
    };
    // Row r is worn while r * 60 + 561 < Y < r * 60 + 607.
    const Case cases[] = {
        {561, -1}, {562, 0}, {606, 0}, {607, -1}, {621, -1}, {622, 1}, {667, -1}, {700, 2}, {720, 2},
    };
    for (const Case& c : cases) {
        ResetAllGameState();
        Game().GamePhase = PhasePlaying;
        for (int row = 0; row < TrenchRows; ++row) {
            PutSoldier(row, 4, 1, 1.66f);
            // A second column of soldiers next to the tank's shows that the wear stays in the
            // tank's own column.
            PutSoldier(row, 5, 1, 1.66f);
        }
        PutTank(4, c.y);
        UpdateTanks();
        for (int row = 0; row < TrenchRows; ++row) {
            EXPECT_FLOAT_EQ(Cell(row, 4).Life, row == c.row ? 9.99f : 10.0f)
                << "Y " << c.y << ", row " << row;
            EXPECT_EQ(Cell(row, 5).Life, 10.0f);
        }
    }
}

// A pass checks the cell's life before wearing it, so the pass that uses up the life leaves the
// rest of the cell intact and the next one empties it. That next pass normally comes with the next
// tick, but a removal further down the list restarts the scan and brings it within the same tick.
TEST_F(TankTest, AWornOutCellIsEmptiedOnALaterPass) {
    struct Case {
        const char* name;
        bool removalAfter;  // a tank destroyed behind it restarts the scan
    };
    const Case cases[] = {{"next tick", false}, {"same tick", true}};
    for (const Case& c : cases) {
        ResetAllGameState();
        Game().GamePhase = PhasePlaying;
        TrenchCell& cell = PutSoldier(1, 6, 5, 2.2f, 40);
        // Less than the 0.01 that one pass takes, so a single pass leaves about -0.005.
        cell.Life = 0.005f;
        PutTank(6, YOverRow(1));
        if (c.removalAfter) {
            // It has to come after the wearing tank in the list, so that the restart happens once
            // the cell has already been worn.
            PutTank(8, 100, 0.5f);
        }
        UpdateTanks();
        if (!c.removalAfter) {
            // The pass that takes it to zero or below does not empty it.
            EXPECT_LT(cell.Life, 0) << c.name;
            EXPECT_EQ(cell.Damage, 5) << c.name;
            EXPECT_EQ(cell.FirePhase, 40) << c.name;
            UpdateTanks();
        }
        // Emptying sets the life to exactly 0, so the small negative rest does not remain, and
        // FirePhase becomes -1 so that no tick matches the cell.
        EXPECT_EQ(cell.Life, 0) << c.name;
        EXPECT_EQ(cell.Damage, 0) << c.name;
        EXPECT_EQ(cell.SpeedOrIncome, 0) << c.name;
        EXPECT_EQ(cell.FirePhase, -1) << c.name;
    }
}

// A cell without life is treated as worn out on every pass, even if it was empty before. Two ticks
// therefore set the cell's texture twice, each time to that of entry 19.
TEST_F(TankTest, AnEmptyCellUnderATankIsClearedAgain) {
    LoadGame();
    Game().GamePhase = PhasePlaying;
    PutTank(0, YOverRow(2));
    // Discards the calls recorded so far, so that only those of the two updates are counted.
    rec::ClearCalls();
    UpdateTanks();
    UpdateTanks();
    const auto textures = rec::CallsNamed("gui_SetTexture");
    ASSERT_EQ(textures.size(), 2u);
    for (const auto& call : textures) {
        EXPECT_EQ(call.num[1], rec::WidgetId(Cell(2, 0).Widget));
        EXPECT_EQ(call.num[2], EntryTexture(19));
    }
    EXPECT_EQ(Cell(2, 0).FirePhase, -1);
}

// Each soldier in the tank's column gains 0.1 Experience when the tank goes, whether it was
// destroyed or escaped. The gain adds to what is there, so 0.3 becomes 0.4. A derrick in the same
// column and a soldier one column over get nothing.
TEST_F(TankTest, VeteransRewardOnlyTheSoldiersOfTheTanksColumn) {
    struct Case {
        const char* name;
        bool veterans;
        float tankY;  // 721 escapes, else destroyed
    };
    const Case cases[] = {
        {"destroyed", true, 100},
        {"escaped", true, 721},
        {"no skill", false, 100},
    };
    for (const Case& c : cases) {
        ResetAllGameState();
        auto& g = Game();
        g.GamePhase = PhasePlaying;
        g.SkillVeterans = c.veterans;
        PutSoldier(0, 5, 3, 2.0f);
        PutDerrick(1, 5, 10);
        TrenchCell& veteran = PutSoldier(2, 5, 9, 2.89f);
        veteran.Experience = 0.3f;
        PutSoldier(0, 4, 3, 2.0f);
        // With life 0.5 the tank goes in the first update at either height: at Y 100 it is
        // destroyed, and at 721 it counts as an escape.
        PutTank(5, c.tankY, 0.5f);
        UpdateTanks();
        ASSERT_EQ(TankField().TankCount, 0) << c.name;
        const float bonus = c.veterans ? 0.1f : 0.0f;
        EXPECT_FLOAT_EQ(Cell(0, 5).Experience, bonus) << c.name;
        EXPECT_EQ(Cell(1, 5).Experience, 0) << c.name;
        EXPECT_FLOAT_EQ(Cell(2, 5).Experience, 0.3f + bonus) << c.name;
        EXPECT_EQ(Cell(0, 4).Experience, 0) << c.name;
        // Empty cells of the column get nothing either.
        EXPECT_EQ(Cell(0, 6).Experience, 0) << c.name;
    }
}

// Highest on the screen means the smallest Y. In lane 4 that is the tank placed second, so taking
// simply the first or the last one would fail. An empty lane reports 800, which lies below the 720
// escape line.
TEST_F(TankTest, LanesHoldTheHighestTankOfEachLane) {
    PutTank(4, 100);
    PutTank(4, 50);
    PutTank(4, 75);
    PutTank(11, -48);
    RebuildLanes();
    auto& t = TankField();
    for (int lane = 0; lane < LaneCount; ++lane) {
        const bool occupied = lane == 4 || lane == 11;
        EXPECT_EQ(t.Lanes[lane].Occupied, occupied) << lane;
        EXPECT_EQ(t.Lanes[lane].TopY, lane == 4 ? 50.0f : lane == 11 ? -48.0f : 800.0f) << lane;
    }
}

// UpdateTanks removes tanks without refreshing the summary, so whoever reads the lanes sees the
// old state until RebuildLanes runs. SpawnTank, in contrast, rebuilds them itself.
TEST_F(TankTest, LanesStayStaleUntilRebuilt) {
    PutTank(7, 300, 0.5f);
    RebuildLanes();
    UpdateTanks();
    auto& t = TankField();
    EXPECT_EQ(t.TankCount, 0);
    EXPECT_TRUE(t.Lanes[7].Occupied);
    EXPECT_EQ(t.Lanes[7].TopY, 300);
    RebuildLanes();
    EXPECT_FALSE(t.Lanes[7].Occupied);
    EXPECT_EQ(t.Lanes[7].TopY, 800);
}

// Checks the whole call list, order included: trail, body, bar edge, bar. The edge has to come
// before the bar, or it would cover it.
TEST_F(TankTest, DrawingATankOfRoundOne) {
    LoadGame();
    SpawnTank();
    Tank& tank = TankField().Tanks[0];
    tank.Y = 100;
    tank.Frame = 3;
    rec::ClearCalls();
    DrawTanks();
    const auto& calls = rec::Calls();
    ASSERT_EQ(calls.size(), 4u) << rec::Dump(calls);
    // The lane is chosen at random, so the expected positions are worked out from the tank itself.
    const double x = tank.Lane * 60 + 36;
    const std::vector<double> trail = {double(EntryTexture(18)), x, 100 - 40 + 0, 48, 48, 0, 1,
                                       128, 0x100000};
    const std::vector<double> body = {double(EntryTexture(21)), x, 100, 48, 48, 0, 3, 255,
                                      0x100000};
    // 11 points of life are 27.5 pixels of bar, with an edge one pixel wider on each side.
    const std::vector<double> edge = {x + 23 - 13.75, 105, 29.5, 3, 0x000000, 200, 0};
    // The bar is 2.5 pixels per point of life, 11 * 2.5 = 27.5, and is centred on x + 24, the
    // middle of the 48-pixel body. It therefore starts half its width, 13.75, to the left of that.
    const std::vector<double> bar = {x + 24 - 13.75, 105, 27.5, 3, 0x00FF00, 200, 0x10000};
    EXPECT_EQ(calls[0].name, "spr_aDraw");
    EXPECT_EQ(calls[0].num, trail);
    EXPECT_EQ(calls[1].name, "spr_aDraw");
    EXPECT_EQ(calls[1].num, body);
    EXPECT_EQ(calls[2].name, "prim_Rect");
    EXPECT_EQ(calls[2].num, edge);
    EXPECT_EQ(calls[3].name, "prim_Rect");
    EXPECT_EQ(calls[3].num, bar);
}

// The trail lies at Y - 40 + R mod 4, where Y keeps its fraction and only R is rounded. For 5.5, R
// is 6 and the remainder 2, giving -32.5. For -47 the remainder is -3, giving -90.
TEST_F(TankTest, TrailOffsetFollowsTheRoundedY) {
    struct Case {
        float y;
        float trailY;
    };
    // R is Y rounded half to even; R mod 4 keeps the sign of R.
    const Case cases[] = {
        {-47, -90},      {-48, -88},   {0, -40},       {3, -34},       {4, -36},
        {4.5f, -35.5f},  {5.5f, -32.5f}, {2.5f, -35.5f}, {-2.5f, -44.5f}, {-1.4f, -42.4f},
        {717.25f, 678.25f},
    };
    for (const Case& c : cases) {
        ResetAllGameState();
        PutTank(0, c.y);
        rec::ClearCalls();
        DrawTanks();
        const auto sprites = rec::CallsNamed("spr_aDraw");
        ASSERT_EQ(sprites.size(), 2u);
        // The trail is drawn before the body, so it is the first of the two sprites.
        EXPECT_FLOAT_EQ(float(sprites[0].num[2]), c.trailY) << "Y " << c.y;
    }
}

// At zero or negative life both the bar and its edge are left out, which avoids a rectangle of no
// or negative width. The trail and body are still drawn.
TEST_F(TankTest, NoLifeBarWithoutLife) {
    for (float life : {0.0f, -3.0f}) {
        ResetAllGameState();
        PutTank(0, 50, life);
        rec::ClearCalls();
        DrawTanks();
        EXPECT_EQ(rec::CallsNamed("prim_Rect").size(), 0u) << life;
        EXPECT_EQ(rec::CallsNamed("spr_aDraw").size(), 2u) << life;
    }
}

TEST_F(TankTest, TanksAreDrawnInSpawnOrder) {
    PutTank(1, 10);
    PutTank(8, 20);
    rec::ClearCalls();
    DrawTanks();
    const auto sprites = rec::CallsNamed("spr_aDraw");
    ASSERT_EQ(sprites.size(), 4u);
    // Each tank draws two sprites, trail then body, so indices 1 and 3 are the bodies of the first
    // and second tank.
    EXPECT_EQ(sprites[1].num[1], 1 * 60 + 36);
    EXPECT_EQ(sprites[3].num[1], 8 * 60 + 36);
}

}  // namespace
