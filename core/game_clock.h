// game_clock.h: the game's clock: how often the timers run, how long a firing
// cycle lasts, how many cycles make a round and which round wins.
#pragma once

#include <cstdint>

constexpr uint32_t LogicInterval = 20;     // ms
constexpr uint32_t AnimationInterval = 64; // ms
constexpr int32_t CycleLength = 151;       // CycleTick runs 0..150
constexpr int32_t CyclesPerRound = 15;
constexpr int32_t VictoryRound = 30;

// 9000 - 100 x round milliseconds.
constexpr uint32_t WaveInterval(int32_t round) { return uint32_t(9000 - 100 * round); }
