#pragma once

// The real program in the benchmark's own process: the six screens, the
// steady clock, the Qt shell, driven through the frame's entry points the
// way a player's clicks would drive them. Targets come from the program's
// own unseeded source, counted (CountingRandom).

#include "app/Application.h"
#include "app/Clock.h"
#include "app/qt/QtShell.h"
#include "game/RandomSource.h"

#include <cstdint>
#include <string_view>

namespace bench {

// The steady clock, which a benchmark can move forward to pass a long
// stretch of the game's time at once: the frame then sees the timers due
// in that stretch as fallen due, and each ticks once, as after a stall.
class ShiftableClock final : public app::Clock {
public:
    std::int64_t nowUs() const override { return m_steady.nowUs() + m_shiftUs; }
    void shift(std::int64_t ms) { m_shiftUs += ms * 1000; }

private:
    app::SteadyClock m_steady;
    std::int64_t m_shiftUs = 0;
};

class LiveProgram {
public:
    // Needs a QApplication, created after QtShell::prepareToolkit() as the
    // program creates it.
    LiveProgram();

    // Title screen, level 1, OK, START, then the keyboard button: the ready
    // screen is up with the keyboard window beside it and tim1 drawing.
    void toReadyScreenWithKeyboard();
    // Stops tim1 drawing, everything else left as it is, or lets it draw
    // again.
    void setDrawing(bool drawing);
    void click(std::string_view screen, std::string_view widget);

    // From the start, a level-1 game played to the results screen by moving
    // the clock: each question answered after four of the game's seconds.
    void toResultsScreen();
    // From the start, a level-3 question left to its limit.
    void toTimeOverScreen();
    // Title screen, the level's button, OK, START: the ready screen.
    void startLevel(int level);

    app::Application& app() { return m_app; }
    ShiftableClock& clock() { return m_clock; }
    qtshell::QtShell& shell() { return m_shell; }
    std::uint64_t ticks() const { return m_random.draws(); }

private:
    // Lets the event loop deliver what moving the clock made due.
    void passGameTime(std::int64_t ms);
    // Has the shell see what changed outside an event (the clock, a timer).
    void deliverNothing();

    ShiftableClock m_clock;
    app::Application m_app{m_clock};
    game::CountingRandom m_random;
    qtshell::QtShell m_shell{m_app, m_clock};
};

} // namespace bench
