// The game's start values, and putting every module back to them.
#include <gtest/gtest.h>

#include <cstring>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "game_fixture.h"
#include "panel/briefing.h"
#include "panel/music.h"
#include "panel/shop.h"
#include "panel/skills.h"
#include "shell/game_reset.h"

namespace {

using GameStateTest = GameTest;

TEST_F(GameStateTest, TheGameStartsOnTheBriefingWithItsStartValues) {
    const auto& g = Game();
    EXPECT_EQ(g.GamePhase, PhaseBriefing);
    EXPECT_EQ(g.Money, 1000);
    EXPECT_EQ(g.Score, 0);
    EXPECT_EQ(g.Round, 1);
    EXPECT_EQ(g.RoundCycles, 0);
    EXPECT_EQ(g.CycleTick, 0);
    EXPECT_EQ(g.Lives, 10);
    EXPECT_EQ(g.Cartridges, 600);
    EXPECT_EQ(g.InfoTopic, 0);
    EXPECT_FALSE(g.SkillAimedFire);
    EXPECT_FALSE(g.SkillCoverFire);
    EXPECT_FALSE(g.SkillTrenchMove);
    EXPECT_FALSE(g.SkillVeterans);
    EXPECT_EQ(g.TrenchFrame, 1);
    EXPECT_TRUE(g.MusicOn);
    EXPECT_STREQ(g.DataPath, "data/");
    EXPECT_EQ(g.SelectionKind, SelectNone);
    EXPECT_EQ(g.WaveTimer, nullptr);
    EXPECT_EQ(g.MainFont, nullptr);
    EXPECT_EQ(TankField().TankCount, 0);
    EXPECT_EQ(BulletField().BulletCount, 0);
    EXPECT_EQ(ExplosionField().ExplosionCount, 0);
    EXPECT_FALSE(MusicPaused());
}

TEST_F(GameStateTest, AfterLoadingNoCellIsSelected) {
    LoadGame();
    EXPECT_EQ(Game().SelectedRow, -1);
    EXPECT_EQ(Game().SelectedColumn, -1);
    EXPECT_EQ(Game().SelectionKind, SelectNone);
}

TEST_F(GameStateTest, ResetPutsEveryModuleBackToItsStartValues) {
    LoadGame();
    StartPlay();
    auto& g = Game();
    g.Money = 7;
    g.Round = 12;
    g.SkillVeterans = true;
    g.TrenchFrame = 5;
    TankField().Tanks.push_back(Tank{});
    TankField().TankCount = 1;
    TankField().LastLane = 4;
    AddBullet(60, 574, 1, 2, 0);
    AddExplosion(10, 20);
    TrenchGrid().Trenches[2][11].Life = 3;
    MusicPause();

    ResetAllGameState();

    EXPECT_EQ(g.GamePhase, PhaseBriefing);
    EXPECT_EQ(g.Money, 1000);
    EXPECT_EQ(g.Round, 1);
    EXPECT_EQ(g.Score, 0);
    EXPECT_FALSE(g.SkillVeterans);
    EXPECT_EQ(g.TrenchFrame, 1);
    EXPECT_EQ(g.MainFont, nullptr);
    EXPECT_TRUE(TankField().Tanks.empty());
    EXPECT_EQ(TankField().TankCount, 0);
    EXPECT_EQ(TankField().LastLane, 0);
    EXPECT_EQ(TankField().BodyTexture, nullptr);
    EXPECT_TRUE(BulletField().Bullets.empty());
    EXPECT_EQ(BulletField().BulletCount, 0);
    EXPECT_TRUE(ExplosionField().Explosions.empty());
    EXPECT_EQ(ExplosionField().ExplosionCount, 0);
    EXPECT_EQ(TrenchGrid().Trenches[2][11].Life, 0);
    EXPECT_EQ(TrenchGrid().Trenches[0][0].Widget, nullptr);
    EXPECT_EQ(Shop().SellButton, nullptr);
    EXPECT_EQ(Skills().SkillButton[0], nullptr);
    EXPECT_EQ(Briefing().StartButton, nullptr);
    EXPECT_FALSE(MusicPaused());
}

}  // namespace
