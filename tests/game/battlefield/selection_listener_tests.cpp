// selection_listener_tests.cpp: the trench grid on its own, with no command
// panel: it tells whatever listens of every change of the selection, in order,
// and makes no call of its own beyond its cells.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "field_setup.h"
#include "game_fixture.h"
#include "recording.h"

namespace {

using field::Cell;
using field::PutDerrick;
using field::PutSoldier;

std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

void HeardCleared() { Heard().push_back("cleared"); }
void HeardClicked(bool picked, bool occupied) {
    Heard().push_back(std::string(picked ? "picked" : "dropped") + (occupied ? " occupied" : ""));
}

// The cells are made hidden (the start button shows them), so a click is
// handed to the cell's procedure as the engine would deliver it.
void ClickCell(int32_t row, int32_t column) { TrenchCellEvent(Cell(row, column).Widget, KVX_EVENT_CLICK); }

class SelectionListenerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Heard().clear();
        SetSelectionListener({HeardCleared, HeardClicked});
        CreateTrenchGrid();
        rec::ClearCalls();
    }
};

TEST_F(SelectionListenerTest, HearsEveryChangeInOrder) {
    PutSoldier(1, 4, 3, 1.77f);
    PutDerrick(2, 0, 10);
    struct Step {
        int32_t row, column;
        std::vector<std::string> heard;
    };
    const Step steps[] = {
        {0, 0, {"picked"}},
        {1, 4, {"picked occupied"}},
        {1, 4, {"cleared", "dropped"}},
        {2, 0, {"picked occupied"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.row << ", " << step.column);
        Heard().clear();
        ClickCell(step.row, step.column);
        EXPECT_EQ(Heard(), step.heard);
    }
    TrenchCellEvent(Cell(0, 1).Widget, KVX_EVENT_OVER);
    EXPECT_EQ(Game().SelectedColumn, 0);
    Heard().clear();
    ClearSelection();
    EXPECT_EQ(Heard(), std::vector<std::string>{"cleared"});
    // The grid alone touches no widget when the selection changes.
    EXPECT_TRUE(rec::Calls().empty()) << rec::Dump(rec::Calls());
}

TEST_F(SelectionListenerTest, TheListenerSeesTheSelectionAlreadyWritten) {
    static int32_t seenRow, seenColumn;
    static uint8_t seenKind;
    SetSelectionListener({nullptr, [](bool, bool) {
                              seenRow = Game().SelectedRow;
                              seenColumn = Game().SelectedColumn;
                              seenKind = Game().SelectionKind;
                          }});
    PutDerrick(2, 7, 15);
    ClickCell(2, 7);
    EXPECT_EQ(seenRow, 2);
    EXPECT_EQ(seenColumn, 7);
    EXPECT_EQ(seenKind, SelectDerrick);
}

TEST_F(SelectionListenerTest, WithNoListenerTheSelectionStillChanges) {
    SetSelectionListener({});
    PutSoldier(0, 3, 1, 1.66f);
    ClickCell(0, 3);
    EXPECT_EQ(Game().SelectionKind, SelectSoldier);
    ClickCell(0, 3);
    EXPECT_EQ(Game().SelectionKind, SelectNone);
    EXPECT_EQ(Game().SelectedRow, -1);
}

}  // namespace
