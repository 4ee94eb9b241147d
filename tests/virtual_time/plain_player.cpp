// plain_player.cpp: the plain player's strategy, read off the battlefield as a
// person sees it and played through clicks.
#include "plain_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bullets.h"
#include "game_state.h"
#include "player_actions.h"
#include "startup.h"
#include "tanks.h"
#include "trench_grid.h"

namespace vgame {
namespace {

double P(const char* name, double fallback) {
    const char* v = getenv(name);
    return v ? atof(v) : fallback;
}

constexpr int GunnerRow = 2;
constexpr int DerrickRows[2] = {1, 0};
constexpr float MuzzleY = 574 + 60 * GunnerRow;
constexpr float TankSize = 48;
constexpr int32_t SoldierPrice[4] = {100, 300, 500, 900};
constexpr int32_t DerrickPrice[4] = {200, 400, 600, 800};

struct Gunner {
    int column;
    float damage;
    int ticksToFire;
    int target = -1;
};

struct Target {
    float y;
    float speed;
    float need;  // damage still to deal beyond the bullets in flight; destroyed below 0
};

int TicksToFire(int32_t phase) {
    int ahead = (phase - Game().CycleTick - 1) % CycleLength;
    if (ahead < 0) ahead += CycleLength;
    return ahead + 1;
}

std::vector<Gunner> Gunners() {
    std::vector<Gunner> list;
    for (int column = 0; column < TrenchColumns; ++column) {
        const TrenchCell& cell = TrenchGrid().Trenches[GunnerRow][column];
        if (IsOccupied(cell) && IsSoldier(cell))
            list.push_back({column, cell.Damage + cell.Experience, TicksToFire(cell.FirePhase)});
    }
    return list;
}

struct Field {
    std::vector<Target> lanes[LaneCount];  // nearest the trenches first
};

Field ReadField() {
    Field field;
    struct Shot {
        float y, damage;
        bool spent;
    };
    std::vector<Shot> shots[LaneCount];
    for (const Bullet& b : BulletField().Bullets) {
        int lane = static_cast<int>((b.X + b.Drift - 36) / 60);
        if (lane >= 0 && lane < LaneCount) shots[lane].push_back({b.Y, b.Damage, false});
    }
    for (int lane = 0; lane < LaneCount; ++lane) {
        std::sort(shots[lane].begin(), shots[lane].end(),
                  [](const Shot& a, const Shot& b) { return a.y < b.y; });
        for (const Tank& t : TankField().Tanks)
            if (t.Lane == lane) field.lanes[lane].push_back({t.Y, t.Speed, t.Life - 1});
        auto& targets = field.lanes[lane];
        std::sort(targets.begin(), targets.end(),
                  [](const Target& a, const Target& b) { return a.y > b.y; });
        for (Target& target : targets)
            for (Shot& shot : shots[lane])
                if (!shot.spent && target.need >= 0 && shot.y > target.y) {
                    target.need -= shot.damage;
                    shot.spent = true;
                }
    }
    return field;
}

// The tank a shot fired in the lane after the given ticks would hit and help
// destroy; null when none.
Target* ShotTarget(Field& field, int lane, int ticks) {
    for (Target& t : field.lanes[lane]) {
        float y = t.y + t.speed * ticks;
        if (y + TankSize >= MuzzleY - 2) continue;
        if (t.need >= 0) return &t;
    }
    return nullptr;
}

// Ticks until the tank gets too near the back trench to be hit.
float TicksLeft(const Target& t) { return (MuzzleY - 2 - TankSize - t.y) / t.speed; }

// Chooses each gunner's lane for its next shot, the soonest first: the nearest
// tank still needing fire, unless one is running out of time.
void PlanShots(std::vector<Gunner>& gunners, Field field) {
    std::vector<int> order(gunners.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return gunners[a].ticksToFire < gunners[b].ticksToFire; });
    double urgentSlack = P("VG_U", 1);
    double dueSlack = P("VG_L", 8);
    int freeDistance = static_cast<int>(P("VG_FD", 0));
    for (int i : order) {
        Gunner& g = gunners[i];
        int lo = i > 0 ? gunners[i - 1].column + 1 : 0;
        int hi = i + 1 < static_cast<int>(gunners.size()) ? gunners[i + 1].column - 1 : LaneCount - 1;
        Target* best = nullptr;
        double bestSlack = 0;
        int bestDistance = 0;
        for (int lane = lo; lane <= hi; ++lane) {
            int distance = std::abs(lane - g.column);
            if (2 * distance > g.ticksToFire - 1) continue;
            Target* t = ShotTarget(field, lane, g.ticksToFire);
            if (t == nullptr) continue;
            double slack = (TicksLeft(*t) - g.ticksToFire) / CycleLength - std::floor(t->need / g.damage);
            if (slack >= dueSlack && distance > freeDistance) continue;
            bool better;
            if (best == nullptr) better = true;
            else if (std::min(slack, bestSlack) < urgentSlack) better = slack < bestSlack;
            else better = distance < bestDistance || (distance == bestDistance && slack < bestSlack);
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

// True when the gunners cannot fire enough shots before some tank gets past them.
bool Shortfall(const std::vector<Gunner>& gunners, const Field& field) {
    if (gunners.empty()) {
        for (const auto& lane : field.lanes)
            if (!lane.empty()) return true;
        return false;
    }
    float damage = 0;
    for (const Gunner& g : gunners) damage += g.damage;
    damage /= gunners.size();
    struct Due {
        float ticks;
        int shots;
    };
    std::vector<Due> dues;
    for (const auto& lane : field.lanes)
        for (const Target& t : lane)
            if (t.need >= 0 && t.y + TankSize < MuzzleY - 2)
                dues.push_back({(MuzzleY - 2 - TankSize - t.y) / t.speed, static_cast<int>(t.need / damage) + 1});
    std::sort(dues.begin(), dues.end(), [](const Due& a, const Due& b) { return a.ticks < b.ticks; });
    double efficiency = P("VG_EFF", 0.8);
    int needed = 0;
    for (const Due& d : dues) {
        needed += d.shots;
        int available = 0;
        for (const Gunner& g : gunners)
            if (d.ticks >= g.ticksToFire) available += static_cast<int>((d.ticks - g.ticksToFire) / CycleLength) + 1;
        if (needed > efficiency * available) return true;
    }
    return false;
}

// Damage per cycle the tanks of this round bring.
double DemandPerCycle() {
    auto& g = Game();
    double cycles = WaveInterval(g.Round) / (LogicInterval * double(CycleLength));
    return (g.Round + 10) / cycles;
}

// A free back-row cell for a new gunner: the middle of the widest gap.
int GunnerCell(const std::vector<Gunner>& gunners) {
    int best = -1, bestGap = -1;
    for (int column = 0; column < TrenchColumns; ++column) {
        if (IsOccupied(TrenchGrid().Trenches[GunnerRow][column])) continue;
        int gap = LaneCount;
        for (const Gunner& g : gunners) gap = std::min(gap, std::abs(g.column - column));
        if (gap > bestGap) {
            bestGap = gap;
            best = column;
        }
    }
    return best;
}

bool BuyGunner(const std::vector<Gunner>& gunners, int minGrade, int32_t keep) {
    int column = GunnerCell(gunners);
    if (column < 0) return false;
    for (int grade = 4; grade >= minGrade; --grade)
        if (Game().Money > SoldierPrice[grade - 1] + keep) return BuySoldier(GunnerRow, column, grade);
    return false;
}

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

// Money the derricks pay in one cycle.
int32_t Income() {
    int32_t sum = 0;
    for (const auto& row : TrenchGrid().Trenches)
        for (const TrenchCell& cell : row)
            if (IsDerrick(cell)) sum += static_cast<int32_t>(cell.SpeedOrIncome);
    return sum;
}

bool KeepCartridges(size_t gunners) {
    auto& g = Game();
    if (g.Cartridges >= P("VG_CART0", 20) + P("VG_CART1", 15) * gunners) return false;
    for (int pack = 3; pack >= 1; --pack)
        if (g.Money >= 100 * pack) return BuyCartridges(pack);
    return false;
}

}  // namespace

bool PlainPlayerTurn() {
    auto& g = Game();
    std::vector<Gunner> gunners = Gunners();
    Field field = ReadField();
    PlanShots(gunners, field);
    // The gunner with the least time to spare reaches its lane before it fires.
    Gunner* mover = nullptr;
    int moverSlack = 0;
    for (Gunner& gun : gunners) {
        if (gun.target < 0 || gun.target == gun.column) continue;
        int slack = gun.ticksToFire - 1 - 2 * std::abs(gun.target - gun.column);
        if (mover == nullptr || slack < moverSlack) {
            mover = &gun;
            moverSlack = slack;
        }
    }
    if (mover && moverSlack <= P("VG_MM", 6) && g.Money > 5)
        return MoveSoldier(GunnerRow, mover->column, mover->target > mover->column ? Step::Right : Step::Left);

    if (KeepCartridges(gunners.size())) return true;
    if (!g.SkillTrenchMove) return g.Money >= 200 && BuySkill(3);
    int32_t reserve = static_cast<int32_t>(P("VG_RES", 30));
    if (gunners.empty() && Income() < P("VG_N0", 1) * 5) return BuildDerrick(0, 1);
    if (gunners.empty()) return BuyGunner(gunners, static_cast<int>(P("VG_G0", 3)), 0);
    if (gunners.size() < P("VG_G2N", 1)) return BuyGunner(gunners, static_cast<int>(P("VG_G2", 2)), reserve);
    if (!g.SkillVeterans) return g.Money >= 200 + reserve && BuySkill(4);
    double capacity = 0;
    for (const Gunner& gun : gunners) capacity += gun.damage;
    if (Shortfall(gunners, field) || capacity < P("VG_F", 1.5) * DemandPerCycle())
        return BuyGunner(gunners, static_cast<int>(P("VG_MING", 4)), reserve);
    if (BuildDerrick(reserve, 4)) return true;
    return false;
}

}  // namespace vgame
