// selection_panel_tests.cpp: the panel of the selected unit, selling it, and
// the life bars over the trench cells.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battlefield/trench_grid.h"
#include "core/engine/binding.h"
#include "core/game_state.h"
#include "game_fixture.h"
#include "panel/selection_panel.h"
#include "panel/shop.h"
#include "panel/skills.h"
#include "panel_setup.h"
#include "recording.h"

namespace {

using panel::Cell;

// A typical test puts units straight into trench cells, selects one through panel::Select, and
// then reads back either the recorded engine calls or the game state. Where the call record is
// cleared after that setup, the counts and positions checked later cover the action under test
// alone.
class SelectionPanelTest : public PlayingGameTest {
};

// Keeps the calls in the order they were made, so comparing the result with a list checks the
// order of the lines as well as their wording.
std::vector<std::string> Texts(const std::vector<rec::Call>& calls) {
    std::vector<std::string> texts;
    for (const auto& call : calls) texts.push_back(call.text);
    return texts;
}

// ---- The panel's lines --------------------------------------------------------

struct PanelCase {
    // Becomes part of the generated test name, so it has to be unique within its suite and made of
    // letters and digits.
    const char* name;
    bool soldier;
    // Also decides price and level. Damage 1, 3, 5 and 9 are soldier levels 1 to 4, and income 5,
    // 10, 15 and 20 are derrick levels 1 to 4. An unlisted value such as damage 4 shows $0 and
    // level 0, while its strength is still shown.
    float value;  // soldier: Damage; derrick: income
    float speed;  // soldier's SpeedOrIncome
    float life;
    // Added to the damage before the panel multiplies by ten: (3 + 0.3) * 10 shows 33. Price and
    // level still follow the plain damage of 3, giving $300 and level 2.
    float experience;
    bool emptiedByTanks;
    // Texts in drawing order. Numbers are rounded to whole ones, so life 7.5 shows 8, life 3.4
    // shows 3, and speed 1.66 shows 17 after the multiplication by ten.
    std::vector<std::string> lines;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class PanelTextTest : public SelectionPanelTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTextTest, ShowsPriceLevelLifeAndStrength) {
    const PanelCase& c = GetParam();
    if (c.soldier)
        panel::PutSoldier(1, 6, c.value, c.speed, c.life, c.experience);
    else
        panel::PutDerrick(1, 6, c.value, c.life);
    panel::Select(1, 6);
    // The kind is settled at selection time from what the cell holds. Checking it here, before the
    // cell may be emptied, makes sure the panel drawn below belongs to the kind that was selected.
    ASSERT_EQ(Game().SelectionKind, c.soldier ? SelectSoldier : SelectDerrick);
    // Tanks empty the cell and leave the selection as it was.
    if (c.emptiedByTanks) ClearCell(1, 6);

    // Drops whatever the placing and selecting recorded, so the comparison below sees the texts of
    // one panel drawing.
    rec::ClearCalls();
    if (c.soldier)
        DrawSoldierPanel();
    else
        DrawDerrickPanel();
    EXPECT_EQ(Texts(rec::CallsNamed("text_DrawEx")), c.lines);
}

// The emptied cases show that the panel reads the cell afresh at each drawing: the selection still
// says soldier or derrick, yet price, level, life and strength are all 0. The derrick's speed line
// stays at 5 even then, because it does not depend on the cell.
INSTANTIATE_TEST_SUITE_P(
    Grades, PanelTextTest,
    ::testing::Values(
        PanelCase{"Soldier1", true, 1, 1.66f, 10, 0, false,
                  {"$100", "Level: 1", "Life: 10", "Damage: 10", "Speed: 17"}},
        PanelCase{"Soldier2WithExperience", true, 3, 2.27f, 10, 0.3f, false,
                  {"$300", "Level: 2", "Life: 10", "Damage: 33", "Speed: 23"}},
        PanelCase{"Soldier3WornDown", true, 5, 2.5f, 5, 0, false,
                  {"$500", "Level: 3", "Life: 5", "Damage: 50", "Speed: 25"}},
        PanelCase{"Soldier4", true, 9, 2.89f, 7.5f, 1.2f, false,
                  {"$900", "Level: 4", "Life: 8", "Damage: 102", "Speed: 29"}},
        PanelCase{"SoldierUnlistedDamage", true, 4, 2.0f, 10, 0, false,
                  {"$0", "Level: 0", "Life: 10", "Damage: 40", "Speed: 20"}},
        PanelCase{"SoldierEmptiedByTanks", true, 9, 2.0f, 10, 0.5f, true,
                  {"$0", "Level: 0", "Life: 0", "Damage: 0", "Speed: 0"}},
        PanelCase{"Derrick1", false, 5, 0, 10, 0, false,
                  {"$200", "Level: 1", "Life: 10", "Money: 5", "Speed: 5"}},
        PanelCase{"Derrick2", false, 10, 0, 3.4f, 0, false,
                  {"$400", "Level: 2", "Life: 3", "Money: 10", "Speed: 5"}},
        PanelCase{"Derrick3", false, 15, 0, 10, 0, false,
                  {"$600", "Level: 3", "Life: 10", "Money: 15", "Speed: 5"}},
        PanelCase{"Derrick4", false, 20, 0, 10, 0, false,
                  {"$800", "Level: 4", "Life: 10", "Money: 20", "Speed: 5"}},
        PanelCase{"DerrickEmptiedByTanks", false, 20, 0, 10, 0, true,
                  {"$0", "Level: 0", "Life: 0", "Money: 0", "Speed: 5"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The positions follow from the sell button, which is 48 wide at x 856: the price is centred at
// 856 + 24 = 880, and the other lines start at 924, 20 pixels past the button's right edge at 904.
TEST_F(SelectionPanelTest, LinesLieAroundTheSellButtonInBlack) {
    // x, y, flags of the five lines: the price centred over the sell button,
    // the others left-aligned to its right, 16 pixels apart.
    const double expected[5][3] = {
        {880, 440, 2}, {924, 430, 0}, {924, 446, 0}, {924, 462, 0}, {924, 478, 0}};
    // A font id of 0 is ruled out first, since a font that was not loaded could otherwise match by
    // being 0 on both sides of the comparison.
    int font = rec::FontId(Game().MainFont);
    ASSERT_NE(font, 0);
    panel::PutSoldier(0, 0, 1);
    panel::PutDerrick(0, 1, 5);
    for (bool soldier : {true, false}) {
        SCOPED_TRACE(soldier ? "soldier" : "derrick");
        panel::Select(0, soldier ? 0 : 1);
        rec::ClearCalls();
        if (soldier)
            DrawSoldierPanel();
        else
            DrawDerrickPanel();
        // The whole record is taken, not just the texts, so the count of five also proves that a
        // panel makes no other recorded engine call. It must hold before the loop indexes the
        // calls.
        const auto& calls = rec::Calls();
        ASSERT_EQ(calls.size(), 5u) << rec::Dump(calls);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(calls[i].name, "text_DrawEx");
            EXPECT_EQ(calls[i].num, (std::vector<double>{double(font), expected[i][0],
                                                         expected[i][1], 1.0, 1.0, 255, 0x000000,
                                                         expected[i][2]}))
                << i;
        }
    }
}

// ---- Selling --------------------------------------------------------------

struct SaleCase {
    const char* name;
    bool soldier;
    float value;
    bool emptiedByTanks;
    // Half the price of the listed grade, so damage 9 at $900 gives 450 back. Unlisted values and
    // emptied cells have a price of 0 and therefore refund 0.
    int32_t refund;
};

void PrintTo(const SaleCase& c, std::ostream* os) { *os << c.name; }

class SaleTest : public SelectionPanelTest, public ::testing::WithParamInterface<SaleCase> {};

// Runs a sale through the real button and checks money, cell, selection and widgets afterwards.
// The cell and the selection must be cleared even when nothing is refunded, which is why those
// checks do not depend on the refund.
TEST_P(SaleTest, PaysHalfThePriceAndEmptiesTheCell) {
    const SaleCase& c = GetParam();
    auto& g = Game();
    g.SkillTrenchMove = true;  // so a selected soldier shows arrows
    if (c.soldier)
        panel::PutSoldier(2, 9, c.value, 2.2f, 10, 0.4f, 30);
    else
        panel::PutDerrick(2, 9, c.value);
    panel::Select(2, 9);
    if (c.emptiedByTanks) ClearCell(2, 9);
    ASSERT_TRUE(rec::Widget(Shop().SellButton).visible);
    // Selecting the unit and preparing the game may enable buttons as well. Without clearing here,
    // those calls would be added to the count of 15 below.
    rec::ClearCalls();

    Click(Shop().SellButton);

    EXPECT_EQ(g.Money, 1000 + c.refund);
    // Nothing refunded: the money and the buttons are left alone.
    EXPECT_EQ(rec::CallsNamed("gui_SetEnable").size(), c.refund ? 15u : 0u);
    const TrenchCell& cell = Cell(2, 9);
    EXPECT_EQ(cell.Life, 0);
    EXPECT_EQ(cell.Damage, 0);
    EXPECT_EQ(cell.SpeedOrIncome, 0);
    EXPECT_EQ(cell.Experience, 0);
    // An empty cell carries -1 instead of a tick of the cycle, so a cleared FirePhase is not 0
    // like the other fields.
    EXPECT_EQ(cell.FirePhase, -1);
    // Entry 19 at alpha 180 is the look of an empty cell. An occupied one has its unit's picture
    // at alpha 255, so both texture and alpha have to be put back.
    EXPECT_EQ(rec::Widget(cell.Widget).texture, EntryTexture(19));
    EXPECT_EQ(rec::Widget(cell.Widget).alpha, 180);
    EXPECT_EQ(g.SelectionKind, SelectNone);
    EXPECT_EQ(g.SelectedRow, -1);
    EXPECT_FALSE(rec::Widget(Shop().SellButton).visible);
    for (kvx_widget* arrow : Skills().MoveArrow) EXPECT_FALSE(rec::Widget(arrow).visible);
}

INSTANTIATE_TEST_SUITE_P(
    Grades, SaleTest,
    ::testing::Values(SaleCase{"Soldier1", true, 1, false, 50},
                      SaleCase{"Soldier2", true, 3, false, 150},
                      SaleCase{"Soldier3", true, 5, false, 250},
                      SaleCase{"Soldier4", true, 9, false, 450},
                      SaleCase{"SoldierUnlisted", true, 2, false, 0},
                      SaleCase{"SoldierEmptiedByTanks", true, 9, true, 0},
                      SaleCase{"Derrick1", false, 5, false, 100},
                      SaleCase{"Derrick2", false, 10, false, 200},
                      SaleCase{"Derrick3", false, 15, false, 300},
                      SaleCase{"Derrick4", false, 20, false, 400},
                      SaleCase{"DerrickUnlisted", false, 12, false, 0},
                      SaleCase{"DerrickEmptiedByTanks", false, 20, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Selling the grade 4 soldier gives 150 + 450 = 600. That is more than the 500 of the third
// soldier but less than the 900 of the fourth, so a refresh that ran before the refund was added
// would leave the third button disabled.
TEST_F(SelectionPanelTest, SaleRefreshesTheButtonsForTheNewMoney) {
    panel::SetMoney(150);
    panel::PutSoldier(0, 3, 9);
    panel::Select(0, 3);
    Click(Shop().SellButton);
    EXPECT_EQ(Game().Money, 600);
    EXPECT_TRUE(rec::Widget(Shop().SoldierButton[2]).enabled);
    EXPECT_FALSE(rec::Widget(Shop().SoldierButton[3]).enabled);
}

TEST_F(SelectionPanelTest, PointingAtTheSellButtonSellsNothing) {
    auto& g = Game();
    panel::PutDerrick(1, 1, 15);
    panel::Select(1, 1);
    PointAt(Shop().SoldierButton[0]);
    PointAt(Shop().SellButton);
    // The first button set topic 1. Finding it unchanged shows that the sell button neither sets a
    // topic of its own nor resets the old one to 0.
    EXPECT_EQ(g.InfoTopic, 1);
    EXPECT_EQ(g.Money, 1000);
    EXPECT_EQ(Cell(1, 1).SpeedOrIncome, 15);
    EXPECT_EQ(g.SelectionKind, SelectDerrick);
}

TEST_F(SelectionPanelTest, SaleWithoutAUnitSelectedDoesNothing) {
    // The button is hidden then; called directly it still leaves the cell be.
    auto& g = Game();
    panel::PutSoldier(0, 5, 5);
    panel::Select(0, 4);
    ASSERT_EQ(g.SelectionKind, SelectEmpty);
    rec::ClearCalls();
    SellButtonEvent(Shop().SellButton, KVX_EVENT_CLICK);
    EXPECT_EQ(g.SelectionKind, SelectEmpty);
    EXPECT_EQ(g.Money, 1000);
    // No recorded call at all means the handler returned before touching the cell, the buttons or
    // the selection.
    EXPECT_TRUE(rec::Calls().empty()) << rec::Dump(rec::Calls());
}

// ---- Life bars ------------------------------------------------------------

TEST_F(SelectionPanelTest, LifeBarsAreCentredOverOccupiedCellsOnly) {
    panel::PutSoldier(1, 3, 1, 2.0f, 5);  // worn down to 5
    panel::PutDerrick(0, 0, 10);          // full life
    panel::PutSoldier(2, 11, 3, 2.0f, 0.5f);
    panel::PutSoldier(2, 5, 3, 2.0f, 0);   // no life left: no bar
    panel::PutSoldier(2, 6, 3, 2.0f, -1);  // below zero: no bar
    DrawLifeBars();

    // The bar is 3 pixels wide per point of life and centred on x = 60 + 60 * column, with y = 624
    // + 60 * row. For life 5 in (1, 3) the width is 15, the centre 240, and the left edge 240 -
    // 7.5 = 232.5.
    struct Bar {
        double x, y, w;
    };
    // Row by row: (0, 0), (1, 3), (2, 11).
    const Bar bars[] = {{45, 624, 30}, {232.5, 684, 15}, {719.25, 744, 1.5}};
    const auto& calls = rec::Calls();
    // Three bars with two rectangles each. The cells with life 0 and -1 were filled as well, so a
    // count of 6 is also the proof that they draw nothing.
    ASSERT_EQ(calls.size(), 6u) << rec::Dump(calls);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each cell draws its bar first and its frame right after, so bar i sits at index 2 * i
        // and its frame at 2 * i + 1.
        const auto& bar = calls[2 * i];
        const auto& frame = calls[2 * i + 1];
        EXPECT_EQ(bar.name, "prim_Rect");
        EXPECT_EQ(bar.num, (std::vector<double>{bars[i].x, bars[i].y, bars[i].w, 3, 0x00FF00, 200,
                                                0x10000}));
        // The frame starts at the bar's x and is 2 pixels wider.
        EXPECT_EQ(frame.name, "prim_Rect");
        EXPECT_EQ(frame.num,
                  (std::vector<double>{bars[i].x, bars[i].y, bars[i].w + 2, 3, 0x000000, 200, 0}));
    }
}

TEST_F(SelectionPanelTest, EmptyTrenchDrawsNoLifeBars) {
    DrawLifeBars();
    EXPECT_TRUE(rec::CallsNamed("prim_Rect").empty());
}

}  // namespace
