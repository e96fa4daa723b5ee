#pragma once

// Runs the frame on a clock of its own that follows another, coarser one
// (a web page's, which wakes a program only at its animation frames and
// events): each time it is brought up to a moment of the followed clock,
// every tick due on the way is delivered at its own millisecond, as
// runFor steps time in tests. So the 1 ms timer gets its thousand ticks a
// second and a limit ends at its millisecond, though they are delivered a
// frame's worth at a time; nothing a player sees differs, since the page
// is painted once a frame anyway.
//
// The work stays bounded: a clock behind by more than kMaxLagMs (a hidden
// page, a paused debugger, a starved machine) jumps to the present and
// the frame's own rule delivers each overdue timer once, as after a
// desktop program's process was not scheduled for a while.

#include "app/Application.h"
#include "app/Clock.h"

#include <cstdint>

namespace app {

class CatchUp {
public:
    static constexpr std::int64_t kMaxLagMs = 100;

    CatchUp(Application& app, ManualClock& clock);

    // Brings the frame's clock up to nowUs of the followed clock; a moment
    // it has passed already changes nothing.
    void to(std::int64_t nowUs);

    // How often the clock has jumped instead of stepping.
    int jumps() const { return m_jumps; }

private:
    Application& m_app;
    ManualClock& m_clock;
    int m_jumps = 0;
};

} // namespace app
