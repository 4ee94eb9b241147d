// virtual_game.cpp: whole games in virtual time through the recording engine,
// with a scripted player that clicks like a person would.
#include "virtual_game.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
Point SellButton() { return {856 + 24.0f, 464 + 12.0f}; }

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
        if (getenv("VGAME_TRACE")) std::printf("  %6.1fs buy r%d c%d for %d (money %d, cart %d)\n", rec::Now()/1000.0, row, column, before - g.Money, g.Money, g.Cartridges);
        run.out.purchases++;
        return true;
    }
    return false;
}

// Selects an occupied cell and sells what stands there.
bool Sell(int row, int column) {
    auto& g = Game();
    if (!ClickAt(CellAt(row, column))) return false;
    if (g.SelectionKind != SelectSoldier && g.SelectionKind != SelectDerrick) {
        ClickAt(CellAt(row, column));
        return false;
    }
    bool sold = ClickAt(SellButton());
    if (sold && getenv("VGAME_TRACE")) std::printf("  %6.1fs sell r%d c%d (money %d)\n", rec::Now() / 1000.0, row, column, g.Money);
    return sold;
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
// round one and a half times over before it reaches the trenches.
float TargetLaneDamage(int32_t round) {
    double speed = round / 200.0 + 0.2;
    double shots = (561.0 + 48.0) / speed / CycleLength;
    return static_cast<float>(1.5 * (round + 10) / shots);
}

// Buys the strongest soldier the lane still needs that money allows, keeping
// some money back; false when nothing was bought.
bool ReinforceLane(int column, float target, int32_t keep) {
    auto& g = Game();
    auto& grid = TrenchGrid();
    // Soldiers stand in the middle row first, then the front, then the back.
    constexpr int rows[3] = {0, 1, 2};
    for (int row : rows) {
        if (IsOccupied(grid.Trenches[row][column])) continue;
        float missing = target - LaneDamage(column);
        for (int grade = 4; grade >= 1; --grade) {
            bool needed = grade == 1 || SoldierDamage[grade - 2] < missing;
            if (needed && g.Money > SoldierPrice[grade - 1] + keep) return Buy(row, column, SoldierButton(grade));
        }
        return false;
    }
    return false;
}

// Money the derricks pay in one cycle.
int32_t Income() {
    int32_t sum = 0;
    for (auto& row : TrenchGrid().Trenches)
        for (auto& cell : row)
            if (IsOccupied(cell) && !IsSoldier(cell)) sum += static_cast<int32_t>(cell.SpeedOrIncome);
    return sum;
}

// Buys the best derrick money allows in the back row, keeping some money back.
bool BuildDerrick(int32_t keep) {
    auto& g = Game();
    auto& grid = TrenchGrid();
    // The back row first, then the middle row where no soldier stands.
    for (int row = 2; row >= 1; --row) {
        for (int column = 0; column < TrenchColumns; ++column) {
            if (IsOccupied(grid.Trenches[row][column])) continue;
            if (row == 1 && !IsOccupied(grid.Trenches[0][column])) continue;
            for (int grade = 4; grade >= 1; --grade)
                if (g.Money > DerrickPrice[grade - 1] + keep) return Buy(row, column, DerrickButton(grade));
            return false;
        }
    }
    return false;
}

// The tank nearest the trenches in a lane: its Y and life; Y is -1000 when
// the lane holds no tank.
struct LaneFront {
    float y = -1000;
    float life = 0;
};
LaneFront FrontOf(int column) {
    LaneFront front;
    for (const Tank& t : TankField().Tanks)
        if (t.Lane == column && t.Y > front.y) front = {t.Y, t.Life};
    return front;
}

double P(const char* name, double fallback) {
    const char* v = getenv(name);
    return v ? atof(v) : fallback;
}

// Damage per shot a lane needs to destroy its nearest tank before it escapes,
// with a margin.
float NeededDamage(const LaneFront& front, int32_t round) {
    double speed = round / 200.0 + 0.2;
    double shotsLeft = (720.0 - front.y) / speed / CycleLength - 2;
    if (shotsLeft < 1) shotsLeft = 1;
    return static_cast<float>(P("VG_MARGIN", 1.05) * front.life / shotsLeft);
}

// The plain strategy of a careful player, one decision at a time: derricks
// early, a soldier in every lane a tank comes down, cartridges before they
// run out, the skills when affordable.
void PlainPlayerStep() {
    auto& g = Game();
    auto& lanes = TankField().Lanes;
    int soldiers = CountCells(true);

    // Ammunition first: without it nobody fires. Below the reserve nothing
    // else is bought, so the money goes to cartridges.
    if (g.Cartridges < P("VG_CART0", 30) + P("VG_CART1", 3) * soldiers) {
        for (int pack = 3; pack >= 1; --pack) {
            if (g.Money >= 100 * pack) {
                if (ClickAt(CartridgeButton(pack))) run.out.purchases++;
                return;
            }
        }
        return;
    }
    // A tank well down its lane facing too little fire gets a soldier: the
    // first tanks take a minute to arrive, time to build income first.
    int threatened = -1;
    float threatY = -1000;
    for (int column = 0; column < TrenchColumns; ++column) {
        LaneFront front = FrontOf(column);
        if (front.y < P("VG_Y", 150)) continue;
        if (LaneDamage(column) >= NeededDamage(front, g.Round)) continue;
        if (front.y > threatY) {
            threatened = column;
            threatY = front.y;
        }
    }
    if (threatened >= 0) {
        ReinforceLane(threatened, NeededDamage(FrontOf(threatened), g.Round), 0);
        return;
    }
    // A soldier whose lane is clear burns a cartridge every cycle for
    // nothing: sell it, and buy again when the next tank comes down.
    for (int column = 0; column < TrenchColumns; ++column) {
        if (P("VG_SELL", 1) == 0 || FrontOf(column).y > -1000) continue;
        for (int row = 0; row < TrenchRows; ++row) {
            const TrenchCell& cell = TrenchGrid().Trenches[row][column];
            if (IsOccupied(cell) && IsSoldier(cell)) {
                Sell(row, column);
                return;
            }
        }
    }
    // Income: derricks pay for the cartridges every soldier burns each cycle.
    if (CountCells(false) < P("VG_D0", 0) || Income() < P("VG_I1", 12) * soldiers + P("VG_I0", 40)) {
        BuildDerrick(0);
        return;
    }
    // Skills when affordable: cover fire and veterans add damage.
    if (!g.SkillCoverFire && g.Money >= P("VG_SKILL", 400)) {
        if (ClickAt(SkillButton(2))) run.out.purchases++;
        return;
    }
    if (!g.SkillVeterans && g.Money >= P("VG_SKILL", 400)) {
        if (ClickAt(SkillButton(4))) run.out.purchases++;
        return;
    }
    // Lanes stronger than the round needs, the weakest first.
    float target = TargetLaneDamage(g.Round);
    int weakest = -1;
    for (int column = 0; column < TrenchColumns; ++column) {
        float damage = LaneDamage(column);
        if (damage < target && (weakest < 0 || damage < LaneDamage(weakest))) weakest = column;
    }
    if (weakest >= 0 && ReinforceLane(weakest, target, 300)) return;
    if (BuildDerrick(300)) return;
    // The other two skills last, once money piles up.
    if (!g.SkillTrenchMove && g.Money >= 1500) {
        if (ClickAt(SkillButton(3))) run.out.purchases++;
        return;
    }
    if (!g.SkillAimedFire && g.Money >= 1500) {
        if (ClickAt(SkillButton(1))) run.out.purchases++;
    }
}

// The engine's main loop, played by the runner.
void MainLoop() {
    auto& g = Game();
    rec::SetRecording(false);
    // The briefing is read for a moment, then the start button is clicked.
    rec::AdvanceTime(1000);
    ClickAt(StartButton());
    if (getenv("VGAME_RICH")) g.Money = 1000000;
    RecordRound();
    run.lastRound = g.Round;
    uint64_t decisionDue = rec::Now();
    while (g.GamePhase == PhasePlaying && rec::Now() < run.limitMs) {
        if (run.player == Player::Plain && rec::Now() >= decisionDue) {
            PlainPlayerStep();
            decisionDue = rec::Now() + 200;
        }
        int32_t livesBefore = g.Lives;
        std::vector<Tank> tanksBefore = TankField().Tanks;
        Tick();
        if (g.Lives < livesBefore && getenv("VGAME_TRACE")) {
            std::printf("  %6.1fs escape: lane damage", rec::Now() / 1000.0);
            for (int c = 0; c < TrenchColumns; ++c) std::printf(" %.0f", LaneDamage(c));
            std::printf("  cart %d money %d\n", g.Cartridges, g.Money);
            for (const Tank& t : tanksBefore) if (t.Y > 700) std::printf("     tank lane %d y %.1f life %.1f\n", t.Lane, t.Y, t.Life);
        }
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
