// trench_grid_tests.cpp: the cell widgets, emptying a cell, selecting cells by
// clicking them, the right button, and the highlight of the selected cell.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "field_setup.h"
#include "game_fixture.h"
#include "panel/shop.h"
#include "panel/skills.h"
#include "recording.h"
#include "shell/startup.h"

namespace {

using field::Cell;
using field::PutDerrick;
using field::PutSoldier;

// Runs the trench grid against the recorded engine: how the cells are built, which kind of
// selection a click gives, and what is drawn over the selected cell. Units are put straight into
// cells, clicks and ticks then go through the game's own event code, and the results are read back
// from the game state and the recorded widgets. The selection is one shared state of row, column
// and kind, and the sell button and the arrows have to follow it. Tests that count engine calls
// after a click empty the recording first, so that only the function under test is counted.
class TrenchGridTest : public PlayingGameTest {
protected:
    static bool SellButtonVisible() { return rec::Widget(Shop().SellButton).visible; }
    // True as soon as one arrow is visible, so a false result proves that the whole set is hidden.
    static bool AnyArrowVisible() {
        for (kvx_widget* arrow : Skills().MoveArrow) {
            if (rec::Widget(arrow).visible) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(TrenchGridTest, CellWidgetsCoverTheThreeRows) {
    for (int row = 0; row < TrenchRows; ++row) {
        for (int column = 0; column < TrenchColumns; ++column) {
            const rec::WidgetInfo w = rec::Widget(Cell(row, column).Widget);
            ASSERT_NE(w.id, 0) << row << ", " << column;
            // Cells stand 60 apart and are 48 wide, which leaves a gap of 12 between neighbours.
            // Column 5 of row 2, for example, starts at 5 * 60 + 36 = 336 and 2 * 60 + 584 = 704.
            EXPECT_EQ(w.x, column * 60 + 36);
            EXPECT_EQ(w.y, row * 60 + 584);
            EXPECT_EQ(w.w, 48);
            EXPECT_EQ(w.h, 48);
            EXPECT_EQ(w.alpha, 180);
            EXPECT_EQ(w.texture, EntryTexture(19));
            EXPECT_TRUE(w.enabled);
            EXPECT_EQ(w.proc, &TrenchCellEvent);
            // The way back from widget to cell must give the same row and column, because the
            // click tests depend on the clicked widget leading to its own cell.
            const CellPosition found = FindCell(Cell(row, column).Widget);
            EXPECT_EQ(found.Row, row);
            EXPECT_EQ(found.Column, column);
        }
    }
}

// Without loading: the grid before and during its creation.
class TrenchGridBareTest : public GameTest {};

TEST_F(TrenchGridBareTest, CellsAreCreatedHiddenAfterClearingTheSelection) {
    // Row 0, column 0 is a real cell, so the -1 values expected below can only come from the
    // loading itself and not from values left by the start state.
    Game().SelectedRow = 0;
    Game().SelectedColumn = 0;
    LoadResources();
    auto& g = Game();
    EXPECT_EQ(g.SelectedRow, -1);
    EXPECT_EQ(g.SelectedColumn, -1);
    EXPECT_EQ(g.SelectionKind, SelectNone);
    for (int row = 0; row < TrenchRows; ++row) {
        for (int column = 0; column < TrenchColumns; ++column) {
            EXPECT_FALSE(rec::Widget(Cell(row, column).Widget).visible);
            // Never-used cells keep phase 0 until they are first emptied.
            EXPECT_EQ(Cell(row, column).FirePhase, 0);
        }
    }
}

TEST_F(TrenchGridTest, FindCellOfAForeignWidgetIsNone) {
    // The cast gives both list elements the same type; a bare nullptr would keep the loop's list
    // type from being deduced. Null and a real widget that is no cell must both give -1, -1.
    for (kvx_widget* widget : {static_cast<kvx_widget*>(nullptr), Shop().SellButton}) {
        const CellPosition found = FindCell(widget);
        EXPECT_EQ(found.Row, -1);
        EXPECT_EQ(found.Column, -1);
    }
}

// One step of a selection scenario: click a cell, then the selection and the
// sell button as they must stand.
struct ClickStep {
    int row, column;
    int selectedRow, selectedColumn;
    uint8_t kind;
    bool sellVisible;
};

// The name goes into each failure message, since all the cases run inside one test.
struct SelectionCase {
    const char* name;
    std::vector<ClickStep> steps;
};

// Each case plays its clicks in order and checks the whole selection after every step, so a wrong
// state in between is caught even if the last one is right. A second click on the same cell clears
// the selection, while a click on another cell moves it there without a cleared state between.
TEST_F(TrenchGridTest, SelectingByClicks) {
    const SelectionCase cases[] = {
        {"empty cell", {{1, 4, 1, 4, SelectEmpty, false}}},
        {"empty cell again clears", {{1, 4, 1, 4, SelectEmpty, false}, {1, 4, -1, -1, SelectNone, false}}},
        {"another cell directly", {{0, 0, 0, 0, SelectEmpty, false}, {2, 11, 2, 11, SelectEmpty, false}}},
        {"soldier", {{0, 3, 0, 3, SelectSoldier, true}}},
        {"soldier again clears", {{0, 3, 0, 3, SelectSoldier, true}, {0, 3, -1, -1, SelectNone, false}}},
        {"derrick", {{2, 7, 2, 7, SelectDerrick, true}}},
        {"derrick then empty", {{2, 7, 2, 7, SelectDerrick, true}, {1, 4, 1, 4, SelectEmpty, false}}},
        {"soldier then derrick", {{0, 3, 0, 3, SelectSoldier, true}, {2, 7, 2, 7, SelectDerrick, true}}},
        {"speed 0 is empty", {{1, 9, 1, 9, SelectEmpty, false}}},
        {"exactly 3 is no derrick", {{2, 1, 2, 1, SelectSoldier, true}}},
    };
    for (const SelectionCase& c : cases) {
        // Every case needs a fresh game. The first one ends with cell (1, 4) selected, and the
        // second starts by clicking that same cell: without a new set-up that click would clear
        // the selection instead of making it.
        SetUp();
        PutSoldier(0, 3, 1, 1.66f);
        PutDerrick(2, 7, 15);
        // A soldier's damage on a cell whose speed is exactly 0 does not occupy it.
        PutSoldier(1, 9, 3, 0);
        // Pins the border between the two unit kinds: a speed of exactly 3 still counts as a
        // soldier, while the derricks in these tests carry 5, 10 or 15 in the same field.
        PutSoldier(2, 1, 3, 3);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const ClickStep& s = c.steps[i];
            Click(Cell(s.row, s.column).Widget);
            auto& g = Game();
            EXPECT_EQ(g.SelectedRow, s.selectedRow) << c.name << ", step " << i;
            EXPECT_EQ(g.SelectedColumn, s.selectedColumn) << c.name << ", step " << i;
            EXPECT_EQ(g.SelectionKind, s.kind) << c.name << ", step " << i;
            EXPECT_EQ(SellButtonVisible(), s.sellVisible) << c.name << ", step " << i;
            // The trench move skill is not set in this test, so even a selected soldier shows no
            // arrows.
            EXPECT_FALSE(AnyArrowVisible()) << c.name << ", step " << i;
        }
    }
}

TEST_F(TrenchGridTest, PointerOverACellSelectsNothing) {
    PointAt(Cell(1, 1).Widget);
    EXPECT_EQ(Game().SelectionKind, SelectNone);
    EXPECT_EQ(Game().SelectedRow, -1);
}

TEST_F(TrenchGridTest, ASelectedSoldierShowsArrowsWithTrenchMove) {
    // The arrows need both the skill and a selected soldier. The flag is set directly, before the
    // click, because the click is what shows them.
    Game().SkillTrenchMove = true;
    PutSoldier(1, 5, 1, 1.66f);
    Click(Cell(1, 5).Widget);
    EXPECT_EQ(Game().SelectionKind, SelectSoldier);
    EXPECT_TRUE(AnyArrowVisible());
    Click(Cell(1, 5).Widget);
    EXPECT_EQ(Game().SelectionKind, SelectNone);
    EXPECT_FALSE(SellButtonVisible());
    EXPECT_FALSE(AnyArrowVisible());
}

TEST_F(TrenchGridTest, SelectingAnotherCellHidesTheArrows) {
    Game().SkillTrenchMove = true;
    PutSoldier(1, 5, 1, 1.66f);
    PutDerrick(0, 0, 5);
    Click(Cell(1, 5).Widget);
    ASSERT_TRUE(AnyArrowVisible());
    // The click goes straight from the soldier to the derrick. The arrows must go although the
    // selection is never cleared in between, and the skill is still on.
    Click(Cell(0, 0).Widget);
    EXPECT_EQ(Game().SelectionKind, SelectDerrick);
    EXPECT_FALSE(AnyArrowVisible());
}

TEST_F(TrenchGridTest, RightButtonInPlayClearsTheSelection) {
    Game().SkillTrenchMove = true;
    PutSoldier(0, 6, 5, 2.2f);
    Click(Cell(0, 6).Widget);
    ASSERT_EQ(Game().SelectionKind, SelectSoldier);
    ASSERT_TRUE(SellButtonVisible());
    rec::SetMouseButton(KVX_MOUSE_RIGHT, true);
    // The button state is only set above; the tick is what reads it and clears the selection. No
    // cell is pointed at for this.
    LogicTick();
    auto& g = Game();
    EXPECT_EQ(g.SelectionKind, SelectNone);
    EXPECT_EQ(g.SelectedRow, -1);
    EXPECT_EQ(g.SelectedColumn, -1);
    EXPECT_FALSE(SellButtonVisible());
    EXPECT_FALSE(AnyArrowVisible());
}

TEST_F(TrenchGridTest, ClearCellEmptiesItAndLeavesTheSelection) {
    TrenchCell& cell = PutSoldier(1, 4, 9, 2.89f, 77);
    cell.Experience = 0.4f;
    cell.Life = 3.5f;
    // Texture and alpha are first moved away from the empty look, so that finding texture 19 and
    // alpha 180 afterwards proves that ClearCell wrote them.
    eng::gui_SetTexture(nullptr, cell.Widget, TrenchGrid().SoldierCellTexture[3]);
    eng::gui_SetAlpha(nullptr, cell.Widget, 255);
    Click(Cell(1, 4).Widget);
    ASSERT_EQ(Game().SelectionKind, SelectSoldier);
    // Drops the calls made by the preparation and the click, so that the count of two below
    // belongs to ClearCell alone.
    rec::ClearCalls();

    ClearCell(1, 4);
    EXPECT_EQ(cell.Life, 0);
    EXPECT_EQ(cell.Damage, 0);
    EXPECT_EQ(cell.SpeedOrIncome, 0);
    // An emptied cell has phase -1, unlike a never-used one, which stays at 0 as the neighbour
    // checked at the end does.
    EXPECT_EQ(cell.FirePhase, -1);
    EXPECT_EQ(cell.Experience, 0);
    const rec::WidgetInfo w = rec::Widget(cell.Widget);
    EXPECT_EQ(w.texture, EntryTexture(19));
    EXPECT_EQ(w.alpha, 180);
    const auto& calls = rec::Calls();
    // Stops the test here if the count is wrong, since the lines below index both calls. The
    // leading 0 in each argument list is the null first argument.
    ASSERT_EQ(calls.size(), 2u) << rec::Dump(calls);
    const double widget = rec::WidgetId(cell.Widget);
    EXPECT_EQ(calls[0].name, "gui_SetTexture");
    EXPECT_EQ(calls[0].num, (std::vector<double>{0, widget, double(EntryTexture(19))}));
    EXPECT_EQ(calls[1].name, "gui_SetAlpha");
    EXPECT_EQ(calls[1].num, (std::vector<double>{0, widget, 180}));
    // The selection, the sell button and the other cells are left alone.
    EXPECT_EQ(Game().SelectionKind, SelectSoldier);
    EXPECT_TRUE(SellButtonVisible());
    EXPECT_EQ(Cell(1, 3).FirePhase, 0);
}

TEST_F(TrenchGridTest, ClearSelectionHidesTheSellButton) {
    PutDerrick(0, 2, 10);
    Click(Cell(0, 2).Widget);
    ASSERT_TRUE(SellButtonVisible());
    ClearSelection();
    EXPECT_EQ(Game().SelectionKind, SelectNone);
    EXPECT_FALSE(SellButtonVisible());
}

// With no resources loaded there is no sell button to hide. The selection must still be reset, and
// no engine call may be made on the way.
TEST_F(TrenchGridBareTest, ClearSelectionBeforeTheShopHidesNothing) {
    Game().SelectionKind = SelectEmpty;
    ClearSelection();
    EXPECT_EQ(Game().SelectedRow, -1);
    EXPECT_EQ(Game().SelectedColumn, -1);
    EXPECT_EQ(Game().SelectionKind, SelectNone);
    EXPECT_TRUE(rec::Calls().empty()) << rec::Dump(rec::Calls());
}

// The selection is written straight into the state, with no unit in the cell, so the highlight is
// shown to depend on the stored kind and position alone. An empty cell and a derrick get one
// rectangle each, with different colours and alpha; no selection and a soldier get none.
TEST_F(TrenchGridTest, HighlightByKind) {
    struct Case {
        uint8_t kind;
        std::vector<std::vector<double>> rects;
    };
    // Selected cell: row 2, column 5, at (336, 704).
    const Case cases[] = {
        {SelectNone, {}},
        {SelectEmpty, {{336, 704, 48, 48, 0x000000, 100, 0x10000}}},
        {SelectSoldier, {}},
        {SelectDerrick, {{336, 704, 48, 48, 0x00FF00, 200, 0}}},
    };
    for (const Case& c : cases) {
        auto& g = Game();
        g.SelectedRow = 2;
        g.SelectedColumn = 5;
        g.SelectionKind = c.kind;
        rec::ClearCalls();
        DrawSelectionHighlight();
        const auto& calls = rec::Calls();
        // Equal sizes are required before the loop, which uses the same index for the calls and
        // the expected rectangles.
        ASSERT_EQ(calls.size(), c.rects.size()) << int(c.kind) << rec::Dump(calls);
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].name, "prim_Rect");
            EXPECT_EQ(calls[i].num, c.rects[i]) << int(c.kind);
        }
    }
}

// Joins the two halves tested apart above: a real click sets the selection, and the drawing then
// uses it. Cell (0, 0) gives the bare offsets 36 and 584.
TEST_F(TrenchGridTest, HighlightFollowsTheClickedCell) {
    Click(Cell(0, 0).Widget);
    rec::ClearCalls();
    DrawSelectionHighlight();
    const auto rects = rec::CallsNamed("prim_Rect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].num, (std::vector<double>{36, 584, 48, 48, 0x000000, 100, 0x10000}));
}

}  // namespace
