// firing_cycle.cpp: once per cycle of 151 logic ticks every soldier fires and
// every derrick pays, each at the CycleTick of its own phase.
#include "battlefield/firing_cycle.h"

#include <cmath>

#include "battlefield/bullets.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "core/money.h"
#include "core/price_list.h"

namespace {

constexpr float CoverDrift = 64;
// A neighbour lane is covered only while its highest tank is at least this far
// above the top of the firing cell.
constexpr float CoverDistance = 200;

// Whether a soldier's turn sends a bullet: [aimed fire][cover fire][target].
// The target is, with cover fire, a lane chosen by ChooseCoverLane; without
// it, a tank in the soldier's own lane.
constexpr bool FiringTable[2][2][2] = {
    {{true, true},     // no skill: always fires straight up
     {true, true}},    // cover fire alone: fires, straight up when no lane was chosen
    {{false, true},    // aimed fire alone: only at a tank in its own lane
     {false, true}},   // both: only into the chosen lane
};

struct LaneChoice {
    bool found;
    float drift;
};

// Tries lane n as the neighbour to cover from a cell whose top edge is cellTop.
LaneChoice TryNeighbour(int32_t n, float cellTop, float drift) {
    auto& t = TankField();
    if (cellTop - t.Lanes[n].TopY >= CoverDistance) {
        return {true, drift};
    }
    return {false, 0};
}

// The cover-fire lane of a soldier in row r, column c: its own lane if it holds
// a tank, else the right neighbour, else the left one. The first occupied
// neighbour decides: when it is too close there is no fallback to the other.
LaneChoice ChooseCoverLane(int32_t r, int32_t c) {
    auto& t = TankField();
    const float cellTop = static_cast<float>(CellY(r));
    if (t.Lanes[c].Occupied) {
        return {true, 0};
    }
    if (c == LaneCount - 1) {
        if (t.Lanes[c - 1].Occupied) {
            return TryNeighbour(c - 1, cellTop, -CoverDrift);
        }
        return {false, 0};
    }
    if (t.Lanes[c + 1].Occupied) {
        return TryNeighbour(c + 1, cellTop, CoverDrift);
    }
    if (c >= 1 && t.Lanes[c - 1].Occupied) {
        return TryNeighbour(c - 1, cellTop, -CoverDrift);
    }
    return {false, 0};
}

void PayDerrick(const TrenchCell& cell) {
    // Only the incomes derricks are bought with are paid; any other rounded
    // income pays nothing. Ties round to even, like the rest of the game's
    // integer rounding.
    const long income = std::lrint(cell.SpeedOrIncome);
    for (int32_t payment : DerrickIncome) {
        if (income == payment) {
            ChangeMoney(payment);
            return;
        }
    }
}

void SoldierTurn(const TrenchCell& cell, int32_t r, int32_t c) {
    auto& g = Game();
    auto& t = TankField();
    if (g.Cartridges <= 0) {
        return;
    }
    LaneChoice choice = {false, 0};
    bool target = t.Lanes[c].Occupied;
    if (g.SkillCoverFire) {
        choice = ChooseCoverLane(r, c);
        target = choice.found;
    }
    if (FiringTable[g.SkillAimedFire][g.SkillCoverFire][target]) {
        AddBullet(MuzzleX(c), MuzzleY(r), cell.Damage + cell.Experience, cell.SpeedOrIncome,
                  choice.drift);
    }
    // The cartridge is used up whether or not a bullet left.
    g.Cartridges -= 1;
}

}  // namespace

void RunFiringCycle() {
    auto& g = Game();
    auto& grid = TrenchGrid();
    for (int32_t r = 0; r < TrenchRows; ++r) {
        for (int32_t c = 0; c < TrenchColumns; ++c) {
            const TrenchCell& cell = grid.Trenches[r][c];
            if (cell.FirePhase != g.CycleTick) {
                continue;
            }
            if (cell.Damage == 0) {
                PayDerrick(cell);
            } else {
                SoldierTurn(cell, r, c);
            }
        }
    }
}
