// random.cpp: the one random generator shared by the whole game.
// A 64-bit Mersenne Twister, whose sequence the C++ standard fixes, so a fixed
// seed gives the same game on every platform; the reduction to 0..n-1 is our
// own for the same reason.
#include "core/random.h"

#include <chrono>
#include <random>

namespace {

struct RandomState {
    std::mt19937_64 generator;
    bool seeded = false;      // false until the first seed of either kind
    bool fixed = false;       // a fixed seed is set: re-seeds come from the generator
    uint64_t reseeds = 0;     // told apart two re-seeds within one clock tick
};

RandomState& Random() {
    static RandomState s;
    return s;
}

// SplitMix64's finaliser: spreads the few changing bits of a clock reading
// over the whole seed.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

void RandomSeedFromClock() {
    auto& r = Random();
    uint64_t seed;
    if (r.fixed) {
        seed = r.generator();
    } else {
        using std::chrono::nanoseconds;
        auto since = std::chrono::steady_clock::now().time_since_epoch();
        auto count = uint64_t(std::chrono::duration_cast<nanoseconds>(since).count());
        seed = Mix(count ^ Mix(++r.reseeds));
    }
    r.generator.seed(seed);
    r.seeded = true;
}

void RandomSeedFixed(uint64_t seed) {
    auto& r = Random();
    r.generator.seed(seed);
    r.seeded = true;
    r.fixed = true;
}

int32_t RandomBelow(int32_t n) {
    auto& r = Random();
    if (!r.seeded) RandomSeedFromClock();
    if (n <= 1) return 0;
    // Draws below the largest multiple of n are spread evenly over 0..n-1; the
    // few above it are drawn again, so no value is favoured.
    const uint64_t range = uint64_t(n);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t draw;
    do {
        draw = r.generator();
    } while (draw >= limit);
    return int32_t(draw % range);
}
