// virtual_game.cpp: whole games in virtual time through the recording engine.
// The runner plays the part of the engine's main loop: it advances the virtual
// clock one logic tick at a time (the engine fires every timer that falls due)
// and lets the player click between ticks.
#include "virtual_game.h"


#include <cstdio>
#include <filesystem>
#include <system_error>
#include <stdexcept>

#include "battlefield/bullets.h"
#include "battlefield/tanks.h"
#include "core/game_state.h"
#include "core/random.h"
#include "plain_player.h"
#include "player_actions.h"
#include "recording.h"
#include "shell/game_reset.h"
#include "shell/startup.h"

namespace vgame {
namespace {

// The briefing is read for a moment before the start button is clicked.
constexpr uint64_t BriefingMs = 1000;

struct RunState {
    Player player = Player::Idle;
    Report report = Report::Quiet;
    uint64_t limitMs = 0;
    PlainPlayer plain;
    void (*script)() = nullptr;  // plays in place of the player when set
    Outcome out;
};
RunState run;

void RecordRound() {
    auto& g = Game();
    RoundLine line;
    line.round = g.Round;
    line.money = g.Money;
    line.score = g.Score;
    line.lives = g.Lives;
    line.cartridges = g.Cartridges;
    line.tanks = TankField().TankCount;
    line.bullets = BulletField().BulletCount;
    run.out.rounds.push_back(line);
    if (run.report != Report::Quiet) std::printf("%s\n", FormatRound(line).c_str());
}

// Every text the last frame drew, as the player sees it.
void ReadEndFrame() {
    rec::SetRecording(true);
    std::vector<rec::Call> frame = rec::DrawOneFrame();
    run.out.endFrameCalls = static_cast<int32_t>(frame.size());
    for (const rec::Call& call : frame) {
        if (call.name != "text_DrawEx" && call.name != "text_DrawInRectEx") continue;
        if (!run.out.endText.empty()) run.out.endText += '|';
        run.out.endText += call.text;
    }
}

// The engine's main loop, played by the runner.
void MainLoop() {
    auto& g = Game();
    rec::SetRecording(false);
    rec::AdvanceTime(BriefingMs);
    ClickAt(StartButton());
    RecordRound();
    if (run.script) run.script();
    int32_t lastRound = g.Round;
    while (!run.script && g.GamePhase == PhasePlaying && rec::Now() < run.limitMs) {
        // A turn with nothing to do lets a tick pass; an action's clicks already did.
        if (run.player != Player::Plain || !PlainPlayerTurn(run.plain)) Tick();
        if (g.Round != lastRound) {
            lastRound = g.Round;
            RecordRound();
        }
    }
    run.out.virtualMs = rec::Now();
    ReadEndFrame();
    // The player leaves with Escape.
    rec::PressKey(1);
    Tick();
}

// Runs the game from start-up to the player's Escape with the run set up in run.
void RunToEnd(const std::string& gameDir, const std::string& enginePath, uint64_t seed) {
    std::error_code entered;
    std::filesystem::current_path(gameDir, entered);
    if (entered) throw std::runtime_error("cannot enter " + gameDir);
    rec::Reset();
    ResetAllGameState();
    RandomSeedFixed(seed);
    Actions() = ActionLog{};
    Actions().trace = run.report == Report::Actions;
    rec::SetMainLoop(&MainLoop);
    int status = RunGame(enginePath.c_str());
    rec::SetMainLoop(nullptr);
    if (status != 0) throw std::runtime_error("the game did not start");
}

}  // namespace

std::string FormatRound(const RoundLine& l) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "round %2d  money %6d  score %6d  lives %3d  cartridges %5d  tanks %3d  bullets %4d",
                  l.round, l.money, l.score, l.lives, l.cartridges, l.tanks, l.bullets);
    return text;
}

Outcome PlayGame(const std::string& gameDir, const std::string& enginePath, uint64_t seed,
                 Player player, Report report, uint32_t maxMinutes) {
    run = RunState{};
    run.player = player;
    run.report = report;
    run.limitMs = uint64_t{maxMinutes} * 60 * 1000;
    RunToEnd(gameDir, enginePath, seed);
    auto& g = Game();
    run.out.phase = g.GamePhase;
    run.out.round = g.Round;
    run.out.score = g.Score;
    run.out.money = g.Money;
    run.out.lives = g.Lives;
    run.out.purchases = Actions().purchases;
    if (report != Report::Quiet) {
        const char* result = g.GamePhase == PhaseVictory    ? "victory"
                             : g.GamePhase == PhaseGameOver ? "defeat"
                                                            : "unfinished";
        std::printf("%s in round %d after %.1f virtual minutes: score %d, money %d, lives %d, %d purchases\n",
                    result, g.Round, run.out.virtualMs / 60000.0, g.Score, g.Money, g.Lives,
                    run.out.purchases);
    }
    return run.out;
}

void PlayScript(const std::string& gameDir, const std::string& enginePath, uint64_t seed,
                void (*script)()) {
    run = RunState{};
    run.script = script;
    RunToEnd(gameDir, enginePath, seed);
}

}  // namespace vgame
