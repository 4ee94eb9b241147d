// money_listener_tests.cpp: ChangeMoney on its own: it writes Money first, then
// tells the one listener, and without a listener it only changes the money.
#include <vector>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/money.h"
#include "game_fixture.h"
#include "recording.h"

namespace {

std::vector<int32_t>& MoneySeen() {
    static std::vector<int32_t> seen;
    return seen;
}

class MoneyListenerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MoneySeen().clear();
    }
};

TEST_F(MoneyListenerTest, HearsEachChangeAfterMoneyIsWritten) {
    SetMoneyListener([] { MoneySeen().push_back(Game().Money); });
    ChangeMoney(-300);
    ChangeMoney(0);
    ChangeMoney(25);
    EXPECT_EQ(MoneySeen(), (std::vector<int32_t>{700, 700, 725}));
}

TEST_F(MoneyListenerTest, WithoutAListenerOnlyTheMoneyChanges) {
    SetMoneyListener(nullptr);
    ChangeMoney(-1200);
    EXPECT_EQ(Game().Money, -200);
    EXPECT_TRUE(rec::Calls().empty()) << rec::Dump(rec::Calls());
}

}  // namespace
