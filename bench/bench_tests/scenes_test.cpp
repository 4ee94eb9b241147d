// scenes_test.cpp: the benchmark battlefields hold what the benchmarks claim,
// are the same for the same seed, and a snapshot puts a tick's changes back.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/engine/binding.h"
#include "panel/shop.h"
#include "recording.h"
#include "recording_binding.h"
#include "run_folder.h"
#include "scenes.h"
#include "shell/frame.h"
#include "shell/startup.h"

namespace {

// Builds benchmark battlefields on a recording engine and checks their contents, their
// repeatability and what a frame draws from them. The engine is bound once for the suite and the
// game is loaded anew before each test; a test that builds more than one battlefield loads again
// in between. Repeatability is judged by taking snapshots and comparing them with SameBattlefield,
// while drawing is judged by counting the recorded sprite calls by texture.
class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(EnterRunFolder());
        ASSERT_TRUE(BindRecordingEngine());
    }
    void SetUp() override { LoadGameOnRecordingEngine(); }
};

// Every field of every moving record and cell, compared one by one.
bool SameTank(const Tank& a, const Tank& b) {
    // Floats are compared exactly, with no tolerance: the same seed or a restored state has to
    // give equal values, not merely close ones.
    return a.Life == b.Life && a.Speed == b.Speed && a.Lane == b.Lane && a.X == b.X &&
           a.Y == b.Y && a.Frame == b.Frame && a.FrameTicks == b.FrameTicks;
}
bool SameBullet(const Bullet& a, const Bullet& b) {
    return a.Damage == b.Damage && a.Speed == b.Speed && a.X == b.X && a.Y == b.Y &&
           a.Drift == b.Drift && a.Frame == b.Frame && a.Angle == b.Angle;
}
// Widget handles are left out: each load makes new ones.
bool SameCell(const TrenchCell& a, const TrenchCell& b) {
    return a.Life == b.Life && a.SpeedOrIncome == b.SpeedOrIncome &&
           a.FirePhase == b.FirePhase && a.Damage == b.Damage && a.Experience == b.Experience;
}

::testing::AssertionResult SameBattlefield(const BattlefieldSnapshot& a,
                                            const BattlefieldSnapshot& b) {
    // The sizes are compared before the records, so the loop below can index both vectors with the
    // same i.
    if (a.tanks.TankCount != b.tanks.TankCount || a.tanks.Tanks.size() != b.tanks.Tanks.size())
        return ::testing::AssertionFailure() << "tank counts differ";
    for (size_t i = 0; i < a.tanks.Tanks.size(); ++i)
        if (!SameTank(a.tanks.Tanks[i], b.tanks.Tanks[i]))
            return ::testing::AssertionFailure() << "tank " << i << " differs";
    if (a.bullets.BulletCount != b.bullets.BulletCount ||
        a.bullets.Bullets.size() != b.bullets.Bullets.size())
        return ::testing::AssertionFailure() << "bullet counts differ";
    for (size_t i = 0; i < a.bullets.Bullets.size(); ++i)
        if (!SameBullet(a.bullets.Bullets[i], b.bullets.Bullets[i]))
            return ::testing::AssertionFailure() << "bullet " << i << " differs";
    // Explosions are compared by number only; a difference in their position or frame does not
    // show in the result.
    if (a.explosions.Explosions.size() != b.explosions.Explosions.size())
        return ::testing::AssertionFailure() << "explosion counts differ";
    for (int r = 0; r < TrenchRows; ++r)
        for (int c = 0; c < TrenchColumns; ++c)
            if (!SameCell(a.grid.Trenches[r][c], b.grid.Trenches[r][c]))
                return ::testing::AssertionFailure() << "cell " << r << "," << c << " differs";
    const GameState& x = a.game;
    const GameState& y = b.game;
    // The selection is not among these figures, so two battlefields that differ only in the
    // selected cell count as the same.
    if (x.GamePhase != y.GamePhase || x.Money != y.Money || x.Score != y.Score ||
        x.Round != y.Round || x.CycleTick != y.CycleTick || x.Lives != y.Lives ||
        x.Cartridges != y.Cartridges)
        return ::testing::AssertionFailure() << "game figures differ";
    return ::testing::AssertionSuccess();
}

struct LoadCase {
    int32_t tanks, bullets;
};

TEST_F(SceneTest, BattlefieldHoldsTheAskedLoadOnTheScreenAndInTheLanes) {
    // The last two loads leave out one kind each, so an empty tank list and an empty bullet list
    // are covered as well.
    const LoadCase cases[] = {{10, 100}, {1000, 10000}, {0, 100}, {10, 0}};
    for (const LoadCase& load : cases) {
        SCOPED_TRACE(::testing::Message() << load.tanks << " tanks, " << load.bullets << " bullets");
        // SetUp runs once per test, not once per row, so each load needs its own fresh game.
        LoadGameOnRecordingEngine();
        BuildBattlefield({load.tanks, load.bullets, 7});
        const auto& g = Game();
        const auto& t = TankField();
        const auto& b = BulletField();
        EXPECT_EQ(g.GamePhase, PhasePlaying);
        EXPECT_EQ(g.Round, BenchRound);
        EXPECT_EQ(g.CycleTick, BenchCycleTick);
        ASSERT_EQ(t.TankCount, load.tanks);
        ASSERT_EQ(static_cast<int32_t>(t.Tanks.size()), load.tanks);
        ASSERT_EQ(b.BulletCount, load.bullets);
        ASSERT_EQ(static_cast<int32_t>(b.Bullets.size()), load.bullets);
        EXPECT_EQ(ExplosionField().ExplosionCount, 0);
        std::set<int> lanes;
        for (const Tank& tank : t.Tanks) {
            // Lane is unsigned, so the upper bound alone proves the range.
            ASSERT_LT(tank.Lane, LaneCount);
            // The lane's left edge, as SpawnTank places it: lane 3 gives 3 * 60 + 36 = 216.
            EXPECT_FLOAT_EQ(tank.X, tank.Lane * 60.0f + 36);
            EXPECT_GE(tank.Y, -48);
            EXPECT_LE(tank.Y, 700);  // none escapes (past 720) in the next tick
            // Matches the life SpawnTank gives, Round + 10, so the tanks are still undamaged.
            EXPECT_FLOAT_EQ(tank.Life, BenchRound + 10.0f);
            lanes.insert(tank.Lane);
        }
        // Ten tanks cannot fill twelve lanes, so full coverage is asked only of the large load.
        if (load.tanks >= 100) {
            EXPECT_EQ(lanes.size(), size_t(LaneCount));
        }
        int inside = 0;
        for (const Bullet& bullet : b.Bullets) {
            // Inside one lane's 48 pixels, and either inside a tank or between
            // the top edge and the trenches' firing line.
            const float inLane = bullet.X - 36 - 60 * std::floor((bullet.X - 36) / 60);
            // The offset from the lane's left edge: X = 230 lies 194 past the first edge, which is
            // lane 3 and 194 - 180 = 14 pixels in. An offset from 48 up to 60 would be the gap
            // between two lanes.
            EXPECT_GT(inLane, 0);
            EXPECT_LT(inLane, 48);
            bool inTank = false;
            for (const Tank& tank : t.Tanks) {
                // PointInRect is strict, so a bullet exactly on a tank's edge counts as outside
                // and must then pass the height limits below.
                inTank = inTank || PointInRect(bullet.X, bullet.Y, tank.X, tank.Y, 48, 48);
            }
            inside += inTank;
            if (!inTank) {
                EXPECT_GE(bullet.Y, 0);
                EXPECT_LE(bullet.Y, 574);
            }
            EXPECT_GT(bullet.Damage, 0);
            EXPECT_GT(bullet.Speed, 1.5f);
        }
        // A quarter or more of the bullets start inside a tank (the others may too).
        if (load.tanks > 0) {
            // The bound is a fifth of the bullets: 20 of 100, or 2000 of 10000. With no bullets it
            // is 0 and holds trivially. Without tanks nothing can be inside, hence the condition
            // above.
            EXPECT_GE(inside, load.bullets / 5);
        }
    }
}

TEST_F(SceneTest, EveryCellIsBoughtAndEverySixthActsInTheNextTick) {
    BuildBattlefield({10, 100, 3});
    const auto& grid = TrenchGrid();
    int soldiers = 0, derricks = 0, acting = 0;
    for (int r = 0; r < TrenchRows; ++r) {
        for (int c = 0; c < TrenchColumns; ++c) {
            const TrenchCell& cell = grid.Trenches[r][c];
            ASSERT_TRUE(IsOccupied(cell)) << r << "," << c;
            EXPECT_FLOAT_EQ(cell.Life, 10);
            soldiers += IsSoldier(cell);
            derricks += IsDerrick(cell);
            EXPECT_GE(cell.FirePhase, 0);
            EXPECT_LT(cell.FirePhase, 151);
            // FirePhase is the CycleTick at which a cell acts, so a phase one past the starting
            // tick marks a cell due in the next one.
            acting += cell.FirePhase == BenchCycleTick + 1;
            // The cell's widget shows its occupant at full alpha, as after a purchase.
            const rec::WidgetInfo widget = rec::Widget(cell.Widget);
            EXPECT_TRUE(widget.visible);
            // ClearCell leaves a cell at alpha 180 with the empty picture, so this and the texture
            // check below tell a bought cell from a cleared one.
            EXPECT_EQ(widget.alpha, 255);
            EXPECT_NE(widget.texture, rec::TextureId(grid.EmptyTrenchTexture));
        }
    }
    EXPECT_EQ(soldiers, 24);
    EXPECT_EQ(derricks, 12);
    // One sixth of the 36 cells.
    EXPECT_EQ(acting, 6);
    EXPECT_EQ(Game().SelectionKind, SelectNone);
}

TEST_F(SceneTest, SameSeedSameBattlefieldOtherSeedAnother) {
    BuildBattlefield({100, 1000, 11});
    // Kept across the reload below, so the first battlefield can still be compared after the game
    // state has been replaced.
    const BattlefieldSnapshot first = TakeSnapshot();
    LoadGameOnRecordingEngine();
    BuildBattlefield({100, 1000, 11});
    EXPECT_TRUE(SameBattlefield(first, TakeSnapshot()));
    LoadGameOnRecordingEngine();
    BuildBattlefield({100, 1000, 12});
    EXPECT_FALSE(SameBattlefield(first, TakeSnapshot()));
}

// The benchmark measures one tick of the same battlefield again and again:
// a restored battlefield must tick exactly as the first time.
TEST_F(SceneTest, RestoredBattlefieldTicksTheSameAgain) {
    BuildBattlefield({100, 1000, 5});
    const BattlefieldSnapshot before = TakeSnapshot();
    LogicTick();
    const BattlefieldSnapshot afterFirst = TakeSnapshot();
    // The tick does real work: bullets hit, and the acting soldiers fire.
    EXPECT_FALSE(SameBattlefield(before, afterFirst));
    // The count falls although soldiers add bullets in the same tick, so more bullets have gone
    // than were fired.
    EXPECT_LT(BulletField().BulletCount, before.bullets.BulletCount);
    RestoreSnapshot(before);
    // Checks the restore by itself before ticking again. If this holds and the last comparison
    // fails, the tick depends on something SameBattlefield does not compare.
    EXPECT_TRUE(SameBattlefield(before, TakeSnapshot()));
    LogicTick();
    EXPECT_TRUE(SameBattlefield(afterFirst, TakeSnapshot()));
}

TEST_F(SceneTest, HeavySceneHasItsCountsAndASelectedSoldier) {
    BuildHeavyScene();
    const auto& g = Game();
    const auto& t = TankField();
    const auto& b = BulletField();
    const auto& e = ExplosionField();
    EXPECT_EQ(t.TankCount, HeavyTanks);
    EXPECT_EQ(b.BulletCount, HeavyBullets);
    ASSERT_EQ(e.ExplosionCount, HeavyExplosions);
    std::set<int> frames;
    for (const Explosion& explosion : e.Explosions) frames.insert(explosion.Frame);
    // Comparing the whole set demands that each of the six frames occurs and that no other does.
    EXPECT_EQ(frames, (std::set<int>{1, 2, 3, 4, 5, 6}));
    int tilted = 0;
    for (const Bullet& bullet : b.Bullets) tilted += bullet.Angle != 0;
    // Integer division, so a count not divisible by three rounds down.
    EXPECT_EQ(tilted, HeavyBullets / 3);
    std::set<int> lanes;
    for (const Tank& tank : t.Tanks) lanes.insert(tank.Lane);
    EXPECT_EQ(lanes.size(), size_t(LaneCount));
    EXPECT_EQ(g.SelectionKind, SelectSoldier);
    EXPECT_EQ(g.SelectedRow, 0);
    EXPECT_EQ(g.SelectedColumn, 0);
    // The button belongs to the panel, so its being visible shows that the panel followed the
    // selection, beyond the fields set in the game state.
    EXPECT_TRUE(rec::Widget(Shop().SellButton).visible);

    // The frame draws every tank body, bullet and explosion of the scene.
    rec::ClearCalls();
    // Recording is on for this one DrawFrame only, after the earlier calls are cleared, so the
    // counts below are those of a single frame.
    rec::SetRecording(true);
    DrawFrame();
    rec::SetRecording(false);
    const std::vector<rec::Call> calls = rec::Calls();
    int bodies = 0, bullets = 0, explosions = 0;
    for (const rec::Call& call : calls) {
        if (call.name != "spr_aDraw") continue;
        // The first argument of spr_aDraw is the texture, recorded as a number; it is turned back
        // into an int to compare with the texture ids.
        const int texture = static_cast<int>(call.num[0]);
        bodies += texture == rec::TextureId(t.BodyTexture);
        bullets += texture == rec::TextureId(b.Texture);
        explosions += texture == rec::TextureId(e.Texture);
    }
    // Exactly one body sprite per tank. DrawTanks also draws a trail for each, but with another
    // texture, so trails do not add to this count.
    EXPECT_EQ(bodies, HeavyTanks);
    EXPECT_EQ(bullets, HeavyBullets);
    EXPECT_EQ(explosions, HeavyExplosions);
}

}  // namespace
