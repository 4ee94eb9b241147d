// Putting every module back to its start: a game after the reset plays as
// the first did.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
#include "recording.h"
#include "shell/frame.h"
#include "shell/game_reset.h"
#include "shell/startup.h"

namespace {

using GameStateTest = GameTest;

// A short game as the engine sees it: loading, the start button, a soldier
// and a derrick bought, then ticks of play with waves, animation and a frame
// every few ticks. The engine calls it makes, as text.
std::string PlayAShortGame() {
    GameTest::LoadGame();
    GameTest::StartPlay();
    GameTest::Click(TrenchGrid().Trenches[2][5].Widget);
    GameTest::Click(Shop().SoldierButton[0]);
    GameTest::Click(TrenchGrid().Trenches[1][6].Widget);
    GameTest::Click(Shop().DerrickButton[0]);
    for (int tick = 0; tick < 600; ++tick) {
        LogicTick();
        if (tick % 150 == 0) WaveTick();
        if (tick % 3 == 0) AnimationTick();
        if (tick % 25 == 0) DrawFrame();
    }
    return rec::Dump(rec::Calls());
}

// The start values are whatever a fresh process begins with; a reset must
// give a game that plays the same, call for call.
TEST_F(GameStateTest, AGameAfterTheResetPlaysLikeTheFirst) {
    const std::string first = PlayAShortGame();
    ASSERT_NE(first.find("spr_aDraw"), std::string::npos) << "the short game drew nothing";
    // Leave more behind than the short game did.
    auto& g = Game();
    g.SkillVeterans = g.SkillTrenchMove = true;
    g.InfoTopic = 7;
    g.TrenchFrame = 4;
    MusicPause();
    SetUp();
    const std::string second = PlayAShortGame();
    if (first != second) {
        size_t at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
        const size_t line = first.rfind('\n', at == 0 ? 0 : at - 1);
        ADD_FAILURE() << "the games part at:\n"
                      << first.substr(line == std::string::npos ? 0 : line + 1, 200) << "\nagainst\n"
                      << second.substr(line == std::string::npos ? 0 : line + 1, 200);
    }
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
