// money.cpp: the one way to change Money, and the listener told of every change.
#include "core/money.h"

#include "core/game_state.h"

namespace {
void (*MoneyListener)() = nullptr;
}  // namespace

void ChangeMoney(int32_t amount) {
    auto& g = Game();
    g.Money = g.Money + amount;
    if (MoneyListener) MoneyListener();
}

void SetMoneyListener(void (*listener)()) { MoneyListener = listener; }
