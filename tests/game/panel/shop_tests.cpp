// shop_tests.cpp: the shop's widgets, buying soldiers, derricks and cartridges,
// and the descriptions chosen by pointing at the buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "battlefield/trench_grid.h"
#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/money.h"
#include "core/random.h"
#include "game_fixture.h"
#include "panel/selection_panel.h"
#include "panel/shop.h"
#include "panel_setup.h"
#include "recording.h"

namespace {

using panel::Cell;

// ---- Creation --------------------------------------------------------------

struct CreatedItem {
    const char* name;
    // A function rather than a stored pointer: the list is built once and kept, while the widgets
    // belong to the shop and have to be looked up after CreateShop has made them.
    kvx_widget* (*widget)();
    // Position of the picture in the pack. EntryTexture turns it into the texture id that the load
    // call and the widget must both carry.
    int entry;
    // Frames are 48 wide throughout, so only the height varies: 25 for the sell button and 64 for
    // the other items.
    int frameHeight;
    float x, y, w, h;
    bool enabled;
    // The handler the widget must carry. It is null for the crystal, which is also the one item
    // created disabled.
    kvx_event_proc proc;
};

// The order of the list is part of the expectation: textures are loaded and widgets added in
// exactly this sequence, and the creation test finds its calls by index. Inserting an item
// elsewhere than CreateShop does would shift every later comparison.
const std::vector<CreatedItem>& CreatedItems() {
    static const std::vector<CreatedItem> items = {
        {"soldier 1", [] { return Shop().SoldierButton[0]; }, 5, 64, 800, 30, 48, 64, true, SoldierButtonEvent},
        {"soldier 2", [] { return Shop().SoldierButton[1]; }, 6, 64, 855, 30, 48, 64, true, SoldierButtonEvent},
        {"soldier 3", [] { return Shop().SoldierButton[2]; }, 7, 64, 910, 30, 48, 64, true, SoldierButtonEvent},
        {"soldier 4", [] { return Shop().SoldierButton[3]; }, 29, 64, 965, 30, 48, 64, true, SoldierButtonEvent},
        {"derrick 1", [] { return Shop().DerrickButton[0]; }, 2, 64, 800, 130, 48, 64, true, DerrickButtonEvent},
        {"derrick 2", [] { return Shop().DerrickButton[1]; }, 3, 64, 855, 130, 48, 64, true, DerrickButtonEvent},
        {"derrick 3", [] { return Shop().DerrickButton[2]; }, 4, 64, 910, 130, 48, 64, true, DerrickButtonEvent},
        {"derrick 4", [] { return Shop().DerrickButton[3]; }, 28, 64, 965, 130, 48, 64, true, DerrickButtonEvent},
        {"cartridges 1", [] { return Shop().CartridgeButton[0]; }, 14, 64, 800, 230, 48, 64, true, CartridgeButtonEvent},
        {"cartridges 2", [] { return Shop().CartridgeButton[1]; }, 15, 64, 855, 230, 48, 64, true, CartridgeButtonEvent},
        {"cartridges 3", [] { return Shop().CartridgeButton[2]; }, 16, 64, 910, 230, 48, 64, true, CartridgeButtonEvent},
        {"crystal", [] { return Shop().CrystalButton; }, 38, 64, 965, 230, 48, 64, false, nullptr},
        {"sell", [] { return Shop().SellButton; }, 17, 25, 856, 464, 48, 25, true, SellButtonEvent},
    };
    return items;
}

using ShopCreationTest = GameTest;

// With 13 items the filtered record holds 39 calls. Indexes 0 to 25 alternate between a load and
// its frame size, and 26 to 38 are the widgets. The sell button, item 12, is therefore found at
// 24, 25 and 38.
TEST_F(ShopCreationTest, CreateShopLoadsThirteenTexturesThenMakesTheWidgetsHidden) {
    CreateShop();
    const auto& items = CreatedItems();

    // Each texture gets its frame size right after it is loaded.
    std::vector<rec::Call> textureCalls;
    // Other engine calls made during creation are filtered out, because one of them in between
    // would shift the indexes used below.
    for (const auto& call : rec::Calls())
        if (call.name == "tex_LoadFromMemory" || call.name == "tex_SetFrameSize" ||
            call.name == "gui_AddImage")
            textureCalls.push_back(call);
    ASSERT_EQ(textureCalls.size(), 3 * items.size()) << rec::Dump(textureCalls);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        int texture = EntryTexture(items[i].entry);
        // Rules out 0 before the id is compared, so that a missing texture cannot pass by being 0
        // on both sides.
        ASSERT_NE(texture, 0);
        const auto& load = textureCalls[2 * i];
        const auto& frames = textureCalls[2 * i + 1];
        EXPECT_EQ(load.name, "tex_LoadFromMemory");
        // The recorder puts the id a creating call returned at the end of its numbers. The same
        // holds for gui_AddImage, whose last number is the widget's id.
        EXPECT_EQ(load.num.back(), texture);
        EXPECT_EQ(frames.name, "tex_SetFrameSize");
        EXPECT_EQ(frames.num, (std::vector<double>{double(texture), 48, double(items[i].frameHeight)}));
    }
    // Then the widgets, in the same order.
    for (size_t i = 0; i < items.size(); ++i) {
        const CreatedItem& item = items[i];
        SCOPED_TRACE(item.name);
        const auto& add = textureCalls[2 * items.size() + i];
        ASSERT_EQ(add.name, "gui_AddImage");
        kvx_widget* widget = item.widget();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(add.num, (std::vector<double>{double(EntryTexture(item.entry)), item.x, item.y,
                                                item.w, item.h, 200, 0, item.enabled ? 1.0 : 0.0,
                                                double(rec::WidgetId(widget))}));
        // Handler and visibility are not among the numbers of gui_AddImage, so they are read from
        // the widget's recorded state once creation has finished.
        EXPECT_EQ(rec::Widget(widget).proc, item.proc);
        EXPECT_FALSE(rec::Widget(widget).visible);
    }
}

// ---- Buying into the selected cell ------------------------------------------

class ShopTest : public PlayingGameTest {
};

// One purchase with the game's starting money of 1000. Fields that do not apply to the kind of
// unit are 0, and damage 0 is also what a derrick's cell must really hold.
struct PurchaseCase {
    const char* name;
    bool soldier;
    int grade;        // 0..3
    int cellEntry;    // pack entry of the cell picture it leaves
    float damage;
    float income;     // derricks
    // The grade's lowest speed. The purchase adds k * 0.1 for a random k from 0 to 9, so 1.66 can
    // become anything from 1.66 to 2.56.
    double baseSpeed; // soldiers
    // What remains of 1000 after the price: a grade 2 soldier costs 300 and leaves 700.
    int32_t moneyLeft;
};

void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

class PurchaseTest : public ShopTest, public ::testing::WithParamInterface<PurchaseCase> {};

kvx_widget* ButtonOf(const PurchaseCase& c) {
    return c.soldier ? Shop().SoldierButton[c.grade] : Shop().DerrickButton[c.grade];
}

// Peeks at the first two draws of a fixed seed, sets the same seed again and then buys. The draw
// that comes up afterwards tells how many the purchase used: the second value after a soldier,
// still the first after a derrick.
TEST_P(PurchaseTest, FillsTheSelectedEmptyCell) {
    const PurchaseCase& c = GetParam();
    auto& g = Game();
    panel::Select(1, 4);
    ASSERT_EQ(g.SelectionKind, SelectEmpty);

    // The speed's random part comes from the shared generator, drawn once.
    RandomSeedFixed(99);
    int32_t k = RandomBelow(10);
    int32_t next = RandomBelow(10);
    // Needed because the two peeks above advanced the generator. Without it the purchase would
    // start at the third draw and the checks on what it consumed would compare the wrong values.
    RandomSeedFixed(99);
    rec::ClearCalls();
    Click(ButtonOf(c));

    const TrenchCell& cell = Cell(1, 4);
    EXPECT_EQ(cell.Damage, c.damage);
    EXPECT_EQ(cell.Life, 10);
    EXPECT_EQ(cell.Experience, 0);
    if (c.soldier) {
        // The bounds are cast to float because the cell stores a float. Comparing it with the
        // double could fail at the edges through rounding alone.
        EXPECT_GE(cell.SpeedOrIncome, static_cast<float>(c.baseSpeed));
        EXPECT_LE(cell.SpeedOrIncome, static_cast<float>(c.baseSpeed + 0.9));
        EXPECT_EQ(RandomBelow(10), next) << "one draw per soldier";
    } else {
        EXPECT_EQ(cell.SpeedOrIncome, c.income);
        EXPECT_EQ(RandomBelow(10), k) << "derricks draw nothing";
    }
    auto widget = rec::Widget(cell.Widget);
    EXPECT_EQ(widget.texture, EntryTexture(c.cellEntry));
    EXPECT_EQ(widget.alpha, 255);
    EXPECT_EQ(g.Money, c.moneyLeft);
    EXPECT_EQ(g.SelectionKind, SelectNone);
    EXPECT_EQ(g.SelectedRow, -1);
    EXPECT_EQ(g.SelectedColumn, -1);
    EXPECT_FALSE(rec::Widget(Shop().SellButton).visible);

    // The cell's picture first, then its alpha, then the money refresh, then
    // the selection is cleared.
    std::vector<std::string> order;
    // rfind with position 0 matches only names that begin with gui_Set, so the gui_Calc calls that
    // come with a click are left out of the order.
    for (const auto& call : rec::Calls())
        if (call.name.rfind("gui_Set", 0) == 0) order.push_back(call.name);
    // Two calls paint the cell, 15 refresh the buttons and one belongs to clearing the selection.
    // The size is asserted because the lines below index up to 17.
    ASSERT_EQ(order.size(), 2u + 15u + 1u);
    EXPECT_EQ(order[0], "gui_SetTexture");
    EXPECT_EQ(order[1], "gui_SetAlpha");
    for (int i = 2; i < 17; ++i) EXPECT_EQ(order[i], "gui_SetEnable");
    EXPECT_EQ(order[17], "gui_SetVisible");
}

INSTANTIATE_TEST_SUITE_P(
    EachGrade, PurchaseTest,
    ::testing::Values(PurchaseCase{"Soldier1", true, 0, 23, 1, 0, 1.66, 900},
                      PurchaseCase{"Soldier2", true, 1, 24, 3, 0, 1.77, 700},
                      PurchaseCase{"Soldier3", true, 2, 25, 5, 0, 1.88, 500},
                      PurchaseCase{"Soldier4", true, 3, 43, 9, 0, 1.99, 100},
                      PurchaseCase{"Derrick1", false, 0, 11, 0, 5, 0, 800},
                      PurchaseCase{"Derrick2", false, 1, 12, 0, 10, 0, 600},
                      PurchaseCase{"Derrick3", false, 2, 13, 0, 15, 0, 400},
                      // A grade 4 derrick looks like a grade 3 one.
                      PurchaseCase{"Derrick4", false, 3, 13, 0, 20, 0, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// A seed whose first draw below 10 is k.
uint64_t SeedDrawing(int32_t k) {
    // The search has no upper limit, so k must lie in 0..9; any other value would loop forever.
    for (uint64_t seed = 1;; ++seed) {
        // The successful try leaves the generator one draw past the seed. Callers therefore have
        // to seed again with the returned value before the draw they want to control.
        RandomSeedFixed(seed);
        if (RandomBelow(10) == k) return seed;
    }
}

TEST_F(ShopTest, SpeedIsSummedAtFullPrecisionThenStoredAsFloat) {
    // The draws where a sum in 32-bit floats would come out one step apart.
    struct Case {
        int grade;
        int32_t k;
        double base;
    };
    // For grade 0 and draw 5 the sum is 0.5 + 1.66 = 2.16, and for grade 3 and draw 6 it is 0.6 +
    // 1.99 = 2.59.
    for (const Case& c : {Case{0, 5, 1.66}, Case{3, 6, 1.99}}) {
        SCOPED_TRACE(c.grade);
        const float full = static_cast<float>(c.k * 0.1 + c.base);
        // Guards the choice of cases. If both ways of summing gave the same float, the test would
        // pass without telling them apart.
        ASSERT_NE(full, static_cast<float>(c.k) * 0.1f + static_cast<float>(c.base));
        panel::SetMoney(1000);
        panel::Select(2, c.grade);
        RandomSeedFixed(SeedDrawing(c.k));
        Click(Shop().SoldierButton[c.grade]);
        // Exact equality is intended: EXPECT_FLOAT_EQ tolerates a difference of a few float steps
        // and would accept the very result this test has to reject.
        EXPECT_EQ(Cell(2, c.grade).SpeedOrIncome, full);
    }
}

// The ten draws give ten speeds for each grade: a larger draw a faster
// soldier, a tenth of a unit apart, from the grade's base up to 0.9 above it.
TEST_F(ShopTest, TheTenDrawsGiveTenSpeedsATenthApart) {
    constexpr double Base[4] = {1.66, 1.77, 1.88, 1.99};
    for (int grade = 0; grade < 4; ++grade) {
        SCOPED_TRACE(grade);
        std::vector<float> speeds;
        for (int32_t k = 0; k < 10; ++k) {
            // Reset before each purchase, since a single grade 4 soldier costs 900 and the next
            // one would no longer be affordable.
            panel::SetMoney(1000);
            // The draw doubles as the column, which fits because the row has 12 columns and k
            // stops at 9.
            panel::Select(0, k);
            RandomSeedFixed(SeedDrawing(k));
            Click(Shop().SoldierButton[grade]);
            speeds.push_back(Cell(0, k).SpeedOrIncome);
            // Frees the cell for the next grade. A soldier can be bought only into an empty cell,
            // so a leftover would make the later purchases do nothing.
            ClearCell(0, k);
        }
        EXPECT_FLOAT_EQ(speeds.front(), static_cast<float>(Base[grade]));
        EXPECT_FLOAT_EQ(speeds.back(), static_cast<float>(Base[grade] + 0.9));
        // The difference is signed, so this also checks that speeds rise with the draw. The
        // tolerance absorbs the rounding of two stored floats, which is far smaller than the step
        // of 0.1.
        for (size_t i = 1; i < speeds.size(); ++i) EXPECT_NEAR(speeds[i] - speeds[i - 1], 0.1f, 1e-5f) << i;
    }
}

// No seed is set in this test, so only the range can be checked, not an exact speed. Grade and
// column both come from the round: round 17 buys grade index 1 into column 5.
TEST_F(ShopTest, EveryRandomDrawGivesASpeedInItsRange) {
    // k runs over 0..9: every soldier's speed stays inside its grade's range.
    constexpr double Base[4] = {1.66, 1.77, 1.88, 1.99};
    for (int round = 0; round < 40; ++round) {
        int grade = round % 4;
        panel::Select(0, round % 12);
        ChangeMoney(1000);  // keep every button affordable
        Click(Shop().SoldierButton[grade]);
        float speed = Cell(0, round % 12).SpeedOrIncome;
        EXPECT_GE(speed, static_cast<float>(Base[grade])) << round;
        EXPECT_LE(speed, static_cast<float>(Base[grade] + 0.9)) << round;
        EXPECT_LT(speed, 3.0f);
        ClearCell(0, round % 12);
    }
}

struct NoEmptyCellCase {
    const char* name;
    // The two fills are alternatives for cell (2, 2), and select decides whether that cell is then
    // chosen. With all three false the buttons are clicked with no selection at all.
    bool soldierInCell, derrickInCell, select;
};

void PrintTo(const NoEmptyCellCase& c, std::ostream* os) { *os << c.name; }

class NoEmptyCellTest : public ShopTest, public ::testing::WithParamInterface<NoEmptyCellCase> {};

// The money of 1000 covers even the 900 of the dearest soldier, so price cannot be what stops the
// purchases. The refusal has to come from the selection not being an empty cell.
TEST_P(NoEmptyCellTest, SoldierAndDerrickButtonsDoNothing) {
    const NoEmptyCellCase& c = GetParam();
    auto& g = Game();
    if (c.soldierInCell) panel::PutSoldier(2, 2, 3, 2.1f);
    if (c.derrickInCell) panel::PutDerrick(2, 2, 10);
    if (c.select) panel::Select(2, 2);
    // A copy on purpose. A reference would follow later changes to the cell, and the comparisons
    // below would then compare it with itself.
    const TrenchCell before = Cell(2, 2);
    const uint8_t kind = g.SelectionKind;
    rec::ClearCalls();

    for (int grade = 0; grade < 4; ++grade) {
        Click(Shop().SoldierButton[grade]);
        Click(Shop().DerrickButton[grade]);
    }

    EXPECT_EQ(g.Money, 1000);
    EXPECT_EQ(g.SelectionKind, kind);
    const TrenchCell& after = Cell(2, 2);
    EXPECT_EQ(after.Damage, before.Damage);
    EXPECT_EQ(after.SpeedOrIncome, before.SpeedOrIncome);
    EXPECT_EQ(after.Life, before.Life);
    // gui_Calc is the one call allowed here, so no texture, alpha, enable or visibility call may
    // result from any of the eight clicks.
    for (const auto& call : rec::Calls()) EXPECT_EQ(call.name, "gui_Calc");
}

INSTANTIATE_TEST_SUITE_P(Selections, NoEmptyCellTest,
                         ::testing::Values(NoEmptyCellCase{"NothingSelected", false, false, false},
                                           NoEmptyCellCase{"SoldierSelected", true, false, true},
                                           NoEmptyCellCase{"DerrickSelected", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CartridgeCase {
    int button;
    // The larger packs give slightly more for the money: 10 cartridges for 100, 21 for 200 and 32
    // for 300.
    int32_t added, price;
};

// The test's name shows the case, never the record's bytes.
void PrintTo(const CartridgeCase& c, std::ostream* os) { *os << "button_" << c.button; }

class CartridgeTest : public ShopTest, public ::testing::WithParamInterface<CartridgeCase> {};

// Buys the same pack twice, first with nothing selected and then with an empty cell selected. Even
// the dearest pack stays affordable the second time, as 1000 - 300 leaves 700.
TEST_P(CartridgeTest, AddsCartridgesWithOrWithoutASelection) {
    const CartridgeCase& c = GetParam();
    auto& g = Game();
    Click(Shop().CartridgeButton[c.button]);
    EXPECT_EQ(g.Cartridges, 600 + c.added);
    EXPECT_EQ(g.Money, 1000 - c.price);
    EXPECT_EQ(g.SelectionKind, SelectNone);

    // With an empty cell selected the selection stays as it is.
    panel::Select(0, 7);
    Click(Shop().CartridgeButton[c.button]);
    EXPECT_EQ(g.Cartridges, 600 + 2 * c.added);
    EXPECT_EQ(g.Money, 1000 - 2 * c.price);
    EXPECT_EQ(g.SelectionKind, SelectEmpty);
    EXPECT_EQ(g.SelectedRow, 0);
    EXPECT_EQ(g.SelectedColumn, 7);
}

INSTANTIATE_TEST_SUITE_P(Packs, CartridgeTest,
                         ::testing::Values(CartridgeCase{0, 10, 100}, CartridgeCase{1, 21, 200},
                                           CartridgeCase{2, 32, 300}));

// Cartridges may be bought with exactly their price, unlike soldiers, which need more than theirs.
// The pattern has one digit per button, so fifteen zeros mean that none is left enabled.
TEST_F(ShopTest, LastCartridgesFor300LeaveNothingAndEveryButtonDisabled) {
    auto& g = Game();
    panel::SetMoney(300);
    Click(Shop().CartridgeButton[2]);
    EXPECT_EQ(g.Money, 0);
    EXPECT_EQ(panel::EnabledPattern(), "000000000000000");
    // A disabled button gets no click.
    Click(Shop().CartridgeButton[0]);
    EXPECT_EQ(g.Cartridges, 632);
    EXPECT_EQ(g.Money, 0);
}

TEST_F(ShopTest, SoldierNeedsMoreThanItsPrice) {
    auto& g = Game();
    panel::SetMoney(100);
    panel::Select(0, 0);
    Click(Shop().SoldierButton[0]);
    EXPECT_EQ(Cell(0, 0).SpeedOrIncome, 0);
    EXPECT_EQ(g.Money, 100);
    // Raises the money to 101 and refreshes the buttons. The refused click kept cell (0, 0)
    // selected, so the next one buys into it without a new selection and leaves 1.
    ChangeMoney(1);
    Click(Shop().SoldierButton[0]);
    EXPECT_EQ(Cell(0, 0).Damage, 1);
    EXPECT_EQ(g.Money, 1);
}

struct PhaseCase {
    int32_t cycleTick;
    // The tick before the purchase, so tick 40 gives 39. Tick 1 is the exception and gives 1, the
    // same as tick 2, not 0.
    int32_t firePhase;
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << "tick_" << c.cycleTick; }

class FirePhaseTest : public ShopTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(FirePhaseTest, NewOccupantActsOnceTheCycleComesRound) {
    const PhaseCase& c = GetParam();
    auto& g = Game();
    // Has to be set before the clicks, because the purchase derives the new occupant's phase from
    // the current tick.
    g.CycleTick = c.cycleTick;
    panel::Select(0, 1);
    Click(Shop().SoldierButton[0]);
    panel::Select(0, 2);
    Click(Shop().DerrickButton[0]);
    EXPECT_EQ(Cell(0, 1).FirePhase, c.firePhase);
    EXPECT_EQ(Cell(0, 2).FirePhase, c.firePhase);
}

// Tick 0 gives 150, the tick before 0 in the cycle, not the emptied mark -1.
INSTANTIATE_TEST_SUITE_P(Ticks, FirePhaseTest,
                         ::testing::Values(PhaseCase{0, 150}, PhaseCase{1, 1}, PhaseCase{2, 1},
                                           PhaseCase{40, 39}, PhaseCase{150, 149}));

// ---- Pointing at the buttons -----------------------------------------------

struct TopicCase {
    const char* name;
    // Parameters are created before the fixture has built a shop, so the case stores how to find
    // the button and the test calls it when the widget exists.
    kvx_widget* (*button)();
    int32_t topic;
};

void PrintTo(const TopicCase& c, std::ostream* os) { *os << c.name; }

class ShopTopicTest : public ShopTest, public ::testing::WithParamInterface<TopicCase> {};

// A soldier's cell is selected, where buying a unit would be refused anyway, yet the topic must
// still change. Money, cartridges and selection are checked to show that pointing does not count
// as a click.
TEST_P(ShopTopicTest, PointerOverSetsTheTopicWhateverIsSelected) {
    const TopicCase& c = GetParam();
    auto& g = Game();
    panel::PutSoldier(1, 1, 1);
    panel::Select(1, 1);
    PointAt(c.button());
    EXPECT_EQ(g.InfoTopic, c.topic);
    // Pointing buys nothing.
    EXPECT_EQ(g.Money, 1000);
    EXPECT_EQ(g.Cartridges, 600);
    EXPECT_EQ(g.SelectionKind, SelectSoldier);
}

// Topics run on without a gap through the buttons: 1 to 4 for soldiers, 5 to 8 for derricks and 9
// to 11 for cartridges.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ShopTopicTest,
    ::testing::Values(TopicCase{"Soldier1", [] { return Shop().SoldierButton[0]; }, 1},
                      TopicCase{"Soldier2", [] { return Shop().SoldierButton[1]; }, 2},
                      TopicCase{"Soldier3", [] { return Shop().SoldierButton[2]; }, 3},
                      TopicCase{"Soldier4", [] { return Shop().SoldierButton[3]; }, 4},
                      TopicCase{"Derrick1", [] { return Shop().DerrickButton[0]; }, 5},
                      TopicCase{"Derrick2", [] { return Shop().DerrickButton[1]; }, 6},
                      TopicCase{"Derrick3", [] { return Shop().DerrickButton[2]; }, 7},
                      TopicCase{"Derrick4", [] { return Shop().DerrickButton[3]; }, 8},
                      TopicCase{"Cartridges1", [] { return Shop().CartridgeButton[0]; }, 9},
                      TopicCase{"Cartridges2", [] { return Shop().CartridgeButton[1]; }, 10},
                      TopicCase{"Cartridges3", [] { return Shop().CartridgeButton[2]; }, 11}),
    [](const auto& info) { return std::string(info.param.name); });

// Topic 7 is set through another button first, so that an item which cleared the topic would be
// noticed. The large sum added between the clicks shows that the refresh does not enable the
// crystal, however much money there is.
TEST_F(ShopTest, CrystalItemShowsNothingAndStaysUnusable) {
    auto& g = Game();
    PointAt(Shop().DerrickButton[2]);
    ASSERT_EQ(g.InfoTopic, 7);
    PointAt(Shop().CrystalButton);
    Click(Shop().CrystalButton);
    ChangeMoney(100000);
    Click(Shop().CrystalButton);
    EXPECT_EQ(g.InfoTopic, 7);
    EXPECT_EQ(g.Money, 101000);
    EXPECT_EQ(g.Cartridges, 600);
    EXPECT_TRUE(rec::Widget(Shop().CrystalButton).visible);
    EXPECT_FALSE(rec::Widget(Shop().CrystalButton).enabled);
}

}  // namespace
