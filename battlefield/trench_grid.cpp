// trench_grid.cpp: the 3 x 12 trench cells, their widgets, and the selection of one cell.
#include "battlefield/trench_grid.h"

#include "core/asset_pack.h"
#include "core/engine/binding.h"
#include "core/game_state.h"

namespace {

constexpr int32_t EmptyCellAlpha = 180;

// Pack entries of the cell pictures, in loading order: empty, soldiers 1..4, derricks 1..3.
constexpr int32_t CellTextureEntries[8] = {19, 23, 24, 25, 43, 11, 12, 13};

// How the selected cell is marked, by SelectionKind. A selected soldier has no
// rectangle: its panel and the move arrows show it.
struct HighlightStyle {
    bool drawn;
    uint32_t colour;
    int32_t alpha;
    uint32_t flags;
};
constexpr HighlightStyle Highlights[4] = {
    {false, 0, 0, 0},                      // nothing selected
    {true, 0x000000, 100, KVX_RECT_FILL},  // empty cell: a dark veil
    {false, 0, 0, 0},                      // soldier
    {true, 0x00FF00, 200, KVX_RECT_OUTLINE},  // derrick: a green outline
};

SelectionListener Listener;

}  // namespace

void SetSelectionListener(const SelectionListener& listener) { Listener = listener; }

TrenchGridState& TrenchGrid() {
    static TrenchGridState s;
    return s;
}

void CreateTrenchGrid() {
    auto& t = TrenchGrid();
    // Before the panel exists: this only resets the selection.
    ClearSelection();

    kvx_texture** slots[8] = {
        &t.EmptyTrenchTexture,    &t.SoldierCellTexture[0], &t.SoldierCellTexture[1],
        &t.SoldierCellTexture[2], &t.SoldierCellTexture[3], &t.DerrickCellTexture[0],
        &t.DerrickCellTexture[1], &t.DerrickCellTexture[2],
    };
    for (int i = 0; i < 8; ++i) {
        *slots[i] = LoadPackFrames(CellTextureEntries[i], TrenchCellSize, TrenchCellSize);
    }

    for (int32_t row = 0; row < TrenchRows; ++row) {
        for (int32_t column = 0; column < TrenchColumns; ++column) {
            // Hidden until the start button shows the game widgets.
            t.Trenches[row][column].Widget =
                eng::gui_AddImage(t.EmptyTrenchTexture, CellX(column), CellY(row), TrenchCellSize,
                                  TrenchCellSize, EmptyCellAlpha, 0, 1, TrenchCellEvent);
        }
    }
}

void ClearCell(int32_t row, int32_t column) {
    auto& t = TrenchGrid();
    TrenchCell& cell = t.Trenches[row][column];
    cell.Life = 0;
    cell.Damage = 0;
    cell.SpeedOrIncome = 0;
    // A phase that CycleTick never takes: the cycle leaves the cell alone.
    cell.FirePhase = -1;
    cell.Experience = 0;
    eng::gui_SetTexture(nullptr, cell.Widget, t.EmptyTrenchTexture);
    eng::gui_SetAlpha(nullptr, cell.Widget, EmptyCellAlpha);
}

void ClearSelection() {
    auto& g = Game();
    g.SelectedRow = -1;
    g.SelectedColumn = -1;
    g.SelectionKind = SelectNone;
    if (Listener.Cleared) Listener.Cleared();
}

void TrenchCellEvent(kvx_widget* widget, int32_t code) {
    if (code != KVX_EVENT_CLICK) {
        return;
    }
    auto& g = Game();
    auto& t = TrenchGrid();
    const CellPosition cell = FindCell(widget);
    if (cell.Row < 0) {
        return;
    }
    if (cell.Row == g.SelectedRow && cell.Column == g.SelectedColumn) {
        ClearSelection();
        if (Listener.Clicked) Listener.Clicked(false, false);
        return;
    }
    g.SelectedColumn = cell.Column;
    g.SelectedRow = cell.Row;
    const TrenchCell& picked = t.Trenches[cell.Row][cell.Column];
    if (IsOccupied(picked)) {
        // Two separate tests, the second overriding the first; purchases only
        // ever write values for which exactly one holds.
        if (IsSoldier(picked)) {
            g.SelectionKind = SelectSoldier;
        }
        if (IsDerrick(picked)) {
            g.SelectionKind = SelectDerrick;
        }
    } else {
        g.SelectionKind = SelectEmpty;
    }
    if (Listener.Clicked) Listener.Clicked(true, IsOccupied(picked));
}

CellPosition FindCell(kvx_widget* widget) {
    auto& t = TrenchGrid();
    for (int32_t row = 0; row < TrenchRows; ++row) {
        for (int32_t column = 0; column < TrenchColumns; ++column) {
            if (t.Trenches[row][column].Widget == widget) {
                return {row, column};
            }
        }
    }
    return {-1, -1};
}

void DrawSelectionHighlight() {
    auto& g = Game();
    if (g.SelectionKind >= 4) {
        return;
    }
    const HighlightStyle& style = Highlights[g.SelectionKind];
    if (!style.drawn) {
        return;
    }
    eng::prim_Rect(CellX(g.SelectedColumn), CellY(g.SelectedRow), TrenchCellSize, TrenchCellSize,
                   style.colour, style.alpha, style.flags);
}
