#include "app/RepaintPacer.h"

#include <algorithm>

namespace app {

RepaintPacer::RepaintPacer(int frameMs)
    : m_frameMs(std::max(1, frameMs))
{
}

std::optional<int> RepaintPacer::request(std::int64_t nowMs)
{
    if (m_dueMs)
        return std::nullopt;
    const std::int64_t elapsed = m_lastBatchMs ? nowMs - *m_lastBatchMs : m_frameMs;
    const auto delay = static_cast<int>(std::clamp<std::int64_t>(m_frameMs - elapsed, 0, m_frameMs));
    m_dueMs = nowMs + delay;
    return delay;
}

void RepaintPacer::passedOn(std::int64_t nowMs)
{
    m_lastBatchMs = nowMs;
    m_dueMs.reset();
}

} // namespace app
