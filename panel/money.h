// money.h: the one way to change Money, and the buying buttons that follow it.
#pragma once

#include <cstdint>

// Adds amount to Money (no clamping), then writes the enabled state of all
// fifteen buying buttons.
void ChangeMoney(int32_t amount);
