#pragma once

// When a shell passes its views' repaint requests on to the toolkit: the
// decisions, on the frame's clock, without the views or the toolkit's
// timer, so that every shell paces its repaints the same way.
//
// A label may change at every tick of a 1 ms timer (the keyboard window
// recolours two key caps for each target drawn), while the display shows
// one frame per refresh; the toolkit itself would paint, and send the
// pixels to the display, after every tick. Requests are gathered into a
// batch and passed on together:
// - at once (once the running event is over) when the last batch went out
//   a frame or more ago: a single change is painted with no added delay;
// - otherwise a frame after the last batch;
// - and when that batch itself had to wait, the changes keep coming: a
//   stream, such as the key drawn at every millisecond on the keyboard
//   window, is painted kStreamMs apart, a little over 30 times a second.
//   What is painted is a sample of the stream either way; a slower pace
//   halves what the paints and the pixels sent to the display cost.
// A burst of changes made in one handler appears all in the same frame.

#include <cstdint>
#include <optional>

namespace app {

class RepaintPacer {
public:
    static constexpr int kStreamMs = 32;

    // frameMs: the display's frame, at least 1.
    explicit RepaintPacer(int frameMs);

    int frameMs() const { return m_frameMs; }

    // A view asks for a repaint at nowMs. When this opens a batch, returns
    // the delay in ms after which the batch is due (0: once the running
    // event is over); nothing when a batch is already waiting.
    std::optional<int> request(std::int64_t nowMs);

    // The moment the waiting batch is due, while one waits.
    std::optional<std::int64_t> dueMs() const { return m_dueMs; }
    bool isDue(std::int64_t nowMs) const { return m_dueMs && *m_dueMs <= nowMs; }

    // The shell passed the waiting batch on at nowMs.
    void passedOn(std::int64_t nowMs);

private:
    int m_frameMs;
    std::optional<std::int64_t> m_lastBatchMs;
    std::optional<std::int64_t> m_dueMs;
    bool m_waitingBatch = false; // the waiting batch is not one passed on at once
    bool m_lastBatchWaited = false;
};

} // namespace app
