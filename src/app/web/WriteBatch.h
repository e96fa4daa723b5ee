#pragma once

// Gathers the labels' writes to the page and makes them at an animation
// frame, as the frame's repaint pacer says: at most once a frame, a stream
// of changes (the key drawn every millisecond) a sample every
// RepaintPacer::kStreamMs.

#include "app/Clock.h"
#include "app/RepaintPacer.h"

#include <vector>

namespace webshell {

class LabelElement;

class WriteBatch {
public:
    explicit WriteBatch(const app::Clock& clock);
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    void request(LabelElement& label);
    void forget(const LabelElement& label);

    // At an animation frame: writes the waiting labels when the batch is
    // due. Returns whether writes still wait for a later frame.
    bool writeIfDue();

private:
    const app::Clock& m_clock;
    app::RepaintPacer m_pacer;
    std::vector<LabelElement*> m_waiting;
};

} // namespace webshell
