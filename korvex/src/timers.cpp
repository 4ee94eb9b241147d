// timers.cpp: timer_Add and the dispatch of due timer calls for the loop.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine_internal.h"
#include "korvex.h"
#include "timer_schedule.h"

namespace kvx {
namespace {

// The public record comes first so that the caller's kvx_timer pointer is the
// start of the engine's own record.
struct TimerRecord {
    kvx_timer pub;
    kvx_proc proc = nullptr;
    TimerSchedule schedule;
    bool started = false;  // false until the loop runs, or while Active is 0
};

struct TimerState {
    std::vector<std::unique_ptr<TimerRecord>> timers;  // creation order
};

TimerState& State() {
    static TimerState state;
    return state;
}

uint64_t IntervalMicros(const TimerRecord& t) {
    return uint64_t{t.pub.Interval == 0 ? 1u : t.pub.Interval} * 1000;
}

uint64_t DueTime(const TimerRecord& t) { return NextDue(t.schedule, IntervalMicros(t)); }

// The active timer due earliest at or before now; ties go to the older one.
TimerRecord* EarliestDue(uint64_t now) {
    TimerRecord* best = nullptr;
    for (auto& t : State().timers) {
        if (!t->started || t->pub.Active == 0 || DueTime(*t) > now) continue;
        if (best == nullptr || DueTime(*t) < DueTime(*best)) best = t.get();
    }
    return best;
}

}  // namespace

uint64_t NowMicros() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t ticks = SDL_GetPerformanceCounter();
    return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

void StartTimers(uint64_t now) {
    for (auto& t : State().timers) {
        if (t->started || t->pub.Active == 0) continue;
        StartSchedule(t->schedule, now);
        t->started = true;
    }
}

void RunTimers(uint64_t now) {
    auto& g = State();
    // A timer switched off by its caller starts afresh when switched on again,
    // instead of making up for the time it was off.
    for (auto& t : g.timers) {
        if (t->pub.Active == 0) t->started = false;
    }
    StartTimers(now);
    // A timer that a call below adds starts on the next pass, one interval
    // from that pass's clock.
    while (!StopRequested()) {
        TimerRecord* t = EarliestDue(now);
        if (t == nullptr) break;
        const uint64_t due = DueTime(*t);
        if (t->proc != nullptr) t->proc();
        AdvanceSchedule(t->schedule, due, now, IntervalMicros(*t));
    }
}

uint64_t NextTimerDue() {
    uint64_t next = UINT64_MAX;
    for (auto& t : State().timers) {
        if (t->started && t->pub.Active != 0) next = std::min(next, DueTime(*t));
    }
    return next;
}

void DelayTimers(uint64_t by) {
    for (auto& t : State().timers) {
        if (t->started) t->schedule.previousDue += by;
    }
}

void ResetTimers() { State().timers.clear(); }

}  // namespace kvx

extern "C" kvx_timer* timer_Add(kvx_proc proc, uint32_t interval) {
    auto& g = kvx::State();
    auto record = std::make_unique<kvx::TimerRecord>();
    record->pub.Active = 1;
    record->pub.Interval = interval;
    record->proc = proc;
    kvx_timer* result = &record->pub;
    g.timers.push_back(std::move(record));
    return result;
}
