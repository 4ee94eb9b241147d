// bullets_tests.cpp: firing, flying and drifting, hitting tanks, leaving the
// screen, the frame animation and the drawing of bullets.
#include <vector>

#include <gtest/gtest.h>

#include "battlefield/bullets.h"
#include "battlefield/tanks.h"
#include "core/game_state.h"
#include "field_setup.h"
#include "game_fixture.h"
#include "recording.h"
#include "shell/game_reset.h"

namespace {

using field::PutTank;

// Tests that drive the bullet functions through the shared state returned by BulletField() and
// TankField(). A bullet is appended by AddBullet, then UpdateBullets moves it, drops it if it is
// above the screen, and only then tests it against the tanks. Frame steps and drawing are separate
// calls. Many cases overwrite a bullet's fields after adding it, to start from an exact position
// or frame. The bullet count is held beside the list, so both are checked where bullets are added
// or purged.
class BulletTest : public GameTest {};

TEST_F(BulletTest, AddingAppendsAndScoresEveryShot) {
    for (int i = 0; i < 10; ++i) {
        AddBullet(60 + 60 * i, 574, 1.5f, 2.0f, i % 2 ? 64.0f : 0.0f);
    }
    auto& b = BulletField();
    // The score rises by one as each bullet is added; no update has run and nothing has been hit.
    EXPECT_EQ(Game().Score, 10);
    ASSERT_EQ(b.BulletCount, 10);
    ASSERT_EQ(b.Bullets.size(), 10u);
    const Bullet& last = b.Bullets[9];
    EXPECT_EQ(last.X, 600);
    EXPECT_EQ(last.Y, 574);
    EXPECT_EQ(last.Damage, 1.5f);
    EXPECT_EQ(last.Speed, 2.0f);
    EXPECT_EQ(last.Drift, 64);
    EXPECT_EQ(last.Frame, 0);
    EXPECT_EQ(last.Angle, 0);
}

// The hit test is strict on all four sides: x = 96 misses and x = 96.25 hits. Speed and drift are
// 0, so UpdateBullets tests exactly the position written here. A hit takes the bullet's damage
// from the tank, 11 - 4 = 7, and uses the bullet up.
TEST_F(BulletTest, ABulletOnATanksEdgeDoesNotHit) {
    struct Case {
        float x, y;
        bool hit;
    };
    // The tank's body spans x 96..144 and y 100..148.
    const Case cases[] = {
        {120, 124, true},   {96, 124, false},   {144, 124, false},  {120, 100, false},
        {120, 148, false},  {96.25f, 100.5f, true}, {143.75f, 147.5f, true}, {150, 124, false},
    };
    for (const Case& c : cases) {
        // Without the reset, index 0 could still hold the tank or a surviving bullet of the
        // previous case.
        ResetAllGameState();
        PutTank(1, 100, 11);
        AddBullet(0, 0, 4, 0, 0);
        BulletField().Bullets[0].X = c.x;
        BulletField().Bullets[0].Y = c.y;
        UpdateBullets();
        EXPECT_EQ(TankField().Tanks[0].Life, c.hit ? 7.0f : 11.0f) << c.x << ", " << c.y;
        EXPECT_EQ(BulletField().BulletCount, c.hit ? 0 : 1) << c.x << ", " << c.y;
    }
}

TEST_F(BulletTest, OverlappingTanksTheFirstSpawnedIsHit) {
    PutTank(3, 200, 11);
    PutTank(3, 210, 11);
    // At (240, 230) the bullet is inside both bodies, which span y 200..248 and 210..258. The
    // first tank in the list takes the 3 damage and the bullet is spent, so the second stays at
    // 11.
    AddBullet(3 * 60 + 60, 230, 3, 0, 0);
    UpdateBullets();
    auto& t = TankField();
    EXPECT_EQ(t.Tanks[0].Life, 8);
    EXPECT_EQ(t.Tanks[1].Life, 11);
    EXPECT_EQ(BulletField().BulletCount, 0);
}

TEST_F(BulletTest, SeveralBulletsIntoOneTankAllHitIt) {
    PutTank(5, 300, 11);
    PutTank(8, 300, 11);
    for (int i = 0; i < 3; ++i) {
        AddBullet(5 * 60 + 60, 320 + i, 5, 0, 0);
    }
    AddBullet(20, 320, 5, 0, 0);  // flies past every tank
    UpdateBullets();
    auto& t = TankField();
    // The second and third bullets hit a tank already below 1: tanks are
    // removed later in the tick, so it still takes every bullet.
    EXPECT_EQ(t.Tanks[0].Life, -4);
    EXPECT_EQ(t.Tanks[1].Life, 11);
    EXPECT_EQ(t.TankCount, 2);
    ASSERT_EQ(BulletField().BulletCount, 1);
    EXPECT_EQ(BulletField().Bullets[0].X, 20);
}

TEST_F(BulletTest, BulletsAboveTheTopArePurgedBeforeTheHitTest) {
    struct Case {
        float y;
        bool kept;
    };
    // The limit itself is kept: only y below -16 is purged. The bullet at -40 lies inside the
    // tank's span of -48..0 and still does no damage, which shows that the purge comes before the
    // hit test.
    const Case cases[] = {{-16, true}, {-15.75f, true}, {-16.25f, false}, {-40, false}};
    for (const Case& c : cases) {
        ResetAllGameState();
        // A tank still partly above the screen (y -48..0), around the bullet.
        PutTank(0, -48, 11);
        AddBullet(50, 0, 2, 0, 0);
        BulletField().Bullets[0].Y = c.y;
        AddBullet(600, 10, 2, 0, 0);  // a later bullet, which keeps its place
        UpdateBullets();
        auto& b = BulletField();
        // A kept bullet goes on to hit the tank; a purged one never reaches it.
        EXPECT_EQ(TankField().Tanks[0].Life, c.kept ? 9 : 11) << c.y;
        // One bullet remains either way, since the first is spent on the tank or purged. The later
        // one then moves down to index 0.
        ASSERT_EQ(b.BulletCount, 1) << c.y;
        EXPECT_EQ(b.Bullets[0].X, 600) << c.y;
    }
}

TEST_F(BulletTest, PurgingKeepsTheOrderOfTheRest) {
    const float heights[] = {-20, 5, -17, 40, -100, -16};
    for (int i = 0; i < 6; ++i) {
        AddBullet(i, 0, 1, 0, 0);
        BulletField().Bullets[i].Y = heights[i];
    }
    PurgeBullets();
    auto& b = BulletField();
    // Of the six, -20, -17 and -100 go, leaving those added with x 1, 3 and 5 in their old order.
    ASSERT_EQ(b.BulletCount, 3);
    ASSERT_EQ(b.Bullets.size(), 3u);
    EXPECT_EQ(b.Bullets[0].X, 1);
    EXPECT_EQ(b.Bullets[1].X, 3);
    EXPECT_EQ(b.Bullets[2].X, 5);
}

TEST_F(BulletTest, ABulletLeavesOnceItPassesTheTop) {
    AddBullet(60, 0, 1, 2.0f, 0);
    // At 2 pixels a tick, eight ticks bring y from 0 to exactly -16, which is still kept. The
    // ninth moves it to -18, and the same call removes it, so moving comes before purging.
    for (int tick = 1; tick <= 8; ++tick) {
        UpdateBullets();
        ASSERT_EQ(BulletField().BulletCount, 1) << tick;
    }
    EXPECT_EQ(BulletField().Bullets[0].Y, -16);
    UpdateBullets();
    EXPECT_EQ(BulletField().BulletCount, 0);
}

TEST_F(BulletTest, DriftOverTwoHundredFiftySixTicks) {
    struct Case {
        float drift;
        int32_t angle;
    };
    // The sideways step is a quarter pixel a tick, so a drift of 64 lasts 256 ticks. Quarters are
    // exact in binary floating point, which lets the test compare with equality.
    const Case cases[] = {{64, 10}, {-64, 350}};
    for (const Case& c : cases) {
        ResetAllGameState();
        AddBullet(300, 700, 1, 2.0f, c.drift);
        // The reference stays usable because no bullet is added or removed while it is held: after
        // 257 ticks y is 186, far from the top.
        Bullet& bullet = BulletField().Bullets[0];
        UpdateBullets();
        EXPECT_EQ(bullet.X, 300 + c.drift / 256);
        EXPECT_EQ(bullet.Angle, c.angle);
        for (int tick = 2; tick <= 256; ++tick) {
            UpdateBullets();
        }
        // The tick in which the drift is used up still draws the slant.
        EXPECT_EQ(bullet.X, 300 + c.drift) << c.drift;
        EXPECT_EQ(bullet.Drift, 0) << c.drift;
        EXPECT_EQ(bullet.Angle, c.angle) << c.drift;
        EXPECT_EQ(bullet.Y, 700 - 256 * 2) << c.drift;
        UpdateBullets();
        EXPECT_EQ(bullet.X, 300 + c.drift) << c.drift;
        EXPECT_EQ(bullet.Angle, 0) << c.drift;
        EXPECT_EQ(bullet.Y, 700 - 257 * 2) << c.drift;
    }
}

TEST_F(BulletTest, FramesRunOneToNineAfterTheFirstStep) {
    AddBullet(60, 574, 1, 2, 0);
    AddBullet(120, 574, 1, 2, 0);
    // Frame 9 goes back to 1, not to 0; 0 occurs only before the first step.
    BulletField().Bullets[1].Frame = 9;
    AdvanceBulletFrames();
    EXPECT_EQ(BulletField().Bullets[1].Frame, 1);
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2};
    EXPECT_EQ(BulletField().Bullets[0].Frame, expected[0]);
    for (int step = 1; step < 11; ++step) {
        AdvanceBulletFrames();
        EXPECT_EQ(BulletField().Bullets[0].Frame, expected[step]) << step;
    }
}

TEST_F(BulletTest, DrawingEveryBulletInOrder) {
    LoadGame();
    AddBullet(60, 574, 1, 2, 0);
    AddBullet(420, 634, 1, 2, -1);
    AddBullet(700, 100, 1, 2, 1);
    UpdateBullets();  // the drifting ones slant
    AdvanceBulletFrames();
    AdvanceBulletFrames();
    // Drops the calls recorded so far, so that only those of DrawBullets are counted.
    rec::ClearCalls();
    DrawBullets();
    const auto& calls = rec::Calls();
    ASSERT_EQ(calls.size(), 3u) << rec::Dump(calls);
    const double texture = EntryTexture(8);
    // The numbers run texture, x, y, width, height, angle, frame, alpha and flags. One update took
    // 2 from each y and moved the drifting bullets 0.25 sideways, even with a drift of only 1 or
    // -1.
    const std::vector<double> expected[] = {
        {texture, 60, 572, 8, 32, 0, 2, 255, 0x100000},
        {texture, 419.75, 632, 8, 32, 350, 2, 255, 0x100000},
        {texture, 700.25, 98, 8, 32, 10, 2, 255, 0x100000},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].name, "spr_aDraw");
        EXPECT_EQ(calls[i].num, expected[i]) << i;
    }
}

}  // namespace
