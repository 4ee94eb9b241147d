// game_reset.h: putting the whole game back to its start, for tests.
#pragma once

// Puts every game variable and every battlefield and panel record back to its
// start value and connects the layers as start-up does (tests only: a real run
// is one game and never resets).
void ResetAllGameState();
