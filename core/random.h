// random.h: the one random generator shared by the whole game.
#pragma once

#include <cstdint>

// Re-seeds from a nanosecond clock: two re-seeds a wave apart never share a seed.
void RandomSeedFromClock();
// Seeds with a fixed value. While a fixed seed is set (tests, whole games in
// virtual time), RandomSeedFromClock draws its new seed from the generator
// itself instead of the clock, so a run is reproducible.
void RandomSeedFixed(uint64_t seed);
// A whole number drawn uniformly from 0..n-1 (n >= 1).
int32_t RandomBelow(int32_t n);
