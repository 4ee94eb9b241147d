// virtual_game_tests.cpp: whole games, won and lost, in virtual time.
#include <gtest/gtest.h>

#include "virtual_game.h"

namespace {

vgame::Outcome Play(vgame::Player player, uint64_t seed) {
    return vgame::PlayGame(VALDRIN_GAME_DIR, RECORDING_ENGINE_PATH, seed, player);
}

TEST(WholeGame, PlainPlayerWinsAtRoundThirty) {
    vgame::Outcome out = Play(vgame::Player::Plain, 1);
    EXPECT_EQ(out.phase, 4);
    EXPECT_EQ(out.round, 30);
    EXPECT_GE(out.lives, 0);
    // The end frame shows only the victory text with the final score.
    EXPECT_EQ(out.endText, "VICTORY > SCORE: " + std::to_string(out.score));
    EXPECT_EQ(out.endFrameCalls, 1);
    // About 21.9 minutes of play, plus the second on the briefing screen.
    EXPECT_NEAR(out.virtualMs / 60000.0, 21.9, 0.2);
    ASSERT_EQ(out.rounds.size(), 30u);
    for (size_t i = 0; i < out.rounds.size(); ++i) EXPECT_EQ(out.rounds[i].round, static_cast<int>(i) + 1);
}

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
        EXPECT_EQ(a.virtualMs, b.virtualMs);
        ASSERT_EQ(a.rounds.size(), b.rounds.size());
        for (size_t i = 0; i < a.rounds.size(); ++i)
            EXPECT_EQ(vgame::FormatRound(a.rounds[i]), vgame::FormatRound(b.rounds[i]));
    }
}

}  // namespace
