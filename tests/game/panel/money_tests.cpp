// money_tests.cpp: a change of money and the enabled state of the fifteen
// buying buttons that follows it.
#include <gtest/gtest.h>

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/money.h"
#include "game_fixture.h"
#include "panel/skills.h"
#include "panel_setup.h"
#include "recording.h"

namespace {

// Checks that a change of money at once sets the enabled state of the fifteen buying buttons.
// ChangeMoney adds an amount, and each call then writes every button's state in one fixed order,
// even when nothing differs. The tests compare those writes with a pattern of ones and zeros in
// the same order. The result depends on the money and, for skills, on whether the skill is already
// bought.
class MoneyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadGame();
    }
};

struct MoneyCase {
    int32_t money;
    // Soldiers 1-4, derricks 1-4, cartridges 1-3, skills 3, 2, 1, 4.
    const char* enabled;
};

// The test's name shows the money, never the record's bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) { *os << "money_" << c.money; }

class MoneyBoundaryTest : public MoneyTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyBoundaryTest, WritesAllFifteenStatesInOrder) {
    const MoneyCase& c = GetParam();
    auto& g = Game();
    // ChangeMoney takes a difference and not a new value. From the starting 1000, the case of 101
    // passes -899.
    ChangeMoney(c.money - g.Money);
    EXPECT_EQ(g.Money, c.money);
    EXPECT_EQ(panel::EnabledPattern(), c.enabled);

    auto calls = rec::CallsNamed("gui_SetEnable");
    auto buttons = panel::BuyingButtons();
    // One change must write each button exactly once; the sizes are compared before the loop
    // indexes both lists.
    ASSERT_EQ(calls.size(), buttons.size()) << rec::Dump(calls);
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].num[0], 0);
        EXPECT_EQ(calls[i].num[1], rec::WidgetId(buttons[i]));
        EXPECT_EQ(calls[i].num[2], c.enabled[i] == '1' ? 1 : 0);
    }
}

// The values stand just below, at and above the prices. Soldiers and derricks need more than the
// price: soldier 1 is off at 100 and on at 101. Cartridges and skills come on at the exact amount:
// the first cartridges at 100, the skills at 200.
INSTANTIATE_TEST_SUITE_P(Boundaries, MoneyBoundaryTest,
                         ::testing::Values(MoneyCase{-5, "000000000000000"},
                                           MoneyCase{0, "000000000000000"},
                                           MoneyCase{99, "000000000000000"},
                                           MoneyCase{100, "000000001000000"},
                                           MoneyCase{101, "100000001000000"},
                                           MoneyCase{199, "100000001000000"},
                                           MoneyCase{200, "100000001101111"},
                                           MoneyCase{201, "100010001101111"},
                                           MoneyCase{299, "100010001101111"},
                                           MoneyCase{300, "100010001111111"},
                                           MoneyCase{301, "110010001111111"},
                                           MoneyCase{799, "111011101111111"},
                                           MoneyCase{800, "111011101111111"},
                                           MoneyCase{801, "111011111111111"},
                                           MoneyCase{899, "111011111111111"},
                                           MoneyCase{900, "111011111111111"},
                                           MoneyCase{901, "111111111111111"}));

TEST_F(MoneyTest, AddsWithoutClamping) {
    auto& g = Game();
    // From 1000 this gives -500: money may go below zero and is not held there.
    ChangeMoney(-1500);
    EXPECT_EQ(g.Money, -500);
    ChangeMoney(0);
    EXPECT_EQ(g.Money, -500);
    // Every call writes all fifteen, also when nothing changes.
    EXPECT_EQ(rec::CallsNamed("gui_SetEnable").size(), 30u);
}

TEST_F(MoneyTest, IncomeLiftingMoneyOverAPriceEnablesItsButtonAtOnce) {
    // At exactly 100 the first soldier is still disabled, so an income of 5 is enough to cross the
    // border.
    panel::SetMoney(100);
    EXPECT_FALSE(rec::Widget(Shop().SoldierButton[0]).enabled);
    ChangeMoney(5);
    EXPECT_TRUE(rec::Widget(Shop().SoldierButton[0]).enabled);
}

TEST_F(MoneyTest, BoughtSkillsStayDisabledWhateverTheMoney) {
    auto& g = Game();
    // The flags alone change no button; the next money change reads them. In the pattern, the
    // zeros at the thirteenth and fifteenth place are cover fire and veterans.
    g.SkillCoverFire = true;
    g.SkillVeterans = true;
    ChangeMoney(100000);
    EXPECT_EQ(panel::EnabledPattern(), "111111111111010");
}

TEST_F(MoneyTest, CrystalItemIsNotAmongTheButtons) {
    ChangeMoney(100000);
    // The crystal button stays disabled however much money there is, and no enabling call may name
    // it.
    EXPECT_FALSE(rec::Widget(Shop().CrystalButton).enabled);
    for (const auto& call : rec::CallsNamed("gui_SetEnable"))
        EXPECT_NE(call.num[1], rec::WidgetId(Shop().CrystalButton));
}

}  // namespace
