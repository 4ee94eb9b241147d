// selection_panel.cpp: the panel of the selected soldier or derrick around the
// sell button, selling it for half its price, and the life bars of the cells.
#include "panel/selection_panel.h"

#include <cmath>
#include <string>

#include "battlefield/trench_grid.h"
#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/money.h"
#include "core/price_list.h"
#include "core/text_convert.h"
#include "panel/skills.h"

namespace {

// An occupant's grade is read back from its cell: a soldier's Damage or a
// derrick's income, rounded to the nearest integer.
struct GradeRow {
    int32_t value;
    int32_t level;
    int32_t price;
    int32_t refund;
};

constexpr GradeRow SoldierGrades[] = {
    {SoldierDamage[0], 1, SoldierPrice[0], Refund(SoldierPrice[0])},
    {SoldierDamage[1], 2, SoldierPrice[1], Refund(SoldierPrice[1])},
    {SoldierDamage[2], 3, SoldierPrice[2], Refund(SoldierPrice[2])},
    {SoldierDamage[3], 4, SoldierPrice[3], Refund(SoldierPrice[3])},
};

constexpr GradeRow DerrickGrades[] = {
    {DerrickIncome[0], 1, DerrickPrice[0], Refund(DerrickPrice[0])},
    {DerrickIncome[1], 2, DerrickPrice[1], Refund(DerrickPrice[1])},
    {DerrickIncome[2], 3, DerrickPrice[2], Refund(DerrickPrice[2])},
    {DerrickIncome[3], 4, DerrickPrice[3], Refund(DerrickPrice[3])},
};

// Any value outside the table (a cell emptied by tanks reads 0): level 0,
// price 0, and nothing to refund.
constexpr GradeRow UnknownGrade = {0, 0, 0, 0};

template <size_t N>
const GradeRow& FindGrade(const GradeRow (&table)[N], float value) {
    long rounded = std::lround(value);
    for (const GradeRow& row : table) {
        if (row.value == rounded) return row;
    }
    return UnknownGrade;
}

// The five lines of a panel, in drawing order.
struct PanelLine {
    float x, y;
    uint32_t flags;
};

constexpr PanelLine PriceLine = {880, 440, KVX_TEXT_CENTER};  // centred over the sell button
constexpr PanelLine LevelLine = {924, 430, KVX_TEXT_LEFT};
constexpr PanelLine LifeLine = {924, 446, KVX_TEXT_LEFT};
constexpr PanelLine StrengthLine = {924, 462, KVX_TEXT_LEFT};
constexpr PanelLine SpeedLine = {924, 478, KVX_TEXT_LEFT};

void DrawLine(const PanelLine& line, const std::string& text) {
    auto& g = Game();
    eng::text_DrawEx(g.MainFont, line.x, line.y, 1.0f, 1.0f, text.c_str(), 255, 0x000000,
                     line.flags);
}

bool SelectionInGrid() {
    auto& g = Game();
    return g.SelectedRow >= 0 && g.SelectedRow < TrenchRows && g.SelectedColumn >= 0 &&
           g.SelectedColumn < TrenchColumns;
}

// Appended rather than "$" + text: GCC 12 at -O3 warns falsely (-Wrestrict)
// about the copy that puts a literal in front of a temporary string.
std::string Dollars(int amount) {
    return std::string("$").append(IntToText(amount));
}

const TrenchCell& SelectedCell() {
    auto& g = Game();
    return TrenchGrid().Trenches[g.SelectedRow][g.SelectedColumn];
}

// The five lines of a unit's panel: price, level and life as every unit has
// them, then the strength and speed lines of its kind.
void DrawUnitLines(const GradeRow& grade, const TrenchCell& cell, const std::string& strength,
                   const std::string& speed) {
    DrawLine(PriceLine, Dollars(grade.price));
    DrawLine(LevelLine, "Level: " + IntToText(grade.level));
    DrawLine(LifeLine, "Life: " + FloatToText(cell.Life));
    DrawLine(StrengthLine, strength);
    DrawLine(SpeedLine, speed);
}

}  // namespace

void DrawSoldierPanel() {
    if (!SelectionInGrid()) return;
    const TrenchCell& cell = SelectedCell();
    // Damage is shown ten times its internal value, experience with it.
    DrawUnitLines(FindGrade(SoldierGrades, cell.Damage), cell,
                  "Damage: " + FloatToText(cell.Damage * 10 + cell.Experience * 10),
                  "Speed: " + FloatToText(cell.SpeedOrIncome * 10));
}

void DrawDerrickPanel() {
    if (!SelectionInGrid()) return;
    const TrenchCell& cell = SelectedCell();
    DrawUnitLines(FindGrade(DerrickGrades, cell.SpeedOrIncome), cell,
                  "Money: " + FloatToText(cell.SpeedOrIncome), "Speed: 5");
}

void SellButtonEvent(kvx_widget*, int32_t code) {
    auto& g = Game();
    if (code != KVX_EVENT_CLICK) return;
    if (g.SelectionKind != SelectSoldier && g.SelectionKind != SelectDerrick) return;
    if (!SelectionInGrid()) return;
    const TrenchCell& cell = SelectedCell();
    // A unit that tanks have worn away reads as an unlisted grade and pays nothing.
    if (g.SelectionKind == SelectDerrick) {
        const GradeRow& grade = FindGrade(DerrickGrades, cell.SpeedOrIncome);
        if (grade.refund != 0) ChangeMoney(grade.refund);
    }
    if (g.SelectionKind == SelectSoldier) {
        const GradeRow& grade = FindGrade(SoldierGrades, cell.Damage);
        if (grade.refund != 0) ChangeMoney(grade.refund);
    }
    ClearCell(g.SelectedRow, g.SelectedColumn);
    ShowMoveArrows(false);
    ClearSelection();
}

void DrawLifeBars() {
    auto& t = TrenchGrid();
    for (int row = 0; row < TrenchRows; ++row) {
        for (int column = 0; column < TrenchColumns; ++column) {
            const TrenchCell& cell = t.Trenches[row][column];
            if (!(cell.Life > 0)) continue;
            float w = cell.Life * 3;  // 30 pixels at full life
            float x = static_cast<float>(CellCentreX(column)) - w / 2;
            // 8 above the cell's bottom edge.
            float y = static_cast<float>(CellY(row) + TrenchCellSize - 8);
            eng::prim_Rect(x, y, w, 3.0f, 0x00FF00, 200, KVX_RECT_FILL);
            // The frame is two pixels wider than the bar, from the same x.
            eng::prim_Rect(x, y, w + 2, 3.0f, 0x000000, 200, KVX_RECT_OUTLINE);
        }
    }
}
