/*
 * Gathers repaint requests from paced views into batches passed on at most once a display frame.
 * The pacer decides when a batch is due. The single-shot timer passes it on, unless a tick timer
 * runs; then the shell's passOnIfDue after each event does. passOn first has each waiting view
 * repaint. Then each painter registered through paintAfterBatch paints once.
 */
#include "app/qt/RepaintThrottle.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qtshell {

namespace {

int frameMsOfPrimaryScreen()
{
    constexpr double kFallbackHz = 60.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() > 1.0 ? screen->refreshRate() : kFallbackHz;
    // For 60 Hz this gives ceil(16.67) = 17 ms, and for 144 Hz 7 ms. A rate of 1 Hz or less counts
    // as unknown and falls back to 60 Hz.
    return std::max(1, static_cast<int>(std::ceil(1000.0 / hz)));
}

} // namespace

RepaintThrottle::RepaintThrottle(const app::Clock& clock)
    : m_clock(clock)
    , m_pacer(frameMsOfPrimaryScreen())
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { passOn(); });
}

void RepaintThrottle::request(PacedView& view)
{
    m_waiting.push_back(&view);
    // The view joins the batch that waits, if one does, without a look at
    // the clock: two requests a tick while targets are drawn.
    if (m_pacer.dueMs())
        return;
    // While ticking, no timer is started: events come often enough that passOnIfDue after each one
    // delivers the batch.
    if (const std::optional<int> delay = m_pacer.request(m_clock.nowMs()); delay && !m_ticking)
        m_timer.start(*delay);
}

void RepaintThrottle::forget(const PacedView& view)
{
    std::erase(m_waiting, &view);
}

void RepaintThrottle::paintAfterBatch(BatchPainter& painter)
{
    if (std::find(m_painters.begin(), m_painters.end(), &painter) == m_painters.end())
        m_painters.push_back(&painter);
}

void RepaintThrottle::passOnIfDue()
{
    if (m_pacer.dueMs() && m_pacer.isDue(m_clock.nowMs()))
        passOn();
}

void RepaintThrottle::setTicking(bool ticking)
{
    m_ticking = ticking;
    // When ticking stops with a batch waiting and no timer running, the timer covers the remaining
    // wait, clamped to 0 once the batch is overdue.
    if (const std::optional<std::int64_t> due = m_pacer.dueMs(); due && !ticking && !m_timer.isActive())
        m_timer.start(static_cast<int>(std::max<std::int64_t>(0, *due - m_clock.nowMs())));
}

std::optional<int> RepaintThrottle::scheduledDelayMs() const
{
    if (!m_timer.isActive())
        return std::nullopt;
    return m_timer.interval();
}

void RepaintThrottle::passOn()
{
    m_timer.stop();
    m_pacer.passedOn(m_clock.nowMs());
    for (PacedView* view : m_waiting)
        view->repaintIfChanged();
    m_waiting.clear();
    // Only views of this batch add painters, and none goes meanwhile.
    for (BatchPainter* painter : m_painters)
        painter->paintGathered();
    m_painters.clear();
}

} // namespace qtshell
