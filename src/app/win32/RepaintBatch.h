#pragma once

// Passes the label windows' repaint requests to the system at most once a
// display frame, as the Qt shell's throttle does: a label may change at
// every tick of the 1 ms timer, the display shows one frame per refresh.
// Requests are gathered and passed on together: at once, once the running
// event is over, when the last batch went out a frame or more ago,
// otherwise when that frame is over. The message loop asks how long it
// may sleep before the next batch is due.

#include "app/Clock.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace win32shell {

class LabelWindow;

class RepaintBatch {
public:
    RepaintBatch(const app::Clock& clock, int frameMs);
    RepaintBatch(const RepaintBatch&) = delete;
    RepaintBatch& operator=(const RepaintBatch&) = delete;

    void request(LabelWindow& label);
    void forget(const LabelWindow& label);

    // Milliseconds until the waiting requests are due, while some wait.
    std::optional<std::int64_t> dueInMs() const;
    // Passes the waiting requests on when they are due.
    void passOnIfDue();

private:
    const app::Clock& m_clock;
    int m_frameMs;
    std::optional<std::int64_t> m_lastBatchMs;
    std::vector<LabelWindow*> m_waiting;
};

} // namespace win32shell
