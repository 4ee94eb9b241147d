// trench_grid.h: the 3 x 12 trench cells, their widgets, and the selection.
#pragma once

#include <cstdint>

#include "korvex.h"

constexpr int TrenchRows = 3;
constexpr int TrenchColumns = 12;

// Where the grid stands on the screen, in pixels: cell (row r, column c) is a
// TrenchCellSize square with its top left corner at CellX(c), CellY(r). The
// columns are also the tanks' lanes. The art generator and the picture script
// read these too.
constexpr int32_t TrenchLeft = 36;
constexpr int32_t TrenchTop = 584;
constexpr int32_t TrenchPitch = 60;
constexpr int32_t TrenchCellSize = 48;

constexpr int32_t CellX(int32_t column) { return TrenchLeft + TrenchPitch * column; }
constexpr int32_t CellY(int32_t row) { return TrenchTop + TrenchPitch * row; }
// The middle of a column: where its soldier fires from and its life bar is centred.
constexpr int32_t CellCentreX(int32_t column) { return CellX(column) + TrenchCellSize / 2; }

struct TrenchCell {
    kvx_widget* Widget = nullptr;
    float Life = 0;           // 10 when placed, 0 when empty
    float SpeedOrIncome = 0;  // soldier: bullet speed (< 3); derrick: income (> 3); 0 empty
    int32_t FirePhase = 0;    // CycleTick at which it acts; -1 after the cell is emptied
    float Damage = 0;         // soldier 1, 3, 5 or 9; 0 for a derrick and an empty cell
    float Experience = 0;     // soldier's damage bonus from veterans
};

struct TrenchGridState {
    TrenchCell Trenches[TrenchRows][TrenchColumns] = {};
    kvx_texture* EmptyTrenchTexture = nullptr;     // entry 19
    kvx_texture* SoldierCellTexture[4] = {};       // grades 1..4: entries 23, 24, 25, 43
    kvx_texture* DerrickCellTexture[3] = {};       // grades 1..3: entries 11, 12, 13
};

TrenchGridState& TrenchGrid();

// Occupancy tests, read from the fields.
inline bool IsOccupied(const TrenchCell& c) { return c.SpeedOrIncome > 0; }
inline bool IsSoldier(const TrenchCell& c) { return c.Damage != 0; }
inline bool IsDerrick(const TrenchCell& c) { return c.SpeedOrIncome > 3; }

// How the layer above follows the selection (in the game, the panel's sell
// button and move arrows). The shell connects it at start-up; a member left
// null is skipped, so the grid runs and is tested on its own.
struct SelectionListener {
    // Called at the end of every ClearSelection.
    void (*Cleared)() = nullptr;
    // Called after a click on a cell has changed the selection: picked is false
    // when the click dropped it (the selected cell clicked again), and occupied
    // tells whether the cell picked holds a unit.
    void (*Clicked)(bool picked, bool occupied) = nullptr;
};
void SetSelectionListener(const SelectionListener& listener);

void CreateTrenchGrid();
void ClearCell(int32_t row, int32_t column);
// Selects nothing (row and column -1), then tells the selection listener.
void ClearSelection();
void TrenchCellEvent(kvx_widget* widget, int32_t code);
struct CellPosition {
    int32_t Row;
    int32_t Column;
};
CellPosition FindCell(kvx_widget* widget);
void DrawSelectionHighlight();
