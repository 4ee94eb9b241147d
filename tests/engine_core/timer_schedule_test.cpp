// The fixed timer schedule as plain logic on a simulated millisecond clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "timer_schedule.h"

namespace {

using kvx::TimerSchedule;

// Makes every call due at now, as the loop does, and returns how many.
int RunDue(TimerSchedule& s, uint64_t now, uint64_t interval, std::vector<uint64_t>* dues = nullptr) {
    int calls = 0;
    while (kvx::IsDue(s, now)) {
        if (dues != nullptr) dues->push_back(s.due);
        kvx::AdvanceSchedule(s, now, interval);
        ++calls;
        EXPECT_LE(calls, 1000) << "the schedule never catches up";
        if (calls > 1000) break;
    }
    return calls;
}

// A loop that wakes up a little late for every call (sleep overshoot, frames
// in between) must still make one call per 20 ms: 3000 in a minute.
TEST(TimerSchedule, NoDriftOverAMinuteOfLateWakeUps) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> lateness(0, 12);  // ms after the due time
    TimerSchedule s;
    kvx::StartSchedule(s, 0, 20);
    std::vector<uint64_t> dues;
    int calls = 0;
    while (s.due <= 60000) {
        const uint64_t now = s.due + lateness(random);
        calls += RunDue(s, now, 20, &dues);
    }
    EXPECT_EQ(calls, 3000);
    // Every call was due a whole number of periods after the start.
    for (size_t i = 0; i < dues.size(); ++i) ASSERT_EQ(dues[i], 20 * (i + 1)) << "call " << i;
}

TEST(TimerSchedule, FirstCallIsOneIntervalAfterTheStart) {
    TimerSchedule s;
    kvx::StartSchedule(s, 1000, 64);
    EXPECT_FALSE(kvx::IsDue(s, 1063));
    EXPECT_TRUE(kvx::IsDue(s, 1064));
}

// After a stall the timer makes at most three late calls; when those do not
// catch up, the schedule restarts one interval after now.
TEST(TimerSchedule, BoundedCatchUpAfterAStall) {
    struct Case {
        uint64_t now;       // first look at the clock; the first call was due at 20
        int calls;          // calls made at that moment
        uint64_t nextDue;   // due time afterwards
    };
    const Case cases[] = {
        {20, 1, 40},     // on time
        {39, 1, 40},     // late by less than a period: not a late call
        {65, 3, 80},     // two periods missed: caught up, schedule kept
        {75, 3, 80},     // three due times, the last one on time
        {85, 3, 105},    // four due times: three calls, then afresh from now
        {200, 3, 220},
        {60000, 3, 60020},
    };
    for (const Case& c : cases) {
        TimerSchedule s;
        kvx::StartSchedule(s, 0, 20);
        EXPECT_EQ(RunDue(s, c.now, 20), c.calls) << "stall until " << c.now;
        EXPECT_EQ(s.due, c.nextDue) << "stall until " << c.now;
    }
}

// Once restarted, the timer runs on its new schedule without further bursts.
TEST(TimerSchedule, RunsEvenlyAgainAfterAStall) {
    TimerSchedule s;
    kvx::StartSchedule(s, 0, 20);
    ASSERT_EQ(RunDue(s, 5000, 20), 3);
    for (uint64_t now = 5001; now <= 6000; ++now) {
        EXPECT_LE(RunDue(s, now, 20), 1) << now;
    }
    EXPECT_EQ(s.due, 6020u);
}

// The interval in force when a call is made sets the period after it; the
// call already scheduled keeps its due time.
TEST(TimerSchedule, RewrittenIntervalAppliesFromTheFollowingPeriod) {
    TimerSchedule s;
    kvx::StartSchedule(s, 0, 8900);
    // Rewritten in the middle of the first period: the first call stays at 8900.
    uint64_t interval = 8800;
    EXPECT_EQ(RunDue(s, 8899, interval), 0);
    std::vector<uint64_t> dues;
    EXPECT_EQ(RunDue(s, 8900, interval, &dues), 1);
    EXPECT_EQ(s.due, 8900u + 8800u);
    // Rewritten by the call itself (the next interval passed is the new one).
    interval = 8700;
    EXPECT_EQ(RunDue(s, 17700, interval, &dues), 1);
    EXPECT_EQ(s.due, 17700u + 8700u);
    EXPECT_EQ(dues, (std::vector<uint64_t>{8900, 17700}));
}

TEST(TimerSchedule, ZeroIntervalCountsAsOne) {
    TimerSchedule s;
    kvx::StartSchedule(s, 0, 1);
    EXPECT_EQ(RunDue(s, 1, 0), 1);
    EXPECT_EQ(s.due, 2u);
}

}  // namespace
