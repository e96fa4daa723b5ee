#pragma once

// Passes the label views' repaint requests to the toolkit in batches, at
// the moments the repaint pacer decides (app/RepaintPacer.h: at most once a
// display frame, a single change at once).

#include "app/Clock.h"
#include "app/RepaintPacer.h"

#include <QPointer>
#include <QTimer>

#include <optional>
#include <vector>

namespace qtshell {

class LabelView;

class RepaintThrottle {
public:
    // Needs a QGuiApplication; the frame is the primary screen's, timed by
    // the frame's clock.
    explicit RepaintThrottle(const app::Clock& clock);
    RepaintThrottle(const RepaintThrottle&) = delete;
    RepaintThrottle& operator=(const RepaintThrottle&) = delete;

    // Asks for view to be repainted, once until it is passed on.
    void request(LabelView& view);

    int frameMs() const { return m_pacer.frameMs(); }
    // How long the gathered requests were set to wait, while they wait.
    std::optional<int> scheduledDelayMs() const;

private:
    void passOn();

    const app::Clock& m_clock;
    app::RepaintPacer m_pacer;
    QTimer m_timer;
    std::vector<QPointer<LabelView>> m_waiting;
};

} // namespace qtshell
