// virtual_game.h: whole games in virtual time. The real game code runs through
// the recording engine: its timers are fired on the engine's virtual clock
// without waiting, and a player clicks widgets by screen position, reaching
// only what a real player could click (visible, enabled, topmost). A game of
// 22 minutes takes a fraction of a second.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vgame {

// The state at the start of one round.
struct RoundLine {
    int32_t round = 0;
    int32_t money = 0;
    int32_t score = 0;
    int32_t lives = 0;
    int32_t cartridges = 0;
    int32_t tanks = 0;
    int32_t bullets = 0;
};

enum class Player {
    Idle,   // clicks start and then buys nothing
    Plain,  // derricks early, soldiers that walk to the tanks, cartridges, skills
};

// What PlayGame prints to standard output.
enum class Report {
    Quiet,
    Rounds,   // one line per round and the outcome
    Actions,  // the same, and every purchase, sale and move of the player
};

struct Outcome {
    int32_t phase = 0;          // game phase at the end: 3 lost, 4 won
    int32_t round = 0;
    int32_t score = 0;
    int32_t money = 0;
    int32_t lives = 0;
    uint64_t virtualMs = 0;     // virtual time from start-up to the end
    std::string endText;        // every text the last frame drew, joined by '|'
    int32_t endFrameCalls = 0;  // engine calls made by the last frame
    std::vector<RoundLine> rounds;
    int32_t purchases = 0;      // clicks that bought something
};

// Plays one game from start-up to its end (or to maxMinutes of virtual time)
// with the given seed and player. gameDir is a run folder with data/data.pak
// and data/engine.pak; enginePath the recording engine.
Outcome PlayGame(const std::string& gameDir, const std::string& enginePath, uint64_t seed,
                 Player player, Report report = Report::Quiet, uint32_t maxMinutes = 30);

// Starts a game as PlayGame does and clicks the start button, then runs script
// in place of a player, and leaves with Escape. For tests of the player's actions.
void PlayScript(const std::string& gameDir, const std::string& enginePath, uint64_t seed,
                void (*script)());

std::string FormatRound(const RoundLine& line);

}  // namespace vgame
