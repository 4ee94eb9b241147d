// money.h: the one way to change Money. The command panel follows every change
// (its buying buttons) through the listener the shell connects at start-up, so
// that the battlefield can pay and be paid without knowing the panel.
#pragma once

#include <cstdint>

// Adds amount to Money (no clamping), then calls the money listener: in the
// game, the panel writing the enabled state of all fifteen buying buttons.
void ChangeMoney(int32_t amount);

// The procedure ChangeMoney calls after every change; null calls nothing.
void SetMoneyListener(void (*listener)());
