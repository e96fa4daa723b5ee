/*
 * Brings the followed manual clock up to a microsecond moment, stepping through each due tick or,
 * when far behind, jumping.
 */
#include "app/CatchUp.h"

namespace app {

CatchUp::CatchUp(Application& app, ManualClock& clock)
    : m_app(app)
    , m_clock(clock)
{
}

void CatchUp::to(std::int64_t nowUs)
{
    if (nowUs <= m_clock.nowUs())
        return;
    // Lag is counted in whole milliseconds: a clock at 150 ms with nowUs 251999 is 101 behind and
    // jumps.
    if (nowUs / 1000 - m_clock.nowMs() > kMaxLagMs) {
        ++m_jumps;
        m_clock.setUs(nowUs);
        m_app.runDueTimers();
        return;
    }
    runFor(m_app, m_clock, nowUs / 1000 - m_clock.nowMs());
    m_clock.setUs(nowUs);
}

} // namespace app
