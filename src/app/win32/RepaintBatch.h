#pragma once

// Gathers the label windows' repaint requests and passes them on to the
// system as the frame's repaint pacer says: at most once a display frame.
// The message loop asks how long it may sleep before the batch is due.

#include "app/Clock.h"
#include "app/RepaintPacer.h"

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

    // Milliseconds until the waiting batch is due, while one waits.
    std::optional<std::int64_t> dueInMs() const;
    // Passes the waiting batch on when it is due.
    void passOnIfDue();

private:
    const app::Clock& m_clock;
    app::RepaintPacer m_pacer;
    std::vector<LabelWindow*> m_waiting;
};

} // namespace win32shell
