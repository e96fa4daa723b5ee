/*
 * Requests wait in a list while the repaint pacer keeps the time the batch falls due; passOnIfDue
 * empties the whole list at once and lets each label repaint if its content changed.
 */
#include "app/win32/RepaintBatch.h"

#include "app/win32/WidgetWindows.h"

#include <algorithm>
#include <utility>

namespace win32shell {

RepaintBatch::RepaintBatch(const app::Clock& clock, int frameMs)
    : m_clock(clock)
    , m_pacer(frameMs)
{
}

void RepaintBatch::request(LabelWindow& label)
{
    m_waiting.push_back(&label);
    m_pacer.request(m_clock.nowMs());
}

void RepaintBatch::forget(const LabelWindow& label)
{
    // std::erase removes every copy, so a label requested twice is gone entirely.
    std::erase(m_waiting, &label);
}

std::optional<std::int64_t> RepaintBatch::dueInMs() const
{
    const std::optional<std::int64_t> due = m_pacer.dueMs();
    if (!due)
        return std::nullopt;
    // An overdue batch reads as due now: due at 1016 with the clock at 1020 gives 0, not -4.
    return std::max<std::int64_t>(*due - m_clock.nowMs(), 0);
}

void RepaintBatch::passOnIfDue()
{
    const std::optional<std::int64_t> due = dueInMs();
    if (!due || *due > 0)
        return;
    m_pacer.passedOn(m_clock.nowMs());
    // The list is emptied before any label repaints, so a request made during these repaints waits
    // for the next batch.
    for (LabelWindow* label : std::exchange(m_waiting, {}))
        label->repaintIfChanged();
}

} // namespace win32shell
