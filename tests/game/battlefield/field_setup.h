// field_setup.h: small helpers that put units and tanks straight onto the
// battlefield, for the battlefield's tests.
#pragma once

#include <cstdint>

#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"

namespace field {

inline TrenchCell& Cell(int32_t row, int32_t column) {
    return TrenchGrid().Trenches[row][column];
}

// A soldier as a purchase leaves it: full life, no experience yet.
inline TrenchCell& PutSoldier(int32_t row, int32_t column, float damage, float speed,
                              int32_t phase = 0) {
    TrenchCell& cell = Cell(row, column);
    cell.Life = 10;
    cell.Damage = damage;
    cell.SpeedOrIncome = speed;
    cell.FirePhase = phase;
    cell.Experience = 0;
    return cell;
}

inline TrenchCell& PutDerrick(int32_t row, int32_t column, float income, int32_t phase = 0) {
    TrenchCell& cell = Cell(row, column);
    cell.Life = 10;
    cell.Damage = 0;
    cell.SpeedOrIncome = income;
    cell.FirePhase = phase;
    cell.Experience = 0;
    return cell;
}

// Appends a tank as a spawn would, but at a chosen height, life and speed.
inline Tank& PutTank(uint8_t lane, float y, float life = 11, float speed = 0) {
    auto& t = TankField();
    Tank tank;
    tank.Life = life;
    tank.Speed = speed;
    tank.Lane = lane;
    tank.X = static_cast<float>(lane) * 60 + 36;
    tank.Y = y;
    t.Tanks.push_back(tank);
    t.TankCount = static_cast<int32_t>(t.Tanks.size());
    return t.Tanks.back();
}

// A tank's Y at which its wear point lies inside the cell of the given row.
inline float YOverRow(int32_t row) { return static_cast<float>(row * 60 + 584); }

}  // namespace field
