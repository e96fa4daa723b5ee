#pragma once

// Drives the frame's timers from the message loop with one waitable timer,
// set as the frame's wake schedule says: for the start of the due
// millisecond, to the microsecond, repeating every millisecond while the
// 1 ms timer is armed.
//
// The shell calls reschedule() after every delivered event, since any
// handler may arm or disarm a timer; the loop calls run() when the timer
// has signalled, after it has taken the keys and clicks waiting.

#include "app/Application.h"
#include "app/Clock.h"
#include "app/WakeSchedule.h"
#include "app/win32/WakeTimer.h"

namespace win32shell {

class TimeDriver {
public:
    TimeDriver(app::Application& app, const app::Clock& clock);
    TimeDriver(const TimeDriver&) = delete;
    TimeDriver& operator=(const TimeDriver&) = delete;

    void reschedule();
    void stop();
    void run();

    HANDLE handle() const { return m_timer.handle(); }
    bool highResolution() const { return m_timer.highResolution(); }

private:
    app::Application& m_app;
    const app::Clock& m_clock;
    WakeTimer m_timer;
    app::WakeSchedule m_schedule;
};

} // namespace win32shell
