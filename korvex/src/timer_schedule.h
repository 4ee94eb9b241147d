// timer_schedule.h: the fixed schedule of one timer, as plain logic on a clock
// the caller passes in (any unit, the same for times and intervals).
//
// Each call is due one interval after the previous due time, never after the
// previous call, so late calls do not push the schedule back and nothing
// drifts. After a stall (the window dragged, the machine busy) the timer makes
// at most MaxLateCalls late calls, then its schedule restarts from now instead
// of firing the whole backlog in a burst.
#pragma once

#include <cstdint>

namespace kvx {

// A call is late when the following one is already due as it is made.
inline constexpr int MaxLateCalls = 3;

struct TimerSchedule {
    uint64_t due = 0;   // time of the next call
    int lateCalls = 0;  // late calls made in a row
};

// The first call is due one interval from now.
inline void StartSchedule(TimerSchedule& schedule, uint64_t now, uint64_t interval) {
    schedule.due = now + interval;
    schedule.lateCalls = 0;
}

inline bool IsDue(const TimerSchedule& schedule, uint64_t now) { return now >= schedule.due; }

// Moves the schedule on after the call that was due, made at now. interval is
// read after the call, so an interval the call rewrote sets the next period.
inline void AdvanceSchedule(TimerSchedule& schedule, uint64_t now, uint64_t interval) {
    if (interval == 0) interval = 1;
    const bool late = now >= schedule.due + interval;
    schedule.lateCalls = late ? schedule.lateCalls + 1 : 0;
    if (schedule.lateCalls >= MaxLateCalls) {
        StartSchedule(schedule, now, interval);
    } else {
        schedule.due += interval;
    }
}

}  // namespace kvx
