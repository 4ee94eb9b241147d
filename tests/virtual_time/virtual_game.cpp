// virtual_game.cpp: whole games in virtual time through the recording engine,
// with a scripted player that clicks like a person would.
#include "virtual_game.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "game_state.h"
#include "random.h"
#include "recording.h"
#include "startup.h"
#include "trench_grid.h"
#include "bullets.h"
#include "tanks.h"

namespace vgame {
namespace {

struct Point {
    float x, y;
};

// Screen positions a player clicks: the middle of each widget.
Point StartButton() { return {335 + 117 / 2.0f, 400 + 33 / 2.0f}; }
Point CellAt(int row, int column) { return {column * 60 + 36 + 24.0f, row * 60 + 584 + 24.0f}; }
Point ShopItem(int row, int index) { return {800 + 55.0f * index + 24, 30 + 100.0f * row + 32}; }
Point SoldierButton(int grade) { return ShopItem(0, grade - 1); }
Point DerrickButton(int grade) { return ShopItem(1, grade - 1); }
Point CartridgeButton(int pack) { return ShopItem(2, pack - 1); }
Point SkillButton(int skill) { return ShopItem(3, skill - 1); }

constexpr int32_t SoldierPrice[4] = {100, 300, 500, 900};
constexpr int32_t SoldierDamage[4] = {1, 3, 5, 9};
constexpr int32_t DerrickPrice[4] = {200, 400, 600, 800};

struct RunState {
    Player player = Player::Idle;
    bool print = false;
    uint64_t limitMs = 0;
    Outcome out;
    int32_t lastRound = 0;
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
    if (run.print) std::printf("%s\n", FormatRound(line).c_str());
}

// One logic tick of virtual time (the other timers fire when they are due).
void Tick() { rec::AdvanceTime(LogicInterval); }

// A left click at a screen position, delivered by the next logic tick; false
// when nothing a player could click lies there.
bool ClickAt(Point p) {
    if (rec::WidgetAt(p.x, p.y) == nullptr) return false;
    rec::QueueClickAt(p.x, p.y);
    Tick();
    return true;
}

// Selects an empty cell, then clicks the shop button; counts a purchase when
// money went down.
bool Buy(int row, int column, Point button) {
    auto& g = Game();
    int32_t before = g.Money;
    if (!ClickAt(CellAt(row, column))) return false;
    if (g.SelectionKind != SelectEmpty) {
        // Clicking it again clears what we selected by mistake.
        ClickAt(CellAt(row, column));
        return false;
    }
    ClickAt(button);
    if (g.Money < before) {
        run.out.purchases++;
        return true;
    }
    return false;
}

float LaneDamage(int column) {
    auto& grid = TrenchGrid();
    float sum = 0;
    for (int row = 0; row < TrenchRows; ++row) {
        const TrenchCell& cell = grid.Trenches[row][column];
        if (IsOccupied(cell) && IsSoldier(cell)) sum += cell.Damage;
    }
    return sum;
}

int CountCells(bool soldiers) {
    int n = 0;
    for (auto& row : TrenchGrid().Trenches)
        for (auto& cell : row)
            if (IsOccupied(cell) && IsSoldier(cell) == soldiers) ++n;
    return n;
}

// Damage a lane should hold in a round: enough to destroy a tank of that
// round twice over before it reaches the trenches.
float TargetLaneDamage(int32_t round) {
    double speed = round / 200.0 + 0.2;
    double shots = (561.0 + 48.0) / speed / CycleLength;
    return static_cast<float>(2.0 * (round + 10) / shots);
}

// The plain strategy of a careful player, one decision at a time.
void PlainPlayerStep() {
    auto& g = Game();
    auto& grid = TrenchGrid();
    int soldiers = CountCells(true);
    int derricks = CountCells(false);

    // Ammunition first: without it nobody fires.
    if (g.Cartridges < 100 + 6 * soldiers && g.Money >= 300) {
        if (ClickAt(CartridgeButton(3))) run.out.purchases++;
        return;
    }
    // Derricks early: income before anything else, and one per lane in the back row.
    bool wantDerrick = derricks < 2 || (derricks < TrenchColumns && derricks * 2 < soldiers + 4);
    if (wantDerrick) {
        for (int column = 0; column < TrenchColumns; ++column) {
            if (IsOccupied(grid.Trenches[2][column])) continue;
            for (int grade = 4; grade >= 1; --grade) {
                if (g.Money > DerrickPrice[grade - 1]) {
                    Buy(2, column, DerrickButton(grade));
                    return;
                }
            }
            return;  // save up for it
        }
    }
    // A soldier in every lane, the weakest lane first, strong enough for the round.
    float target = TargetLaneDamage(g.Round);
    int weakest = -1;
    for (int column = 0; column < TrenchColumns; ++column) {
        float damage = LaneDamage(column);
        if (damage < target && (weakest < 0 || damage < LaneDamage(weakest))) weakest = column;
    }
    if (weakest >= 0) {
        for (int row = 0; row < TrenchRows; ++row) {
            if (IsOccupied(grid.Trenches[row][weakest])) continue;
            float missing = target - LaneDamage(weakest);
            int32_t keep = 150;  // for the next cartridges
            for (int grade = 4; grade >= 1; --grade) {
                bool enough = grade == 1 || SoldierDamage[grade - 2] < missing;
                if (enough && g.Money > SoldierPrice[grade - 1] + keep) {
                    Buy(row, weakest, SoldierButton(grade));
                    return;
                }
            }
            return;
        }
    }
    // Skills when affordable: cover fire, veterans, then the rest.
    constexpr int order[4] = {2, 4, 3, 1};
    const bool bought[4] = {g.SkillAimedFire, g.SkillCoverFire, g.SkillTrenchMove, g.SkillVeterans};
    for (int skill : order) {
        if (!bought[skill - 1] && g.Money >= 200 + 500) {
            if (ClickAt(SkillButton(skill))) run.out.purchases++;
            return;
        }
    }
    // More derricks in the back row once the lanes are held.
    for (int column = 0; column < TrenchColumns; ++column) {
        if (IsOccupied(grid.Trenches[2][column])) continue;
        for (int grade = 4; grade >= 1; --grade) {
            if (g.Money > DerrickPrice[grade - 1] + 300) {
                Buy(2, column, DerrickButton(grade));
                return;
            }
        }
    }
}

// The engine's main loop, played by the runner.
void MainLoop() {
    auto& g = Game();
    rec::SetRecording(false);
    // The briefing is read for a moment, then the start button is clicked.
    rec::AdvanceTime(1000);
    ClickAt(StartButton());
    RecordRound();
    run.lastRound = g.Round;
    uint64_t decisionDue = rec::Now();
    while (g.GamePhase == PhasePlaying && rec::Now() < run.limitMs) {
        if (run.player == Player::Plain && rec::Now() >= decisionDue) {
            PlainPlayerStep();
            decisionDue = rec::Now() + 200;
        }
        Tick();
        if (g.Round != run.lastRound) {
            run.lastRound = g.Round;
            RecordRound();
        }
    }
    run.out.virtualMs = rec::Now();
    // The last frame, as the player sees it.
    rec::SetRecording(true);
    std::vector<rec::Call> frame = rec::DrawOneFrame();
    run.out.endFrameCalls = static_cast<int32_t>(frame.size());
    for (const rec::Call& call : frame) {
        if (call.name != "text_DrawEx" && call.name != "text_DrawInRectEx") continue;
        if (!run.out.endText.empty()) run.out.endText += '|';
        run.out.endText += call.text;
    }
    // The player leaves with Escape.
    rec::PressKey(1);
    Tick();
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
                 Player player, bool print, uint32_t maxMinutes) {
    if (chdir(gameDir.c_str()) != 0) throw std::runtime_error("cannot enter " + gameDir);
    rec::Reset();
    ResetAllGameState();
    RandomSeedFixed(seed);
    run = RunState{};
    run.player = player;
    run.print = print;
    run.limitMs = uint64_t{maxMinutes} * 60 * 1000;
    rec::SetMainLoop(&MainLoop);
    int status = RunGame(enginePath.c_str());
    rec::SetMainLoop(nullptr);
    if (status != 0) throw std::runtime_error("the game did not start");
    auto& g = Game();
    run.out.phase = g.GamePhase;
    run.out.round = g.Round;
    run.out.score = g.Score;
    run.out.money = g.Money;
    run.out.lives = g.Lives;
    if (print) {
        const char* result = g.GamePhase == PhaseVictory    ? "victory"
                             : g.GamePhase == PhaseGameOver ? "defeat"
                                                            : "unfinished";
        std::printf("%s in round %d after %.1f virtual minutes: score %d, money %d, lives %d, %d purchases\n",
                    result, g.Round, run.out.virtualMs / 60000.0, g.Score, g.Money, g.Lives,
                    run.out.purchases);
    }
    return run.out;
}

}  // namespace vgame
