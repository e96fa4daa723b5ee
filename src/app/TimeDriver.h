#pragma once

// Drives the frame's timers with one alarm of the shell's platform, set as
// the wake schedule decides (app/WakeSchedule.h: the start of the due
// millisecond to the microsecond, repeating every millisecond while the
// 1 ms timer runs).
//
// The shell calls reschedule() after every delivered event, since any
// handler may arm or disarm a timer, and run() when its alarm rings, once
// the keys and clicks waiting in its queue have been taken: input always
// gets in between two runs.

#include "app/Application.h"
#include "app/Clock.h"
#include "app/WakeSchedule.h"

#include <chrono>
#include <optional>

namespace app {

// What a platform offers to wake its event loop at a moment to the
// microsecond.
class WakeAlarm {
public:
    virtual ~WakeAlarm() = default;
    // Rings delay from now (at once when zero), then every period when one
    // is given; replaces any earlier setting.
    virtual void setIn(std::chrono::microseconds delay, std::chrono::microseconds period) = 0;
    virtual void cancel() = 0;
};

class TimeDriver {
public:
    TimeDriver(Application& app, const Clock& clock, WakeAlarm& alarm);
    TimeDriver(const TimeDriver&) = delete;
    TimeDriver& operator=(const TimeDriver&) = delete;

    // Sets the alarm for the next due tick (at once when one is already
    // due); stops it when nothing is armed or the program has ended.
    void reschedule();
    void stop();
    // Delivers the ticks due; the shell's answer to its alarm.
    void run();

    // The delay the alarm was last set to, while it is set.
    std::optional<std::chrono::microseconds> scheduledDelay() const { return m_schedule.delay(); }
    bool repeatsEveryMs() const { return m_schedule.repeatsEveryMs(); }

private:
    Application& m_app;
    const Clock& m_clock;
    WakeAlarm& m_alarm;
    WakeSchedule m_schedule;
};

} // namespace app
