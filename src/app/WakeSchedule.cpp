#include "app/WakeSchedule.h"

#include <algorithm>

namespace app {

WakeSchedule::Action WakeSchedule::afterEvent(std::optional<std::int64_t> dueMs, std::int64_t nowUs)
{
    if (m_running)
        return Action::Keep;
    if (!dueMs) {
        if (!m_delay)
            return Action::Keep;
        cancelled();
        return Action::Cancel;
    }
    // A repeating alarm rings at the start of the tick's millisecond, or has
    // rung already when a run took the clock past it.
    if (m_repeatingNextMs == dueMs)
        return Action::Keep;
    const std::int64_t nextMs = nowUs / 1000 + 1;
    const bool everyMs = *dueMs == nextMs;
    // The clock truncates to the microsecond, so the delay errs long: the
    // alarm never rings before the due millisecond has begun.
    m_delay = std::chrono::microseconds(std::max<std::int64_t>(*dueMs * 1000 - nowUs, 0));
    m_repeatingNextMs = everyMs ? std::optional(nextMs) : std::nullopt;
    return Action::Set;
}

void WakeSchedule::runStarts(std::int64_t nowUs)
{
    // A repeating alarm rings at the start of every millisecond from its
    // first ring on; a single one is spent.
    if (m_repeatingNextMs)
        m_repeatingNextMs = nowUs / 1000 + 1;
    else
        cancelled();
    m_running = true;
}

void WakeSchedule::cancelled()
{
    m_delay.reset();
    m_repeatingNextMs.reset();
}

} // namespace app
