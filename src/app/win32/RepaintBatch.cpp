#include "app/win32/RepaintBatch.h"

#include "app/win32/WidgetWindows.h"

#include <algorithm>
#include <utility>

namespace win32shell {

RepaintBatch::RepaintBatch(const app::Clock& clock, int frameMs)
    : m_clock(clock)
    , m_frameMs(std::max(1, frameMs))
{
}

void RepaintBatch::request(LabelWindow& label)
{
    m_waiting.push_back(&label);
}

void RepaintBatch::forget(const LabelWindow& label)
{
    std::erase(m_waiting, &label);
}

std::optional<std::int64_t> RepaintBatch::dueInMs() const
{
    if (m_waiting.empty())
        return std::nullopt;
    if (!m_lastBatchMs)
        return 0;
    return std::clamp<std::int64_t>(*m_lastBatchMs + m_frameMs - m_clock.nowMs(), 0, m_frameMs);
}

void RepaintBatch::passOnIfDue()
{
    const std::optional<std::int64_t> due = dueInMs();
    if (!due || *due > 0)
        return;
    m_lastBatchMs = m_clock.nowMs();
    for (LabelWindow* label : std::exchange(m_waiting, {}))
        label->repaintIfChanged();
}

} // namespace win32shell
