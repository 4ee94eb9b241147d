// The shared random generator: range, spread and reproducible runs.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"

namespace {

// Checks the shared generator through runs of draws: Draws collects consecutive results of
// RandomBelow, and the tests look at their range, spread and repeatability. The generator keeps
// its state between calls, so each test fixes the seed first and its draws then depend on nothing
// that ran before it.
std::vector<int32_t> Draws(int count, int32_t below) {
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(RandomBelow(below));
    return draws;
}

TEST(Random, DrawsEveryValueOfTheRangeAndNothingOutside) {
    RandomSeedFixed(7);
    int seen[12] = {};
    for (int32_t draw : Draws(12000, 12)) {
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 12);
        seen[draw]++;
    }
    // 1000 expected per value; a fair generator stays well within 800..1200.
    for (int count : seen) {
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
}

TEST(Random, ARangeOfOneAlwaysGivesZero) {
    RandomSeedFixed(3);
    for (int32_t draw : Draws(50, 1)) EXPECT_EQ(draw, 0);
}

TEST(Random, AFixedSeedReplaysTheSameRunThroughClockReseeds) {
    auto run = [] {
        RandomSeedFixed(12345);
        std::vector<int32_t> draws;
        for (int spawn = 0; spawn < 20; ++spawn) {
            // After a fixed seed this call must leave the sequence alone; a real reseed here would
            // make the two runs differ.
            RandomSeedFromClock();
            for (int32_t draw : Draws(3, 12)) draws.push_back(draw);
        }
        return draws;
    };
    std::vector<int32_t> first = run();
    std::vector<int32_t> second = run();
    EXPECT_EQ(first, second);
    RandomSeedFixed(54321);
    EXPECT_NE(Draws(60, 12), first);
}

}  // namespace
