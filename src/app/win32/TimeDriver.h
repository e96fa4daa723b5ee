#pragma once

// Drives the frame's timers from the message loop with one waitable timer,
// always set for the moment the frame's next due tick falls due: the start
// of the due millisecond, to the microsecond, on the frame's clock. While
// the 1 ms timer is armed the waitable timer repeats every millisecond and
// is not set again at every tick.
//
// The shell calls reschedule() after every delivered event, since any
// handler may arm or disarm a timer; the loop calls run() when the timer
// has signalled, after it has taken the keys and clicks waiting.

#include "app/Application.h"
#include "app/Clock.h"
#include "app/win32/WakeTimer.h"

#include <cstdint>
#include <optional>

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
    bool m_set = false;
    // While the timer repeats: the frame's millisecond of its next signal.
    std::optional<std::int64_t> m_repeatingNextMs;
    bool m_running = false;
};

} // namespace win32shell
