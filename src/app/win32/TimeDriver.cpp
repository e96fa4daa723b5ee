#include "app/win32/TimeDriver.h"

#include <algorithm>

namespace win32shell {

using namespace std::chrono_literals;

TimeDriver::TimeDriver(app::Application& app, const app::Clock& clock)
    : m_app(app)
    , m_clock(clock)
{
}

void TimeDriver::reschedule()
{
    if (m_running)
        return;
    const std::optional<std::int64_t> due = m_app.nextDue();
    if (m_app.ended() || !due) {
        stop();
        return;
    }
    const std::int64_t nowUs = m_clock.nowUs();
    const std::int64_t nextMs = nowUs / 1000 + 1;
    const bool everyMs = *due == nextMs;
    if (everyMs && m_repeatingNextMs == nextMs)
        return;
    // The clock truncates to the microsecond, so the delay errs long: the
    // timer never signals before the due millisecond has begun.
    m_timer.setIn(std::chrono::microseconds(std::max<std::int64_t>(*due * 1000 - nowUs, 0)), everyMs ? 1ms : 0ms);
    m_set = true;
    m_repeatingNextMs = everyMs ? std::optional(nextMs) : std::nullopt;
}

void TimeDriver::stop()
{
    if (m_set)
        m_timer.cancel();
    m_set = false;
    m_repeatingNextMs.reset();
}

void TimeDriver::run()
{
    if (m_repeatingNextMs)
        m_repeatingNextMs = m_clock.nowMs() + 1;
    else
        m_set = false;
    m_running = true;
    m_app.runDueTimers();
    m_running = false;
    reschedule();
}

} // namespace win32shell
