// player_actions.cpp: the player's clicks, by screen position, one per logic tick.
#include "player_actions.h"

#include <cstdio>

#include "game_state.h"
#include "recording.h"
#include "startup.h"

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

// Pays for something with one click; true when the money went down.
bool Pay(Point button, const char* what, int row, int column) {
    auto& g = Game();
    int32_t before = g.Money;
    if (!ClickAt(button) || g.Money >= before) return false;
    Actions().purchases++;
    if (Actions().trace)
        std::printf("  %6.1fs  %-10s r%d c%-2d  money %d  cartridges %d\n", rec::Now() / 1000.0, what,
                    row, column, g.Money, g.Cartridges);
    return true;
}

bool BuyOccupant(int row, int column, Point button, const char* what) {
    if (!Select(row, column)) return false;
    if (Game().SelectionKind != SelectEmpty) {
        Unselect();
        return false;
    }
    if (Pay(button, what, row, column)) return true;
    Unselect();
    return false;
}

}  // namespace

Point StartButton() { return {335 + 117 / 2.0f, 400 + 33 / 2.0f}; }
Point CellAt(int row, int column) { return {column * 60 + 36 + 24.0f, row * 60 + 584 + 24.0f}; }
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
    static const char* const names[4] = {"soldier 1", "soldier 2", "soldier 3", "soldier 4"};
    return BuyOccupant(row, column, SoldierButton(grade), names[grade - 1]);
}

bool BuyDerrick(int row, int column, int grade) {
    static const char* const names[4] = {"derrick 1", "derrick 2", "derrick 3", "derrick 4"};
    return BuyOccupant(row, column, DerrickButton(grade), names[grade - 1]);
}

bool BuyCartridges(int pack) { return Pay(CartridgeButton(pack), "cartridges", 0, 0); }

bool BuySkill(int skill) { return Pay(SkillButton(skill), "skill", 0, skill); }

bool MoveSoldier(int row, int column, Step step) {
    auto& g = Game();
    if (!Select(row, column)) return false;
    if (g.SelectionKind != SelectSoldier) {
        Unselect();
        return false;
    }
    int32_t before = g.Money;
    // The arrow shows only when the neighbouring cell is free.
    if (!ClickAt(ArrowAt(row, column, step)) || g.Money >= before) {
        Unselect();
        return false;
    }
    if (Actions().trace)
        std::printf("  %6.1fs  move       r%d c%-2d  %s\n", rec::Now() / 1000.0, row, column,
                    step == Step::Left ? "left" : "right");
    return true;
}

bool Sell(int row, int column) {
    auto& g = Game();
    if (!Select(row, column)) return false;
    if (g.SelectionKind != SelectSoldier && g.SelectionKind != SelectDerrick) {
        Unselect();
        return false;
    }
    int32_t before = g.Money;
    if (!ClickAt(SellButton())) return false;
    if (Actions().trace)
        std::printf("  %6.1fs  sell       r%d c%-2d  +%d  money %d\n", rec::Now() / 1000.0, row, column,
                    g.Money - before, g.Money);
    return true;
}

}  // namespace vgame
