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
    while (kvx::IsDue(s, now, interval)) {
        const uint64_t due = kvx::NextDue(s, interval);
        if (dues != nullptr) dues->push_back(due);
        kvx::AdvanceSchedule(s, due, now, interval);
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
    kvx::StartSchedule(s, 0);
    std::vector<uint64_t> dues;
    int calls = 0;
    while (kvx::NextDue(s, 20) <= 60000) {
        const uint64_t now = kvx::NextDue(s, 20) + lateness(random);
        calls += RunDue(s, now, 20, &dues);
    }
    EXPECT_EQ(calls, 3000);
    // Every call was due a whole number of periods after the start.
    for (size_t i = 0; i < dues.size(); ++i) ASSERT_EQ(dues[i], 20 * (i + 1)) << "call " << i;
}

TEST(TimerSchedule, FirstCallIsOneIntervalAfterTheStart) {
    TimerSchedule s;
    kvx::StartSchedule(s, 1000);
    EXPECT_FALSE(kvx::IsDue(s, 1063, 64));
    EXPECT_TRUE(kvx::IsDue(s, 1064, 64));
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
        kvx::StartSchedule(s, 0);
        EXPECT_EQ(RunDue(s, c.now, 20), c.calls) << "stall until " << c.now;
        EXPECT_EQ(kvx::NextDue(s, 20), c.nextDue) << "stall until " << c.now;
    }
}

// Once restarted, the timer runs on its new schedule without further bursts.
TEST(TimerSchedule, RunsEvenlyAgainAfterAStall) {
    TimerSchedule s;
    kvx::StartSchedule(s, 0);
    ASSERT_EQ(RunDue(s, 5000, 20), 3);
    for (uint64_t now = 5001; now <= 6000; ++now) {
        EXPECT_LE(RunDue(s, now, 20), 1) << now;
    }
    EXPECT_EQ(kvx::NextDue(s, 20), 6020u);
}

// The interval as it stands when a call comes due sets that call's due time:
// one interval after the previous due time. The wave timer runs at 8900 ms
// and the logic tick rewrites it at a new round, between two wave calls.
TEST(TimerSchedule, RewrittenIntervalMovesTheNextCall) {
    struct Case {
        const char* what;
        uint64_t rewrittenTo;            // at 12000, after the first call at 8900
        std::vector<uint64_t> dues;      // of the calls made by 40000
    };
    const Case cases[] = {
        {"kept", 8900, {8900, 17800, 26700, 35600}},
        {"shortened", 8800, {8900, 17700, 26500, 35300}},
        {"lengthened", 9000, {8900, 17900, 26900, 35900}},
        // Shorter than the time gone since the last call: due at once, as a
        // late call, then on the new period from that due time.
        {"shorter than the time gone", 1000, {8900, 9900, 10900, 11900, 12900}},
    };
    for (const Case& c : cases) {
        TimerSchedule s;
        kvx::StartSchedule(s, 0);
        std::vector<uint64_t> dues;
        // The loop looks at the clock every 100 ms.
        uint64_t now = 0;
        for (; now <= 12000; now += 100) RunDue(s, now, 8900, &dues);
        for (; now <= 40000 && dues.size() < c.dues.size(); now += 100) {
            RunDue(s, now, c.rewrittenTo, &dues);
        }
        EXPECT_EQ(dues, c.dues) << c.what;
    }
}

// A rewrite before the first call moves the first call too; a call that
// rewrites its own interval sets the period that follows at once.
TEST(TimerSchedule, RewriteBeforeTheFirstCallAndInsideACall) {
    TimerSchedule s;
    kvx::StartSchedule(s, 0);
    EXPECT_EQ(RunDue(s, 8799, 8800), 0);
    std::vector<uint64_t> dues;
    EXPECT_EQ(RunDue(s, 8800, 8800, &dues), 1);
    // The call made at 17600 rewrote its interval to 8700 before returning.
    ASSERT_TRUE(kvx::IsDue(s, 17600, 8800));
    kvx::AdvanceSchedule(s, kvx::NextDue(s, 8800), 17600, 8700);
    EXPECT_EQ(kvx::NextDue(s, 8700), 17600u + 8700u);
    EXPECT_EQ(dues, (std::vector<uint64_t>{8800}));
}

TEST(TimerSchedule, ZeroIntervalCountsAsOne) {
    TimerSchedule s;
    kvx::StartSchedule(s, 0);
    EXPECT_EQ(RunDue(s, 1, 0), 1);
    EXPECT_EQ(kvx::NextDue(s, 0), 2u);
}

}  // namespace
