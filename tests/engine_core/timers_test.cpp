// Timer records and their dispatch, on a clock the test moves (microseconds).
#include <string>
#include <vector>

#include "core_support.h"

namespace {

constexpr uint64_t Ms = 1000;

using TimersTest = core::EngineTest;

std::string calls;          // one letter per call, in order
std::vector<uint64_t> times;  // the clock at each call of the recorded timer
uint64_t clockNow = 0;
kvx_timer* rewritten = nullptr;

void CallA() { calls += 'A'; }
void CallB() { calls += 'B'; }
void RecordTime() { times.push_back(clockNow); }

// Runs the dispatcher once per millisecond from `from` to `to`.
void RunClock(uint64_t from, uint64_t to) {
    for (clockNow = from; clockNow <= to; clockNow += Ms) kvx::RunTimers(clockNow);
}

TEST_F(TimersTest, RecordStartsActiveWithItsInterval) {
    kvx_timer* t = timer_Add(CallA, 20);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Active, 1);
    EXPECT_EQ(t->Interval, 20u);
    EXPECT_NE(timer_Add(CallA, 20), t);
}

int logicCalls = 0, animationCalls = 0;

// The game's three timers over a minute; the logic timer shortens the wave
// interval at 10 s, between two wave calls: the wave already waiting comes
// 8000 ms after the previous one, not at the old period.
TEST_F(TimersTest, GameTimersOverAMinute) {
    logicCalls = animationCalls = 0;
    times.clear();
    timer_Add([] {
        if (++logicCalls == 500) rewritten->Interval = 8000;
    }, 20);
    rewritten = timer_Add(RecordTime, 8900);
    timer_Add([] { ++animationCalls; }, 64);
    kvx::StartTimers(0);
    RunClock(0, 60000 * Ms);
    EXPECT_EQ(logicCalls, 3000);
    EXPECT_EQ(animationCalls, 60000 / 64);
    const std::vector<uint64_t> expected{8900 * Ms, 16900 * Ms, 24900 * Ms, 32900 * Ms,
                                         40900 * Ms, 48900 * Ms, 56900 * Ms};
    EXPECT_EQ(times, expected);
}

// After a stall the timers' late calls come in due-time order (the older timer
// first on a tie), each timer making at most three of them.
TEST_F(TimersTest, CatchUpAfterAStallInDueOrder) {
    calls.clear();
    timer_Add(CallA, 20);
    timer_Add(CallB, 30);
    kvx::StartTimers(0);
    kvx::RunTimers(100 * Ms);
    EXPECT_EQ(calls, "ABAABB");
    // A restarted from the stall (next at 120, 140), B kept its schedule (its
    // third call was on time: next at 120, 150).
    calls.clear();
    RunClock(101 * Ms, 150 * Ms);
    EXPECT_EQ(calls, "ABAB");
}

// The engine's pause holds every timer: after it each call keeps the time it
// had left, with no late calls for the paused time.
TEST_F(TimersTest, DelayedTimersKeepTheTimeTheyHadLeft) {
    times.clear();
    timer_Add(RecordTime, 100);
    kvx::StartTimers(0);
    RunClock(0, 130 * Ms);  // the first call at 100; the next due at 200
    kvx::DelayTimers(500 * Ms);
    RunClock(131 * Ms, 800 * Ms);
    EXPECT_EQ(times, (std::vector<uint64_t>{100 * Ms, 700 * Ms, 800 * Ms}));
}

// Loading takes its time: timers made before the loop starts count from the
// start of the loop, not from timer_Add.
TEST_F(TimersTest, TimersMadeBeforeTheLoopStartWithIt) {
    // (the clock read at timer_Add would be near 0 here)
    times.clear();
    timer_Add(RecordTime, 20);
    kvx::StartTimers(5000 * Ms);
    RunClock(5000 * Ms, 5060 * Ms);
    EXPECT_EQ(times, (std::vector<uint64_t>{5020 * Ms, 5040 * Ms, 5060 * Ms}));
}

// A timer its caller switched off is not called, and when switched on again it
// starts afresh instead of making up for the time it was off.
TEST_F(TimersTest, SwitchedOffTimerRestartsWithoutABurst) {
    times.clear();
    kvx_timer* t = timer_Add(RecordTime, 20);
    kvx::StartTimers(0);
    RunClock(0, 40 * Ms);
    t->Active = 0;
    RunClock(41 * Ms, 1000 * Ms);
    EXPECT_EQ(times, (std::vector<uint64_t>{20 * Ms, 40 * Ms}));
    t->Active = 1;
    RunClock(1001 * Ms, 1041 * Ms);
    EXPECT_EQ(times, (std::vector<uint64_t>{20 * Ms, 40 * Ms, 1021 * Ms, 1041 * Ms}));
}

TEST_F(TimersTest, NextDueIsTheEarliestActiveTimer) {
    EXPECT_EQ(kvx::NextTimerDue(), UINT64_MAX);
    kvx_timer* slow = timer_Add(CallA, 64);
    kvx_timer* fast = timer_Add(CallB, 20);
    kvx::StartTimers(0);
    EXPECT_EQ(kvx::NextTimerDue(), 20 * Ms);
    fast->Active = 0;
    kvx::RunTimers(1 * Ms);
    EXPECT_EQ(kvx::NextTimerDue(), 64 * Ms);
    slow->Active = 0;
    kvx::RunTimers(2 * Ms);
    EXPECT_EQ(kvx::NextTimerDue(), UINT64_MAX);
}

}  // namespace
