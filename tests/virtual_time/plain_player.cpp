// plain_player.cpp: the plain player's strategy. It reads the battlefield as a
// person sees it (the tanks, their life bars, the bullets in flight, the shop's
// prices) and plays only through clicks.
//
// The plan: the trench move skill first, then three grade 1 derricks, so that
// income starts at once; two soldiers in the back trench that walk along it to
// the lanes tanks come down, each firing at the tank that most needs it when
// its turn comes; the veterans skill, so that the walking soldiers grow strong
// on their kills; then derricks with every coin spare, another soldier whenever
// the soldiers fall behind the tanks, cartridges before they run out, and the
// other two skills once money piles up.
#include "plain_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "battlefield/bullets.h"
#include "battlefield/firing_cycle.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "core/price_list.h"
#include "player_actions.h"
#include "recording.h"
#include "shell/startup.h"

namespace vgame {
namespace {

// Soldiers stand in the back row: from there a shot meets a tank latest, so
// each tank can be fired at for longest.
constexpr int GunnerRow = 2;
// Derricks fill the two rows in front, the middle one first.
constexpr int DerrickRows[2] = {1, 0};
// Income of the grade 1 derricks bought before the first soldier.
constexpr int32_t OpeningIncome = 15;
// Two soldiers split the trench between them, so each walks half as far.
constexpr size_t OpeningGunners = 2;
// Grade 1 soldiers need eleven cartridges for the weakest tank.
constexpr int MinGunnerGrade = 2;
// A tank with fewer cycles to spare than this is fired at first, however far.
constexpr double UrgentSlack = 2;
// A tank with more cycles to spare waits, so one walk serves several tanks.
constexpr double DueSlack = 12;
// Ticks to spare when a soldier sets off for the lane of its next shot; it stays
// as long as it can, to be in the lane when its last bullet destroys the tank.
constexpr int MoveMargin = 6;
// Share of the soldiers' turns that counts when judging whether they keep up.
constexpr double TurnsThatCount = 0.8;
// Money kept back for walking (5 a cell).
constexpr int32_t WalkReserve = 30;
// Cartridges kept in stock: a few cycles' worth for every soldier.
constexpr int32_t CartridgesKept = 20;
constexpr int32_t CartridgesKeptPerGunner = 15;
// Money at which the last two skills are bought.
constexpr int32_t RichMoney = 2000;

constexpr float TankSize = 48;
// A bullet leaves 10 pixels above its soldier's cell.
constexpr float GunnerMuzzleY = MuzzleY(GunnerRow);
// Skill buttons, left to right.
constexpr int AimedFire = 1, CoverFire = 2, TrenchMove = 3, Veterans = 4;

// A soldier in the back trench.
struct Gunner {
    int column;
    float damage;     // of each bullet, experience included
    int ticksToFire;  // logic ticks until its next turn in the firing cycle
    int target = -1;  // the lane chosen for that turn, -1 for none
};

// A tank as the player judges it.
struct Target {
    float y;
    float speed;
    float need;  // life still to take beyond the bullets flying at it; destroyed below 0
};

// The tanks of each lane, the one nearest the trenches first.
struct Field {
    std::vector<Target> lanes[LaneCount];
};

// Logic ticks until a cell with this phase acts: the next tick's CycleTick is one on.
int TicksToFire(int32_t phase) {
    int ahead = (phase - Game().CycleTick - 1) % CycleLength;
    return (ahead < 0 ? ahead + CycleLength : ahead) + 1;
}

// The back-trench soldiers, left to right.
std::vector<Gunner> Gunners() {
    std::vector<Gunner> list;
    for (int column = 0; column < TrenchColumns; ++column) {
        const TrenchCell& cell = TrenchGrid().Trenches[GunnerRow][column];
        if (IsOccupied(cell) && IsSoldier(cell))
            list.push_back({column, cell.Damage + cell.Experience, TicksToFire(cell.FirePhase)});
    }
    return list;
}

// The tanks, each with the life still to take once the bullets below it in its
// lane have hit, nearest first (a bullet hits the first tank it meets).
Field ReadField() {
    struct Shot {
        float y, damage;
        bool spent;
    };
    std::vector<Shot> shots[LaneCount];
    for (const Bullet& b : BulletField().Bullets) {
        // A drifting bullet counts for the lane it drifts into.
        int lane = static_cast<int>((b.X + b.Drift - 36) / 60);
        if (lane >= 0 && lane < LaneCount) shots[lane].push_back({b.Y, b.Damage, false});
    }
    Field field;
    for (const Tank& t : TankField().Tanks) field.lanes[t.Lane].push_back({t.Y, t.Speed, t.Life - 1});
    for (int lane = 0; lane < LaneCount; ++lane) {
        auto& targets = field.lanes[lane];
        std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) { return a.y > b.y; });
        std::sort(shots[lane].begin(), shots[lane].end(), [](const Shot& a, const Shot& b) { return a.y < b.y; });
        for (Target& target : targets)
            for (Shot& shot : shots[lane])
                if (!shot.spent && target.need >= 0 && shot.y > target.y) {
                    target.need -= shot.damage;
                    shot.spent = true;
                }
    }
    return field;
}

// Ticks until the tank is too near the back trench for a bullet to meet it.
float TicksLeft(const Target& t) { return (GunnerMuzzleY - 2 - TankSize - t.y) / t.speed; }

// The tank that a shot fired in the lane after the given ticks helps destroy;
// null when none.
Target* ShotTarget(Field& field, int lane, int ticks) {
    for (Target& t : field.lanes[lane]) {
        if (t.y + t.speed * ticks + TankSize >= GunnerMuzzleY - 2) continue;  // past the muzzle by then
        if (t.need >= 0) return &t;
    }
    return nullptr;
}

// Chooses the lane of every soldier's next shot, the soonest turn first: the
// nearest tank that is due, unless one is running out of time. A soldier
// cannot pass its neighbours, and goes only where it can walk before its turn.
// The field is a copy: the planned shots are taken off it.
void PlanShots(std::vector<Gunner>& gunners, Field field) {
    std::vector<size_t> order(gunners.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return gunners[a].ticksToFire < gunners[b].ticksToFire; });
    for (size_t i : order) {
        Gunner& g = gunners[i];
        int first = i > 0 ? gunners[i - 1].column + 1 : 0;
        int last = i + 1 < gunners.size() ? gunners[i + 1].column - 1 : LaneCount - 1;
        Target* best = nullptr;
        double bestSlack = 0;
        int bestDistance = 0;
        for (int lane = first; lane <= last; ++lane) {
            int distance = std::abs(lane - g.column);
            if (2 * distance > g.ticksToFire - 1) continue;  // two clicks a cell
            Target* t = ShotTarget(field, lane, g.ticksToFire);
            if (t == nullptr) continue;
            // Cycles to spare once this tank has had all the shots it needs.
            double slack = (TicksLeft(*t) - g.ticksToFire) / CycleLength - std::floor(t->need / g.damage);
            if (slack >= DueSlack) continue;
            bool better = best == nullptr ||
                          (std::min(slack, bestSlack) < UrgentSlack
                               ? slack < bestSlack
                               : distance < bestDistance || (distance == bestDistance && slack < bestSlack));
            if (better) {
                best = t;
                bestSlack = slack;
                bestDistance = distance;
                g.target = lane;
            }
        }
        if (best) best->need -= g.damage;
    }
}

// Walks the soldier with the least time to spare one cell towards the lane of
// its next shot, when it must set off now; false when none must.
bool WalkGunner(const std::vector<Gunner>& gunners) {
    const Gunner* walker = nullptr;
    int walkerSlack = 0;
    for (const Gunner& g : gunners) {
        if (g.target < 0 || g.target == g.column) continue;
        int slack = g.ticksToFire - 1 - 2 * std::abs(g.target - g.column);
        if (walker == nullptr || slack < walkerSlack) {
            walker = &g;
            walkerSlack = slack;
        }
    }
    if (walker == nullptr || walkerSlack > MoveMargin || Game().Money <= MoveCost) return false;
    return MoveSoldier(GunnerRow, walker->column, walker->target > walker->column ? Step::Right : Step::Left);
}

// True when the soldiers cannot fire enough shots at the tanks on the field
// before some of them get past: the tanks taken in the order they run out of time.
bool FallingBehind(const std::vector<Gunner>& gunners, const Field& field) {
    float damage = 0;
    for (const Gunner& g : gunners) damage += g.damage / gunners.size();
    std::vector<std::pair<float, int>> due;  // ticks left, shots needed
    for (const auto& lane : field.lanes)
        for (const Target& t : lane)
            if (t.need >= 0 && TicksLeft(t) > 0) due.push_back({TicksLeft(t), static_cast<int>(t.need / damage) + 1});
    std::sort(due.begin(), due.end());
    int needed = 0;
    for (const auto& [ticks, shots] : due) {
        needed += shots;
        int turns = 0;
        for (const Gunner& g : gunners)
            if (ticks >= g.ticksToFire) turns += static_cast<int>((ticks - g.ticksToFire) / CycleLength) + 1;
        if (needed > TurnsThatCount * turns) return true;
    }
    return false;
}

// Money the derricks pay in one cycle.
int32_t Income() {
    int32_t sum = 0;
    for (const auto& row : TrenchGrid().Trenches)
        for (const TrenchCell& cell : row)
            if (IsDerrick(cell)) sum += static_cast<int32_t>(cell.SpeedOrIncome);
    return sum;
}

// A free back-trench cell for a new soldier: the farthest from the others and
// from the ends of the trench, so the soldiers share the lanes evenly.
int FreeGunnerCell(const std::vector<Gunner>& gunners) {
    int best = -1, bestGap = -1;
    for (int column = 0; column < TrenchColumns; ++column) {
        if (IsOccupied(TrenchGrid().Trenches[GunnerRow][column])) continue;
        int gap = std::min(column + 1, TrenchColumns - column);
        for (const Gunner& g : gunners) gap = std::min(gap, std::abs(g.column - column));
        if (gap > bestGap) {
            bestGap = gap;
            best = column;
        }
    }
    return best;
}

// Buys the strongest soldier money allows, keeping some back; false when it
// cannot (yet).
bool BuyGunner(PlainPlayer& player, const std::vector<Gunner>& gunners, int32_t keep) {
    int column = FreeGunnerCell(gunners);
    if (column < 0) return false;
    for (int grade = 4; grade >= MinGunnerGrade; --grade) {
        if (Game().Money <= SoldierPrice[grade - 1] + keep) continue;
        if (!BuySoldier(GunnerRow, column, grade)) return false;
        // It first fires a whole cycle later: see it fire before judging again.
        player.nextGunnerMs = rec::Now() + CycleLength * LogicInterval;
        return true;
    }
    return false;
}

// Buys the best derrick money allows up to a grade, in the first free cell.
bool BuildDerrick(int32_t keep, int maxGrade) {
    for (int row : DerrickRows)
        for (int column = 0; column < TrenchColumns; ++column) {
            if (IsOccupied(TrenchGrid().Trenches[row][column])) continue;
            for (int grade = maxGrade; grade >= 1; --grade)
                if (Game().Money > DerrickPrice[grade - 1] + keep) return BuyDerrick(row, column, grade);
            return false;
        }
    return false;
}

bool LowOnCartridges(size_t gunners) {
    return Game().Cartridges < CartridgesKept + CartridgesKeptPerGunner * static_cast<int32_t>(gunners);
}

// The largest pack money allows (the largest is the cheapest per cartridge).
bool RestockCartridges() {
    for (int pack = 3; pack >= 1; --pack)
        if (Game().Money >= 100 * pack) return BuyCartridges(pack);
    return false;
}

bool Owned(int skill) {
    auto& g = Game();
    return skill == AimedFire ? g.SkillAimedFire
           : skill == CoverFire ? g.SkillCoverFire
           : skill == TrenchMove ? g.SkillTrenchMove
                                 : g.SkillVeterans;
}

// The one purchase due now, in order of need; false when it must wait for money.
bool BuyWhatIsDue(PlainPlayer& player, const std::vector<Gunner>& gunners, const Field& field) {
    auto& g = Game();
    // Without cartridges nobody fires: they come before anything else.
    if (LowOnCartridges(gunners.size())) return RestockCartridges();
    // Walking is the whole plan.
    if (!Owned(TrenchMove)) return g.Money >= SkillPrice && BuySkill(TrenchMove);
    // The first tanks need a minute to reach the trenches: income first.
    if (gunners.size() < OpeningGunners && Income() < OpeningIncome) return BuildDerrick(0, 1);
    if (gunners.size() < OpeningGunners) return BuyGunner(player, gunners, 0);
    if (!Owned(Veterans)) return g.Money >= SkillPrice + WalkReserve && BuySkill(Veterans);
    if (rec::Now() >= player.nextGunnerMs && FallingBehind(gunners, field))
        return BuyGunner(player, gunners, WalkReserve);
    for (int skill : {CoverFire, AimedFire})
        if (!Owned(skill) && g.Money >= RichMoney) return BuySkill(skill);
    return BuildDerrick(WalkReserve, 4);
}

}  // namespace

bool PlainPlayerTurn(PlainPlayer& player) {
    std::vector<Gunner> gunners = Gunners();
    Field field = ReadField();
    PlanShots(gunners, field);
    return WalkGunner(gunners) || BuyWhatIsDue(player, gunners, field);
}

}  // namespace vgame
