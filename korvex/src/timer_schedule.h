// timer_schedule.h: the fixed schedule of one timer, as plain logic on a clock
// the caller passes in (any unit, the same for times and intervals).
//
// Each call is due one interval after the previous due time, never after the
// previous call, so late calls do not push the schedule back and nothing
// drifts. The interval is the one that stands when the call comes due: a
// rewrite between two calls (the logic tick shortening the wave timer at a new
// round) already moves the next call. After a stall (the window dragged, the
// machine busy) the timer makes at most MaxLateCalls late calls, then its
// schedule restarts from now instead of firing the whole backlog in a burst.
#pragma once

#include <cstdint>

namespace kvx {

// A call is late when the following one is already due as it is made.
inline constexpr int MaxLateCalls = 3;

struct TimerSchedule {
    uint64_t previousDue = 0;  // due time of the last call, or the start
    int lateCalls = 0;         // late calls made in a row
};

// The first call is due one interval from now.
inline void StartSchedule(TimerSchedule& schedule, uint64_t now) {
    schedule.previousDue = now;
    schedule.lateCalls = 0;
}

// When the next call is due with the interval as it stands; an interval of 0
// counts as 1.
inline uint64_t NextDue(const TimerSchedule& schedule, uint64_t interval) {
    return schedule.previousDue + (interval == 0 ? 1 : interval);
}

inline bool IsDue(const TimerSchedule& schedule, uint64_t now, uint64_t interval) {
    return now >= NextDue(schedule, interval);
}

// Moves the schedule on after the call that was due at due, made at now.
// interval is read after the call, so an interval the call rewrote sets the
// period that follows at once.
inline void AdvanceSchedule(TimerSchedule& schedule, uint64_t due, uint64_t now,
                            uint64_t interval) {
    schedule.previousDue = due;
    const bool late = now >= NextDue(schedule, interval);
    schedule.lateCalls = late ? schedule.lateCalls + 1 : 0;
    if (schedule.lateCalls >= MaxLateCalls) StartSchedule(schedule, now);
}

}  // namespace kvx
