// The real program on the ready screen with the keyboard window, in a web
// page, for the page's wake designs to be compared (tick_rate.py): whatever
// wakes the page calls bench_catch_up with performance.now(), and the page
// reads how many ticks reached tim1_Timer. No shell: nothing is drawn, so
// the figures are the wake design's and the game's alone.

#include "app/Application.h"
#include "app/CatchUp.h"
#include "app/Clock.h"
#include "app/Shell.h"
#include "game/RandomSource.h"
#include "screens/Clicks.h"
#include "screens/Screens.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class NoShell final : public app::Shell {
public:
    void screenLoaded(app::Screen&) override {}
    void screenUnloading(app::Screen&) override {}
    void screenShown(app::Screen&) override {}
    void screenHidden(app::Screen&) override {}
    void focusChanged(app::Screen&) override {}
    void eventDelivered() override {}
    void ended() override {}
};

std::int64_t microseconds(double ms)
{
    return std::llround(ms * 1000.0);
}

struct Program {
    explicit Program(double nowMs)
    {
        clock.setUs(microseconds(nowMs));
        app.setShell(&shell);
        screens::addAll(app, random);
    }

    app::ManualClock clock;
    app::Application app{clock};
    game::CountingRandom random;
    NoShell shell;
    app::CatchUp catchUp{app, clock};
};

Program* program = nullptr;

} // namespace

extern "C" {

// Title screen, level 1, OK, START, then the keyboard button, at the page's
// moment nowMs: the ready screen with tim1 drawing a target every tick.
EMSCRIPTEN_KEEPALIVE void bench_start(double nowMs)
{
    program = new Program(nowMs);
    screens::startGame(program->app, 1);
    screens::click(program->app, "Form4", "Command2");
    if (!program->app.screen("Form4").isVisible() || !program->app.screen("Form2").isVisible()) {
        std::fprintf(stderr, "the ready screen and the keyboard window are not both shown\n");
        std::abort();
    }
}

// Delivers every tick due up to the page's moment nowMs, each at its own
// millisecond.
EMSCRIPTEN_KEEPALIVE void bench_catch_up(double nowMs)
{
    program->catchUp.to(microseconds(nowMs));
}

// The page's moment the next tick falls due at, or -1 when none is armed.
EMSCRIPTEN_KEEPALIVE double bench_next_due()
{
    const auto due = program->app.nextDue();
    return due ? static_cast<double>(*due) : -1.0;
}

EMSCRIPTEN_KEEPALIVE double bench_ticks()
{
    return static_cast<double>(program->random.draws());
}

// How often the clock fell so far behind that it jumped to the present.
EMSCRIPTEN_KEEPALIVE int bench_jumps()
{
    return program->catchUp.jumps();
}

} // extern "C"
