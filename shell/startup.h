// startup.h: the program's spine: start-up, the load procedure and the three timers.
#pragma once

#include <cstdint>

constexpr uint32_t LogicInterval = 20;     // ms
constexpr uint32_t AnimationInterval = 64; // ms
constexpr int32_t CycleLength = 151;       // CycleTick runs 0..150
constexpr int32_t CyclesPerRound = 15;
constexpr int32_t VictoryRound = 30;

// 9000 - 100 x round milliseconds.
uint32_t WaveInterval(int32_t round);

// Binds the engine at enginePath, creates the timers, registers the load and
// draw procedures, sets up the window and runs the engine's loop. Returns the
// program's exit status: 0 after a normal end, 1 when the engine did not load.
int RunGame(const char* enginePath);

void LoadResources();
void LogicTick();
void WaveTick();
void AnimationTick();
