// player_actions.h: what a player does with the mouse in a game played in
// virtual time. Every action clicks screen positions, one click per logic tick,
// and reaches only what a player could click (visible, enabled, topmost).
#pragma once

#include <cstdint>

namespace vgame {

struct Point {
    float x, y;
};

// Screen positions a player clicks: the middle of each widget.
Point StartButton();
Point CellAt(int row, int column);
Point SoldierButton(int grade);
Point DerrickButton(int grade);
Point CartridgeButton(int pack);
Point SkillButton(int skill);  // 1 aimed fire, 2 cover fire, 3 trench move, 4 veterans

enum class Step { Left = -1, Right = 1 };

// What the actions have done so far in this game.
struct ActionLog {
    int32_t purchases = 0;  // clicks that bought something
    bool trace = false;     // print every purchase, sale and move
};
ActionLog& Actions();

// Lets one logic tick of virtual time pass (the other timers fire when due).
void Tick();
// A left click at a screen position, delivered by the next logic tick; false
// (and no tick) when nothing a player could click lies there.
bool ClickAt(Point p);

// Selects the empty cell, then clicks the soldier or derrick button of the
// grade; true when it was bought.
bool BuySoldier(int row, int column, int grade);
bool BuyDerrick(int row, int column, int grade);
// Clicks a cartridge pack (1: 10 for 100, 2: 21 for 200, 3: 32 for 300).
bool BuyCartridges(int pack);
bool BuySkill(int skill);
// Selects the soldier, then clicks its arrow to the free neighbouring cell of
// the same row; true when it moved.
bool MoveSoldier(int row, int column, Step step);
// Selects the soldier or derrick, then clicks the sell button.
bool Sell(int row, int column);

}  // namespace vgame
