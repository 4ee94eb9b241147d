// virtual_game_tests.cpp: whole games, won and lost, in virtual time, and the
// player's clicks that play them.
#include <gtest/gtest.h>

#include "battlefield/trench_grid.h"
#include "core/game_clock.h"
#include "core/game_state.h"
#include "player_actions.h"
#include "recording.h"
#include "shell/startup.h"
#include "virtual_game.h"

namespace {

vgame::Outcome Play(vgame::Player player, uint64_t seed) {
    return vgame::PlayGame(VALDRIN_GAME_DIR, RECORDING_ENGINE_PATH, seed, player);
}

// Runs body on a fresh game just after the start button, in place of a player.
void Script(void (*body)()) { vgame::PlayScript(VALDRIN_GAME_DIR, RECORDING_ENGINE_PATH, 1, body); }

class PlainPlayerWins : public testing::TestWithParam<uint64_t> {};

TEST_P(PlainPlayerWins, AtRoundThirty) {
    vgame::Outcome out = Play(vgame::Player::Plain, GetParam());
    EXPECT_EQ(out.phase, 4);
    EXPECT_EQ(out.round, 30);
    EXPECT_GE(out.lives, 0);
    EXPECT_GT(out.purchases, 0);
    // The end frame shows only the victory text with the final score.
    EXPECT_EQ(out.endText, "VICTORY > SCORE: " + std::to_string(out.score));
    EXPECT_EQ(out.endFrameCalls, 1);
    // About 21.9 minutes of play, plus the second on the briefing screen.
    EXPECT_NEAR(out.virtualMs / 60000.0, 21.9, 0.2);
    // One line per round, in order; lives are only ever lost.
    ASSERT_EQ(out.rounds.size(), 30u);
    for (size_t i = 0; i < out.rounds.size(); ++i) {
        EXPECT_EQ(out.rounds[i].round, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_LE(out.rounds[i].lives, out.rounds[i - 1].lives);
        }
    }
    EXPECT_LE(out.lives, out.rounds.back().lives);
}

INSTANTIATE_TEST_SUITE_P(WholeGame, PlainPlayerWins, testing::Values(1, 7, 34));

TEST(WholeGame, IdlePlayerLosesWithGameOver) {
    vgame::Outcome out = Play(vgame::Player::Idle, 1);
    EXPECT_EQ(out.phase, 3);
    EXPECT_EQ(out.lives, -1);
    EXPECT_EQ(out.purchases, 0);
    EXPECT_EQ(out.endText, "GAME OVER");
    EXPECT_EQ(out.endFrameCalls, 1);
    // Eleven tanks escaped: each was removed (10 points), none destroyed.
    EXPECT_EQ(out.score, 110);
    EXPECT_EQ(out.money, 1000);
}

TEST(WholeGame, SameSeedSameGame) {
    for (vgame::Player player : {vgame::Player::Idle, vgame::Player::Plain}) {
        vgame::Outcome a = Play(player, 7);
        vgame::Outcome b = Play(player, 7);
        EXPECT_EQ(a.phase, b.phase);
        EXPECT_EQ(a.score, b.score);
        EXPECT_EQ(a.money, b.money);
        EXPECT_EQ(a.purchases, b.purchases);
        EXPECT_EQ(a.virtualMs, b.virtualMs);
        ASSERT_EQ(a.rounds.size(), b.rounds.size());
        for (size_t i = 0; i < a.rounds.size(); ++i)
            EXPECT_EQ(vgame::FormatRound(a.rounds[i]), vgame::FormatRound(b.rounds[i]));
    }
}

TEST(WholeGame, AnotherSeedAnotherGame) {
    vgame::Outcome a = Play(vgame::Player::Plain, 1);
    vgame::Outcome b = Play(vgame::Player::Plain, 2);
    ASSERT_EQ(a.rounds.size(), b.rounds.size());
    bool differ = a.score != b.score;
    for (size_t i = 0; i < a.rounds.size(); ++i)
        differ = differ || vgame::FormatRound(a.rounds[i]) != vgame::FormatRound(b.rounds[i]);
    EXPECT_TRUE(differ);
}

// Every wave comes one wave interval after the one before, with the interval
// of the round in force when it comes due: the first wave of a new round
// already keeps the new round's shorter interval.
TEST(WholeGame, WavesFollowTheRoundsInterval) {
    Script([] {
        auto& g = Game();
        rec::SetRecording(true);
        std::vector<std::pair<uint64_t, int32_t>> waves;  // time, round in force
        // Up to the first wave of round 4 (the idle player loses in that round).
        while (g.GamePhase == PhasePlaying && (waves.empty() || waves.back().second < 4)) {
            rec::ClearCalls();
            vgame::Tick();
            // The wave timer logs the lanes after each new tank: " # 0 # 1 ...".
            for (const rec::Call& call : rec::CallsNamed("log_Add")) {
                if (call.text.rfind(" # ", 0) == 0) waves.push_back({rec::Now(), g.Round});
            }
        }
        rec::SetRecording(false);
        ASSERT_EQ(waves.back().second, 4) << "the game ended before round 4";
        ASSERT_GT(waves.size(), 10u);
        int roundChanges = 0;
        for (size_t i = 1; i < waves.size(); ++i) {
            const int32_t round = waves[i].second;
            if (round != waves[i - 1].second) ++roundChanges;
            EXPECT_EQ(waves[i].first - waves[i - 1].first, WaveInterval(round))
                << "wave " << i << " in round " << round;
        }
        EXPECT_EQ(roundChanges, 3);
    });
}

TEST(PlayerActions, BuyOnlyWhatTheShopLetsAPlayerBuy) {
    Script([] {
        auto& g = Game();
        auto& cells = TrenchGrid().Trenches;
        // The ground of the battlefield holds nothing to click, and no time passes.
        uint64_t before = rec::Now();
        EXPECT_FALSE(vgame::ClickAt({400, 300}));
        EXPECT_EQ(rec::Now(), before);
        // A purchase is two clicks, one per logic tick: the cell, then the button.
        EXPECT_TRUE(vgame::BuySoldier(2, 5, 2));
        EXPECT_EQ(rec::Now(), before + 2 * LogicInterval);
        EXPECT_EQ(g.Money, 700);
        EXPECT_EQ(cells[2][5].Damage, 3);
        EXPECT_EQ(g.SelectionKind, SelectNone);
        // A taken cell: the shop button has no empty cell to fill.
        EXPECT_FALSE(vgame::BuyDerrick(2, 5, 1));
        EXPECT_EQ(cells[2][5].Damage, 3);
        // 700 does not buy a grade 4 soldier: its button is disabled.
        EXPECT_FALSE(vgame::BuySoldier(2, 6, 4));
        EXPECT_FALSE(IsOccupied(cells[2][6]));
        EXPECT_EQ(g.Money, 700);
        // A failed purchase leaves nothing selected.
        EXPECT_EQ(g.SelectionKind, SelectNone);
        EXPECT_TRUE(vgame::BuyCartridges(3));
        EXPECT_EQ(g.Cartridges, 632);
        EXPECT_EQ(g.Money, 400);
    });
}

TEST(PlayerActions, MoveASoldierOnlyWithTheSkillIntoAFreeCell) {
    Script([] {
        auto& g = Game();
        auto& cells = TrenchGrid().Trenches;
        ASSERT_TRUE(vgame::BuySoldier(2, 5, 1));
        // Without the trench move skill the arrows stay hidden.
        EXPECT_FALSE(vgame::MoveSoldier(2, 5, vgame::Step::Right));
        EXPECT_EQ(g.SelectionKind, SelectNone);
        ASSERT_TRUE(vgame::BuySkill(3));
        ASSERT_TRUE(vgame::BuyDerrick(2, 4, 1));
        // No arrow points at a cell that a derrick holds.
        EXPECT_FALSE(vgame::MoveSoldier(2, 5, vgame::Step::Left));
        EXPECT_TRUE(IsSoldier(cells[2][5]));
        int32_t money = g.Money;
        uint64_t before = rec::Now();
        EXPECT_TRUE(vgame::MoveSoldier(2, 5, vgame::Step::Right));
        EXPECT_EQ(rec::Now(), before + 2 * LogicInterval);
        EXPECT_EQ(g.Money, money - 5);
        EXPECT_TRUE(IsSoldier(cells[2][6]));
        EXPECT_FALSE(IsOccupied(cells[2][5]));
        // The end of the trench has no arrow beyond it.
        EXPECT_TRUE(vgame::MoveSoldier(2, 6, vgame::Step::Right));
        for (int column = 7; column < TrenchColumns - 1; ++column)
            ASSERT_TRUE(vgame::MoveSoldier(2, column, vgame::Step::Right));
        EXPECT_TRUE(IsSoldier(cells[2][11]));
        EXPECT_FALSE(vgame::MoveSoldier(2, 11, vgame::Step::Right));
    });
}

TEST(PlayerActions, SellReturnsHalfThePrice) {
    Script([] {
        auto& g = Game();
        ASSERT_TRUE(vgame::BuyDerrick(1, 3, 2));
        EXPECT_EQ(g.Money, 600);
        EXPECT_TRUE(vgame::Sell(1, 3));
        EXPECT_EQ(g.Money, 800);
        EXPECT_FALSE(IsOccupied(TrenchGrid().Trenches[1][3]));
        // Nothing stands there any more.
        EXPECT_FALSE(vgame::Sell(1, 3));
        EXPECT_EQ(g.Money, 800);
        EXPECT_EQ(g.SelectionKind, SelectNone);
    });
}

}  // namespace
