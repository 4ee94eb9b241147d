// startup.h: the program's spine: start-up, the load procedure and the three timers.
#pragma once

#include "core/game_clock.h"

// Binds the engine at enginePath, creates the timers, registers the load and
// draw procedures, sets up the window and runs the engine's loop. Returns the
// program's exit status: 0 after a normal end, 1 when the engine did not load.
int RunGame(const char* enginePath);

void LoadResources();
void LogicTick();
void WaveTick();
void AnimationTick();
