/*
 * Paces repaint batches: request opens a batch and returns its delay, and passedOn records when it
 * went out and whether it had waited.
 */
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
    m_waitingBatch = m_lastBatchMs && nowMs - *m_lastBatchMs < m_frameMs;
    if (!m_waitingBatch) {
        m_dueMs = nowMs;
        return 0;
    }
    // E.g. a 16 ms frame, last batch waited and went at 100, request at 105: spacing 32, due 132,
    // delay 27.
    const int spacing = m_lastBatchWaited ? std::max(m_frameMs, kStreamMs) : m_frameMs;
    m_dueMs = std::max(nowMs, *m_lastBatchMs + spacing);
    return static_cast<int>(*m_dueMs - nowMs);
}

void RepaintPacer::passedOn(std::int64_t nowMs)
{
    m_lastBatchMs = nowMs;
    m_lastBatchWaited = m_waitingBatch;
    m_dueMs.reset();
}

} // namespace app
