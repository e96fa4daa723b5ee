#pragma once

// Passes the label views' repaint requests to the toolkit in batches, at
// the moments the repaint pacer decides (app/RepaintPacer.h: at most once a
// display frame, a single change at once, a stream of changes a little over
// 30 times a second).

#include "app/Clock.h"
#include "app/RepaintPacer.h"

#include <QTimer>

#include <cstddef>
#include <optional>
#include <vector>

namespace qtshell {

// A view whose repaints the throttle paces: a label view, or one label of
// a panel of labels.
class PacedView {
public:
    // Repaints, unless the last paint already showed the current values.
    virtual void repaintIfChanged() = 0;

protected:
    ~PacedView() = default;
};

// A widget that paints the changes of several paced views in one paint of
// its own (a panel of labels), once every view of a batch has been asked.
class BatchPainter {
public:
    virtual void paintGathered() = 0;

protected:
    ~BatchPainter() = default;
};

class RepaintThrottle {
public:
    // Needs a QGuiApplication; the frame is the primary screen's, timed by
    // the frame's clock.
    explicit RepaintThrottle(const app::Clock& clock);
    RepaintThrottle(const RepaintThrottle&) = delete;
    RepaintThrottle& operator=(const RepaintThrottle&) = delete;

    // Asks for view to be repainted, once until it is passed on or the view
    // is destroyed, which it tells with forget().
    void request(PacedView& view);
    void forget(const PacedView& view);
    // Called by a view while its batch is passed on: painter paints what
    // the views of the batch gathered for it, once they all have been asked.
    void paintAfterBatch(BatchPainter& painter);
    // After every event: passes the waiting requests on when they are due.
    void passOnIfDue();
    // After every event: whether the shell's alarm now rings every
    // millisecond. Its ticks then pass the requests on, and the throttle's
    // own timer, which would wake the loop once more, is not even started:
    // starting and stopping it for each batch cost more than the batch's
    // own bookkeeping. When the ticks stop, a waiting batch gets the timer.
    void setTicking(bool ticking);

    int frameMs() const { return m_pacer.frameMs(); }
    // How long the throttle's own timer was set to wait, while it waits.
    std::optional<int> scheduledDelayMs() const;
    // How many views wait for the next batch: each view at most once, and
    // none once a batch has gone out.
    std::size_t waitingCount() const { return m_waiting.size(); }

private:
    void passOn();

    const app::Clock& m_clock;
    app::RepaintPacer m_pacer;
    QTimer m_timer;
    bool m_ticking = false;
    std::vector<PacedView*> m_waiting;
    std::vector<BatchPainter*> m_painters;
};

} // namespace qtshell
