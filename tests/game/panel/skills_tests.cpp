// skills_tests.cpp: buying the four skills, and the arrows that move a
// selected soldier into a free neighbouring cell.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battlefield/trench_grid.h"
#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/money.h"
#include "game_fixture.h"
#include "panel/skills.h"
#include "panel_setup.h"
#include "recording.h"

namespace {

using panel::Cell;

// ---- Creation --------------------------------------------------------------

using SkillCreationTest = GameTest;

// The 24 filtered calls fall into four runs: 0 to 7 load the arrow textures and set their frames,
// 8 to 11 add the arrows, 12 to 19 do the same loading for the skills, and 20 to 23 add the
// buttons. The loops below rely on these offsets.
TEST_F(SkillCreationTest, ArrowsThenSkillButtonsAllHidden) {
    CreateSkillWidgets();
    std::vector<rec::Call> calls;
    for (const auto& call : rec::Calls())
        if (call.name == "tex_LoadFromMemory" || call.name == "tex_SetFrameSize" ||
            call.name == "gui_AddImage")
            calls.push_back(call);
    ASSERT_EQ(calls.size(), 24u) << rec::Dump(calls);

    // Arrow textures in pack order (down, up, left, right), each cut into 16 x 16.
    const int arrowEntries[4] = {34, 35, 36, 37};
    for (int i = 0; i < 4; ++i) {
        int texture = EntryTexture(arrowEntries[i]);
        // A texture id of 0 would mean nothing was loaded, and might still equal the recorded
        // value, so it is excluded first.
        ASSERT_NE(texture, 0);
        EXPECT_EQ(calls[2 * i].name, "tex_LoadFromMemory");
        EXPECT_EQ(calls[2 * i].num.back(), texture);
        EXPECT_EQ(calls[2 * i + 1].num, (std::vector<double>{double(texture), 16, 16}));
    }
    // The arrows in the order up, down, left, right, waiting at the origin.
    const int arrowPictures[4] = {35, 34, 36, 37};
    // Widget order differs from loading order: the up arrow comes first but uses entry 35, the
    // second texture loaded. Handlers index MoveArrow by direction, so a swapped pair would show
    // the wrong picture.
    for (int d = 0; d < 4; ++d) {
        const auto& add = calls[8 + d];
        EXPECT_EQ(add.name, "gui_AddImage");
        kvx_widget* arrow = Skills().MoveArrow[d];
        EXPECT_EQ(add.num, (std::vector<double>{double(EntryTexture(arrowPictures[d])), 0, 0, 16,
                                                16, 200, 0, 1, double(rec::WidgetId(arrow))}));
        EXPECT_EQ(rec::Widget(arrow).proc, MoveArrowEvent);
    }
    // The skill textures, 48 x 64, then the buttons 1 to 4.
    const int skillEntries[4] = {40, 42, 41, 30};
    // The entries are not in ascending order, because index i has to tie together a button's
    // texture, column and handler. The third button, for example, uses entry 41 and
    // TrenchMoveButtonEvent.
    for (int i = 0; i < 4; ++i) {
        int texture = EntryTexture(skillEntries[i]);
        ASSERT_NE(texture, 0);
        EXPECT_EQ(calls[12 + 2 * i].num.back(), texture);
        EXPECT_EQ(calls[13 + 2 * i].num, (std::vector<double>{double(texture), 48, 64}));
    }
    const float x[4] = {800, 855, 910, 965};
    const kvx_event_proc procs[4] = {AimedFireButtonEvent, CoverFireButtonEvent,
                                     TrenchMoveButtonEvent, VeteransButtonEvent};
    for (int i = 0; i < 4; ++i) {
        const auto& add = calls[20 + i];
        EXPECT_EQ(add.name, "gui_AddImage");
        kvx_widget* button = Skills().SkillButton[i];
        EXPECT_EQ(add.num, (std::vector<double>{double(EntryTexture(skillEntries[i])), x[i], 330,
                                                48, 64, 200, 0, 1, double(rec::WidgetId(button))}));
        EXPECT_EQ(rec::Widget(button).proc, procs[i]);
    }
}

class SkillTest : public PlayingGameTest {
protected:

    // Returns a reference to the game's own flag, so the tests can loop over the skills by number.
    // The array must keep the order of SkillButton, and i must be 0 to 3.
    static bool& Flag(int i) {
        auto& g = Game();
        bool* flags[4] = {&g.SkillAimedFire, &g.SkillCoverFire, &g.SkillTrenchMove,
                          &g.SkillVeterans};
        return *flags[i];
    }
};

// ---- Buying ---------------------------------------------------------------

class BuySkillTest : public SkillTest, public ::testing::WithParamInterface<int> {};

// Follows one purchase through its three steps: paying 200 of the 1000, setting the flag, and
// disabling the button. The order matters because paying refreshes the buttons while the flag is
// still unset, which would leave this one enabled without the final step.
TEST_P(BuySkillTest, PaysThenMarksTheSkillThenDisablesItsButton) {
    const int skill = GetParam();
    auto& g = Game();
    kvx_widget* button = Skills().SkillButton[skill];
    Click(button);

    EXPECT_EQ(g.Money, 800);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Flag(i), i == skill) << i;
    // The refresh ran while the skill was unbought and enabled its button;
    // the last word is the button's own disable.
    auto enables = rec::CallsNamed("gui_SetEnable");
    // Fifteen calls from the refresh plus the button's own disable. The size is asserted because
    // index 15 is read below.
    ASSERT_EQ(enables.size(), 16u) << rec::Dump(enables);
    bool enabledByRefresh = false;
    for (int i = 0; i < 15; ++i)
        if (enables[i].num[1] == rec::WidgetId(button)) enabledByRefresh = enables[i].num[2] == 1;
    EXPECT_TRUE(enabledByRefresh);
    EXPECT_EQ(enables[15].num, (std::vector<double>{0, double(rec::WidgetId(button)), 0}));

    // Later money changes keep it disabled, and the other skills enabled.
    ChangeMoney(5000);
    EXPECT_FALSE(rec::Widget(button).enabled);
    for (int i = 0; i < 4; ++i)
        if (i != skill) {
            EXPECT_TRUE(rec::Widget(Skills().SkillButton[i]).enabled) << i;
        }
}

INSTANTIATE_TEST_SUITE_P(EachSkill, BuySkillTest, ::testing::Values(0, 1, 2, 3));

// A skill may be bought with exactly its price. Afterwards the bought button is off because it is
// bought, and the other three because 0 does not cover 200.
TEST_F(SkillTest, BuyingWithExactly200LeavesNothingAndDisablesAllFour) {
    auto& g = Game();
    panel::SetMoney(200);
    Click(Skills().SkillButton[3]);
    EXPECT_EQ(g.Money, 0);
    EXPECT_TRUE(g.SkillVeterans);
    for (kvx_widget* button : Skills().SkillButton) EXPECT_FALSE(rec::Widget(button).enabled);
}

TEST_F(SkillTest, ProcedureItselfRefusesTooLittleMoneyOrABoughtSkill) {
    // Called directly, past the disabled state that normally stops the click.
    auto& g = Game();
    // One below the price of 200, the closest amount that must be refused.
    panel::SetMoney(199);
    rec::ClearCalls();
    CoverFireButtonEvent(Skills().SkillButton[1], KVX_EVENT_CLICK);
    EXPECT_FALSE(g.SkillCoverFire);
    EXPECT_EQ(g.Money, 199);

    panel::SetMoney(1000);
    // Set directly instead of by a purchase, so the money stays at 1000 and the refusal can only
    // come from the flag.
    g.SkillAimedFire = true;
    rec::ClearCalls();
    AimedFireButtonEvent(Skills().SkillButton[0], KVX_EVENT_CLICK);
    EXPECT_EQ(g.Money, 1000);
    EXPECT_TRUE(rec::Calls().empty()) << rec::Dump(rec::Calls());
}

TEST_F(SkillTest, PointerOverShowsTheSkillsTopicAndBuysNothing) {
    auto& g = Game();
    for (int i = 0; i < 4; ++i) {
        PointAt(Skills().SkillButton[i]);
        // Skill topics run from 13 to 16 in button order.
        EXPECT_EQ(g.InfoTopic, 13 + i);
        EXPECT_FALSE(Flag(i));
    }
    EXPECT_EQ(g.Money, 1000);
}

// ---- The arrows -----------------------------------------------------------

struct ArrowExpectation {
    bool visible;
    // Position of the arrow's top left corner. It is compared only when visible is true, as hiding
    // an arrow does not move it.
    float x, y;
};

struct ArrowCase {
    const char* name;
    int row, column;
    // Neighbours to fill: (row, column, derrick?) triples, -1 ends.
    int fill[4][3];
    // One entry per direction, in the index order of Skills().MoveArrow.
    ArrowExpectation arrows[4];  // up, down, left, right
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class ArrowTest : public SkillTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, ShowOnlyTowardsFreeCellsInsideTheGrid) {
    const ArrowCase& c = GetParam();
    Game().SkillTrenchMove = true;
    for (const auto& f : c.fill) {
        // A row starting with -1 ends the list. The rows left out of a case are filled with zeros,
        // so without this stop they would be read as soldiers for cell (0, 0). The Surrounded case
        // uses all four rows and ends with the array instead.
        if (f[0] < 0) break;
        if (f[2])
            panel::PutDerrick(f[0], f[1], 15);
        else
            panel::PutSoldier(f[0], f[1], 1);
    }
    panel::PutSoldier(c.row, c.column, 3);
    rec::ClearCalls();
    panel::Select(c.row, c.column);

    // Picks out the calls whose widget id, number 1, belongs to an arrow. Selecting a soldier also
    // changes the visibility of other widgets, such as the sell button, which would disturb the
    // comparison.
    std::vector<rec::Call> arrowCalls;
    for (const auto& call : rec::Calls())
        if (call.name == "gui_SetVisible" || call.name == "gui_SetPosition")
            for (kvx_widget* arrow : Skills().MoveArrow)
                if (call.num[1] == rec::WidgetId(arrow)) arrowCalls.push_back(call);

    // Describes the exact sequence wanted: direction by direction, a free side is shown and then
    // positioned, while a blocked side gets a single hiding call and no position.
    std::vector<rec::Call> expected;
    for (int d = 0; d < 4; ++d) {
        const ArrowExpectation& e = c.arrows[d];
        kvx_widget* arrow = Skills().MoveArrow[d];
        double id = rec::WidgetId(arrow);
        SCOPED_TRACE(d);
        EXPECT_EQ(rec::Widget(arrow).visible, e.visible);
        if (e.visible) {
            EXPECT_EQ(rec::Widget(arrow).x, e.x);
            EXPECT_EQ(rec::Widget(arrow).y, e.y);
            expected.push_back({"gui_SetVisible", {0, id, 1}, ""});
            expected.push_back({"gui_SetPosition", {0, id, e.x, e.y, 16, 16}, ""});
        } else {
            expected.push_back({"gui_SetVisible", {0, id, 0}, ""});
        }
    }
    // Both lists are compared as text, so a mismatch prints the two complete sequences.
    EXPECT_EQ(rec::Dump(arrowCalls), rec::Dump(expected));
}

constexpr ArrowExpectation Hidden = {false, 0, 0};

// For row r and column c, up and down sit at x = 52 + 60c with y = 574 + 60r and 628 + 60r. Left
// and right sit at y = 600 + 60r with x = 24 + 60c and 80 + 60c. For (1, 5) that puts the up arrow
// at (352, 634) and the right one at (380, 660).
INSTANTIATE_TEST_SUITE_P(
    Places, ArrowTest,
    ::testing::Values(
        ArrowCase{"TopLeftCorner", 0, 0, {{-1}}, {Hidden, {true, 52, 628}, Hidden, {true, 80, 600}}},
        ArrowCase{"BottomRightCorner", 2, 11, {{-1}}, {{true, 712, 694}, Hidden, {true, 684, 720}, Hidden}},
        ArrowCase{"MiddleAllFree", 1, 5, {{-1}},
                  {{true, 352, 634}, {true, 352, 688}, {true, 324, 660}, {true, 380, 660}}},
        ArrowCase{"BesideADerrickAndASoldier", 1, 5, {{0, 5, 1}, {1, 6, 0}, {-1}},
                  {Hidden, {true, 352, 688}, {true, 324, 660}, Hidden}},
        ArrowCase{"Surrounded", 1, 1, {{0, 1, 0}, {2, 1, 1}, {1, 0, 1}, {1, 2, 0}},
                  {Hidden, Hidden, Hidden, Hidden}}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes straight from one soldier to another, so the left arrow is still showing when the second
// selection is made. It must be hidden actively, and the right arrow must move from x 200 to 560.
TEST_F(SkillTest, SecondSoldierWithATakenNeighbourHidesThatArrow) {
    Game().SkillTrenchMove = true;
    kvx_widget* left = Skills().MoveArrow[MoveLeft];
    panel::PutSoldier(1, 2, 1);
    panel::PutSoldier(1, 8, 1);
    panel::PutDerrick(1, 7, 5);
    panel::Select(1, 2);
    ASSERT_TRUE(rec::Widget(left).visible);
    panel::Select(1, 8);
    EXPECT_FALSE(rec::Widget(left).visible);
    EXPECT_TRUE(rec::Widget(Skills().MoveArrow[MoveRight]).visible);
    EXPECT_EQ(rec::Widget(Skills().MoveArrow[MoveRight]).x, 80 + 60 * 8);
}

struct HideCase {
    const char* name;
    // Whether the skill is still set when the second selection is made. The first selection always
    // has it.
    bool skill;
    int kind;  // what is selected second: 0 nothing, 1 empty cell, 2 soldier, 3 derrick
};

void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }

class ArrowHideTest : public SkillTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(ArrowHideTest, NoArrowsUnlessASoldierIsSelectedWithTheSkill) {
    const HideCase& c = GetParam();
    auto& g = Game();
    g.SkillTrenchMove = true;
    panel::PutSoldier(1, 4, 1);
    panel::Select(1, 4);  // all four arrows showing
    for (kvx_widget* arrow : Skills().MoveArrow) ASSERT_TRUE(rec::Widget(arrow).visible);
    // Changing the flag does not touch the widgets, so the arrows of the first soldier are still
    // on screen here. The selection that follows has to take them away.
    g.SkillTrenchMove = c.skill;

    if (c.kind == 0) panel::Select(1, 4);  // the same cell again clears the selection
    if (c.kind == 1) panel::Select(0, 9);
    if (c.kind == 2) {
        panel::PutSoldier(2, 9, 5);
        panel::Select(2, 9);
    }
    if (c.kind == 3) {
        panel::PutDerrick(2, 9, 5);
        panel::Select(2, 9);
    }
    for (kvx_widget* arrow : Skills().MoveArrow) EXPECT_FALSE(rec::Widget(arrow).visible);
}

INSTANTIATE_TEST_SUITE_P(Selections, ArrowHideTest,
                         ::testing::Values(HideCase{"SelectionCleared", true, 0},
                                           HideCase{"EmptyCell", true, 1},
                                           HideCase{"Derrick", true, 3},
                                           HideCase{"SoldierWithoutTheSkill", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Moving a soldier -----------------------------------------------------

struct MoveCase {
    const char* name;
    MoveDirection arrow;
    int toRow, toColumn;
    // Selects the grade, and with it the picture the target cell must receive: 1, 3, 5 and 9 go
    // with entries 23, 24, 25 and 43.
    float damage;
    int cellEntry;  // the soldier's picture for its grade
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveTest : public SkillTest, public ::testing::WithParamInterface<MoveCase> {};

// The soldier gets values that differ from those of a new one, such as life 6.5 instead of 10 and
// phase 77. A move that bought a fresh soldier in the target cell, instead of carrying this one
// over, would fail.
TEST_P(MoveTest, SoldierMovesWithItsLifePhaseAndExperience) {
    const MoveCase& c = GetParam();
    auto& g = Game();
    g.SkillTrenchMove = true;
    // Remembered before the move because each cell keeps its own widget. Copying the whole cell
    // record would bring the old cell's widget along and leave two cells sharing one.
    kvx_widget* targetWidget = Cell(c.toRow, c.toColumn).Widget;
    panel::PutSoldier(1, 4, c.damage, 2.37f, 6.5f, 0.4f, 77);
    panel::Select(1, 4);
    Click(Skills().MoveArrow[c.arrow]);

    const TrenchCell& to = Cell(c.toRow, c.toColumn);
    EXPECT_EQ(to.Widget, targetWidget);
    EXPECT_EQ(to.Damage, c.damage);
    EXPECT_EQ(to.Life, 6.5f);
    EXPECT_EQ(to.Experience, 0.4f);
    EXPECT_EQ(to.FirePhase, 77);
    EXPECT_EQ(to.SpeedOrIncome, 2.37f);
    EXPECT_EQ(rec::Widget(to.Widget).texture, EntryTexture(c.cellEntry));
    EXPECT_EQ(rec::Widget(to.Widget).alpha, 255);

    const TrenchCell& from = Cell(1, 4);
    EXPECT_EQ(from.SpeedOrIncome, 0);
    EXPECT_EQ(from.Life, 0);
    EXPECT_EQ(from.FirePhase, -1);
    EXPECT_EQ(rec::Widget(from.Widget).texture, EntryTexture(19));
    EXPECT_EQ(rec::Widget(from.Widget).alpha, 180);

    // A move costs 5.
    EXPECT_EQ(g.Money, 995);
    EXPECT_EQ(g.SelectionKind, SelectNone);
    EXPECT_EQ(g.SelectedRow, -1);
    EXPECT_FALSE(rec::Widget(Shop().SellButton).visible);
    for (kvx_widget* arrow : Skills().MoveArrow) EXPECT_FALSE(rec::Widget(arrow).visible);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, MoveTest,
    ::testing::Values(MoveCase{"UpGrade1", MoveUp, 0, 4, 1, 23},
                      MoveCase{"DownGrade2", MoveDown, 2, 4, 3, 24},
                      MoveCase{"LeftGrade3", MoveLeft, 1, 3, 5, 25},
                      MoveCase{"RightGrade4", MoveRight, 1, 5, 9, 43}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit is strict: 5 is refused, while 6 is enough and leaves 1. The refused click keeps both
// selection and arrows, so the second click works without selecting the soldier again.
TEST_F(SkillTest, MoveNeedsMoreThanFiveMoney) {
    auto& g = Game();
    g.SkillTrenchMove = true;
    panel::PutSoldier(0, 0, 1);
    panel::SetMoney(5);
    panel::Select(0, 0);
    rec::ClearCalls();
    Click(Skills().MoveArrow[MoveRight]);
    // Nothing happens; the arrows stay as they are.
    EXPECT_EQ(Cell(0, 0).Damage, 1);
    EXPECT_EQ(Cell(0, 1).SpeedOrIncome, 0);
    EXPECT_EQ(g.Money, 5);
    EXPECT_EQ(g.SelectionKind, SelectSoldier);
    EXPECT_TRUE(rec::Widget(Skills().MoveArrow[MoveRight]).visible);
    // Stronger than checking the arrow's state: it excludes hiding the arrows and showing them
    // again.
    EXPECT_TRUE(rec::CallsNamed("gui_SetVisible").empty());

    ChangeMoney(1);
    Click(Skills().MoveArrow[MoveRight]);
    EXPECT_EQ(Cell(0, 1).Damage, 1);
    EXPECT_EQ(Cell(0, 0).SpeedOrIncome, 0);
    EXPECT_EQ(g.Money, 1);
}

TEST_F(SkillTest, ArrowOfASoldierTanksHaveWornAwayMovesNothing) {
    auto& g = Game();
    g.SkillTrenchMove = true;
    panel::PutSoldier(1, 7, 9, 2.5f, 10, 0.7f, 12);
    panel::Select(1, 7);
    ASSERT_TRUE(rec::Widget(Skills().MoveArrow[MoveUp]).visible);
    // Empties the cell without updating the arrows, so the up arrow is still there to be clicked
    // although no soldier is left to move.
    ClearCell(1, 7);  // as a tank does, leaving the selection
    rec::ClearCalls();

    Click(Skills().MoveArrow[MoveUp]);

    const TrenchCell& target = Cell(0, 7);
    EXPECT_EQ(target.SpeedOrIncome, 0);
    EXPECT_EQ(target.Life, 0);
    EXPECT_EQ(rec::Widget(target.Widget).texture, EntryTexture(19));
    EXPECT_EQ(rec::Widget(target.Widget).alpha, 180);
    EXPECT_EQ(g.Money, 1000);
    // No refresh means the money was not changed, not even by an amount paid and returned. With no
    // alpha call either, neither cell was repainted.
    EXPECT_TRUE(rec::CallsNamed("gui_SetEnable").empty());
    EXPECT_TRUE(rec::CallsNamed("gui_SetAlpha").empty());
    // Here the refused click does take the arrows away, unlike a click refused for lack of money,
    // which leaves them showing.
    for (kvx_widget* arrow : Skills().MoveArrow) EXPECT_FALSE(rec::Widget(arrow).visible);
}

TEST_F(SkillTest, ArrowsSetNoTopic) {
    auto& g = Game();
    g.SkillTrenchMove = true;
    panel::PutSoldier(1, 1, 1);
    panel::Select(1, 1);
    PointAt(Skills().MoveArrow[MoveDown]);
    // The topic is still at its starting value of 0, so the arrows have no description. The empty
    // target cell below confirms that pointing moves nobody.
    EXPECT_EQ(g.InfoTopic, 0);
    EXPECT_EQ(Cell(2, 1).SpeedOrIncome, 0);
}

}  // namespace
