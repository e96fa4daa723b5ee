#pragma once

// Drives the frame's timers from the toolkit's event loop with one alarm,
// set as the wake schedule decides (app/WakeSchedule.h: the start of the
// due millisecond to the microsecond, repeating every millisecond while the
// 1 ms timer runs). Keys and clicks waiting in the toolkit's queue are taken
// between two runs.

#include "app/Application.h"
#include "app/Clock.h"
#include "app/WakeSchedule.h"
#include "app/qt/Alarm.h"

#include <chrono>
#include <optional>

namespace qtshell {

class TimeDriver {
public:
    TimeDriver(app::Application& app, const app::Clock& clock);
    TimeDriver(const TimeDriver&) = delete;
    TimeDriver& operator=(const TimeDriver&) = delete;

    // Sets the alarm for the next due tick (at once when one is already
    // due); stops it when nothing is armed or the program has ended.
    void reschedule();
    void stop();

    // The delay the alarm was last set to, while it is set.
    std::optional<std::chrono::microseconds> scheduledDelay() const { return m_schedule.delay(); }
    bool repeatsEveryMs() const { return m_schedule.repeatsEveryMs(); }

private:
    void run();

    app::Application& m_app;
    const app::Clock& m_clock;
    app::WakeSchedule m_schedule;
    Alarm m_alarm;
};

} // namespace qtshell
