/*
 * Connects the application's timers to a platform alarm through the wake schedule. run() delivers
 * the due timers between runStarts and runEnds, then reschedules once for the whole batch.
 */
#include "app/TimeDriver.h"

#include <cstdint>

namespace app {

using namespace std::chrono_literals;

TimeDriver::TimeDriver(Application& app, const Clock& clock, WakeAlarm& alarm)
    : m_app(app)
    , m_clock(clock)
    , m_alarm(alarm)
{
}

void TimeDriver::reschedule()
{
    // Inside a run every answer would be Keep, so the clock is not read at each tick.
    if (m_schedule.inRun())
        return;
    const std::optional<std::int64_t> due = m_app.ended() ? std::nullopt : m_app.nextDue();
    switch (m_schedule.afterEvent(due, m_clock.nowUs())) {
    case WakeSchedule::Action::Keep:
        break;
    case WakeSchedule::Action::Set:
        // The alarm repeats every millisecond only while a tick falls due each millisecond.
        m_alarm.setIn(*m_schedule.delay(), m_schedule.repeatsEveryMs() ? 1ms : 0ms);
        break;
    case WakeSchedule::Action::Cancel:
        m_alarm.cancel();
        break;
    }
}

void TimeDriver::stop()
{
    m_alarm.cancel();
    m_schedule.cancelled();
}

void TimeDriver::run()
{
    m_schedule.runStarts(m_clock.nowUs());
    m_app.runDueTimers();
    m_schedule.runEnds();
    reschedule();
}

} // namespace app
