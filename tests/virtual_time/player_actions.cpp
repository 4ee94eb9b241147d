// player_actions.cpp: the player's clicks, by screen position, one per logic tick.
#include "player_actions.h"

#include <cstdio>
#include <string>

#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "recording.h"
#include "shell/startup.h"

namespace vgame {
namespace {

// The shop's rows of 48 x 64 buttons, 55 pixels apart; the skills are its fourth row.
Point ShopItem(int row, int index) { return {800 + 55.0f * index + 24, 30 + 100.0f * row + 32}; }
Point SellButton() { return {856 + 24.0f, 464 + 12.0f}; }
// The 16 x 16 arrows beside the selected cell, on the edges facing its neighbours.
Point ArrowAt(int row, int column, Step step) {
    float x = step == Step::Left ? 24 + 60.0f * column : 80 + 60.0f * column;
    return {x + 8, 600 + 60.0f * row + 8};
}

// Makes the cell the selected one; clicking a cell that is already selected
// would clear the selection instead.
bool Select(int row, int column) {
    auto& g = Game();
    if (g.SelectionKind != SelectNone && g.SelectedRow == row && g.SelectedColumn == column)
        return true;
    return ClickAt(CellAt(row, column));
}

// Clears a selection the player no longer wants, with a second click on it.
void Unselect() {
    auto& g = Game();
    if (g.SelectionKind != SelectNone) ClickAt(CellAt(g.SelectedRow, g.SelectedColumn));
}

// Prints one of the player's actions when tracing.
void Trace(const std::string& what) {
    if (!Actions().trace) return;
    auto& g = Game();
    std::printf("  %6.1fs  %-32s money %6d  cartridges %4d\n", rec::Now() / 1000.0, what.c_str(), g.Money,
                g.Cartridges);
}

std::string CellName(int row, int column) {
    return "row " + std::to_string(row) + " column " + std::to_string(column);
}

// Pays for something with one click; true when the money went down.
bool Pay(Point button, const std::string& what) {
    int32_t before = Game().Money;
    if (!ClickAt(button) || Game().Money >= before) return false;
    Actions().purchases++;
    Trace(what);
    return true;
}

bool BuyOccupant(int row, int column, Point button, const std::string& what) {
    if (!Select(row, column)) return false;
    if (Game().SelectionKind != SelectEmpty) {
        Unselect();
        return false;
    }
    if (Pay(button, what + " in " + CellName(row, column))) return true;
    Unselect();
    return false;
}

}  // namespace

Point StartButton() { return {335 + 117 / 2.0f, 400 + 33 / 2.0f}; }
Point CellAt(int row, int column) {
    return {static_cast<float>(CellCentreX(column)), CellY(row) + TrenchCellSize / 2.0f};
}
Point SoldierButton(int grade) { return ShopItem(0, grade - 1); }
Point DerrickButton(int grade) { return ShopItem(1, grade - 1); }
Point CartridgeButton(int pack) { return ShopItem(2, pack - 1); }
Point SkillButton(int skill) { return ShopItem(3, skill - 1); }

ActionLog& Actions() {
    static ActionLog log;
    return log;
}

void Tick() { rec::AdvanceTime(LogicInterval); }

bool ClickAt(Point p) {
    if (rec::WidgetAt(p.x, p.y) == nullptr) return false;
    rec::QueueClickAt(p.x, p.y);
    Tick();
    return true;
}

bool BuySoldier(int row, int column, int grade) {
    return BuyOccupant(row, column, SoldierButton(grade), "soldier " + std::to_string(grade));
}

bool BuyDerrick(int row, int column, int grade) {
    return BuyOccupant(row, column, DerrickButton(grade), "derrick " + std::to_string(grade));
}

bool BuyCartridges(int pack) {
    static const char* const names[3] = {"10 cartridges", "21 cartridges", "32 cartridges"};
    return Pay(CartridgeButton(pack), names[pack - 1]);
}

bool BuySkill(int skill) {
    static const char* const names[4] = {"aimed fire", "cover fire", "trench move", "veterans"};
    return Pay(SkillButton(skill), names[skill - 1]);
}

bool MoveSoldier(int row, int column, Step step) {
    auto& g = Game();
    int to = column + static_cast<int>(step);
    if (!Select(row, column)) return false;
    if (g.SelectionKind != SelectSoldier) {
        Unselect();
        return false;
    }
    // The arrow shows only when the neighbouring cell is free; beyond the end
    // of the trench there is none, and the click finds nothing.
    if (!ClickAt(ArrowAt(row, column, step)) || to < 0 || to >= TrenchColumns ||
        !IsOccupied(TrenchGrid().Trenches[row][to])) {
        Unselect();
        return false;
    }
    Trace(std::string(step == Step::Left ? "move left from " : "move right from ") + CellName(row, column));
    return true;
}

bool Sell(int row, int column) {
    auto& g = Game();
    if (!Select(row, column)) return false;
    if (g.SelectionKind != SelectSoldier && g.SelectionKind != SelectDerrick) {
        Unselect();
        return false;
    }
    if (!ClickAt(SellButton())) return false;
    Trace("sell in " + CellName(row, column));
    return true;
}

}  // namespace vgame
