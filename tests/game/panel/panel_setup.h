// panel_setup.h: small helpers for the command panel's tests: units put
// straight into trench cells, selection through real cell clicks, and the
// buying buttons in the order in which a money change writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "core/money.h"
#include "game_fixture.h"
#include "panel/shop.h"
#include "panel/skills.h"
#include "recording.h"

namespace panel {

inline TrenchCell& Cell(int32_t row, int32_t column) {
    return TrenchGrid().Trenches[row][column];
}

// A soldier or derrick as a test wants it, without going through the shop.
inline TrenchCell& PutSoldier(int32_t row, int32_t column, float damage, float speed = 2.0f,
                              float life = 10, float experience = 0, int32_t phase = 0) {
    TrenchCell& cell = Cell(row, column);
    cell.Life = life;
    cell.Damage = damage;
    cell.SpeedOrIncome = speed;
    cell.FirePhase = phase;
    cell.Experience = experience;
    return cell;
}

inline TrenchCell& PutDerrick(int32_t row, int32_t column, float income, float life = 10) {
    TrenchCell& cell = Cell(row, column);
    cell.Life = life;
    cell.Damage = 0;
    cell.SpeedOrIncome = income;
    cell.FirePhase = 0;
    cell.Experience = 0;
    return cell;
}

// Selects a cell the way the player does: a click on its widget.
inline void Select(int32_t row, int32_t column) { GameTest::Click(Cell(row, column).Widget); }

// The fifteen buying buttons in the order in which every money change writes
// them: soldiers 1..4, derricks 1..4, cartridges 1..3, then the skill buttons
// of trench move, cover fire, aimed fire and veterans.
inline std::vector<kvx_widget*> BuyingButtons() {
    auto& s = Shop();
    auto& k = Skills();
    return {s.SoldierButton[0],   s.SoldierButton[1],   s.SoldierButton[2],
            s.SoldierButton[3],   s.DerrickButton[0],   s.DerrickButton[1],
            s.DerrickButton[2],   s.DerrickButton[3],   s.CartridgeButton[0],
            s.CartridgeButton[1], s.CartridgeButton[2], k.SkillButton[2],
            k.SkillButton[1],     k.SkillButton[0],     k.SkillButton[3]};
}

// The buttons' enabled states as the engine holds them, '1' or '0' each.
inline std::string EnabledPattern() {
    std::string pattern;
    for (kvx_widget* w : BuyingButtons()) pattern += rec::Widget(w).enabled ? '1' : '0';
    return pattern;
}

// Brings Money to the value through the one way of changing it.
inline void SetMoney(int32_t money) { ChangeMoney(money - Game().Money); }

}  // namespace panel
