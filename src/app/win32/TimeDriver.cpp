/*
 * Turns the application's next due time into settings of the wake timer through the wake schedule,
 * and runs the due timers when it rings. run() marks the timers' run in the schedule, so handlers'
 * reschedule calls inside it are skipped until a single reschedule at its end.
 */
#include "app/win32/TimeDriver.h"

#include <cstdint>
#include <optional>

namespace win32shell {

using namespace std::chrono_literals;

TimeDriver::TimeDriver(app::Application& app, const app::Clock& clock)
    : m_app(app)
    , m_clock(clock)
{
}

void TimeDriver::reschedule()
{
    if (m_schedule.inRun())
        return;
    // An ended application has nothing due, so the schedule may cancel the timer.
    const std::optional<std::int64_t> due = m_app.ended() ? std::nullopt : m_app.nextDue();
    switch (m_schedule.afterEvent(due, m_clock.nowUs())) {
    case app::WakeSchedule::Action::Keep:
        break;
    case app::WakeSchedule::Action::Set:
        // A period of 0 makes the timer ring once; 1 ms makes it repeat.
        m_timer.setIn(*m_schedule.delay(), m_schedule.repeatsEveryMs() ? 1ms : 0ms);
        break;
    case app::WakeSchedule::Action::Cancel:
        m_timer.cancel();
        break;
    }
}

void TimeDriver::stop()
{
    m_timer.cancel();
    m_schedule.cancelled();
}

void TimeDriver::run()
{
    m_schedule.runStarts(m_clock.nowUs());
    m_app.runDueTimers();
    m_schedule.runEnds();
    reschedule();
}

} // namespace win32shell
