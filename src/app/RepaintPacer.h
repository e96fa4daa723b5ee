#pragma once

// When a shell passes its views' repaint requests on to the toolkit: the
// decisions, on the frame's clock, without the views or the toolkit's
// timer, so that every shell paces its repaints the same way.
//
// A label may change at every tick of a 1 ms timer (the keyboard window
// recolours two key caps for each target drawn), while the display shows
// one frame per refresh; the toolkit itself would paint, and send the
// pixels to the display, after every tick. Requests are gathered into a
// batch and passed on together: at once, once the running event is over,
// when the last batch went out a frame or more ago, otherwise when that
// frame is over. A single change is thus painted with no added delay, and
// a burst of changes made in one handler appears all in the same frame.

#include <cstdint>
#include <optional>

namespace app {

class RepaintPacer {
public:
    // frameMs: the display's frame, at least 1.
    explicit RepaintPacer(int frameMs);

    int frameMs() const { return m_frameMs; }

    // A view asks for a repaint at nowMs. When this opens a batch, returns
    // the delay in ms after which the shell passes the batch on (0: once
    // the running event is over); nothing when a batch is already waiting.
    std::optional<int> request(std::int64_t nowMs);

    // The shell passed the waiting batch on at nowMs.
    void passedOn(std::int64_t nowMs);

    // The moment the waiting batch is due, while one waits.
    std::optional<std::int64_t> dueMs() const { return m_dueMs; }

private:
    int m_frameMs;
    std::optional<std::int64_t> m_lastBatchMs;
    std::optional<std::int64_t> m_dueMs;
};

} // namespace app
