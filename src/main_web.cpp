// テク・ラン in a web page: the program starts on the title screen once the
// page has loaded it, and runs until END. The page calls the functions
// below for its events; everything else is the frame's.

#include "app/Application.h"
#include "app/Clock.h"
#include "app/web/WebShell.h"
#include "game/RandomSource.h"
#include "screens/Screens.h"

#include <emscripten/emscripten.h>

namespace {

struct Program {
    app::ManualClock clock;
    app::Application application{clock};
    // Counted: the page's benchmark reads the ticks the 1 ms timer got.
    game::CountingRandom random;
    webshell::WebShell shell{application, clock};

    Program() { screens::addAll(application, random); }
};

Program* program = nullptr;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tekuran_start(double atMs)
{
    program->shell.start(atMs);
}

EMSCRIPTEN_KEEPALIVE void tekuran_key(int keyCode, int shift, double atMs)
{
    program->shell.keyDown(keyCode, shift, atMs);
}

EMSCRIPTEN_KEEPALIVE void tekuran_click(int widget, double atMs)
{
    program->shell.click(widget, atMs);
}

EMSCRIPTEN_KEEPALIVE void tekuran_pressed(int window, double atMs)
{
    program->shell.pressed(window, atMs);
}

EMSCRIPTEN_KEEPALIVE void tekuran_close(int window, double atMs)
{
    program->shell.closeBox(window, atMs);
}

EMSCRIPTEN_KEEPALIVE int tekuran_frame(double atMs)
{
    return program->shell.animationFrame(atMs);
}

EMSCRIPTEN_KEEPALIVE void tekuran_wake(double atMs)
{
    program->shell.wake(atMs);
}

EMSCRIPTEN_KEEPALIVE double tekuran_target_draws()
{
    return static_cast<double>(program->random.draws());
}

} // extern "C"

int main()
{
    // Lives as long as the page: the runtime stays after main returns.
    program = new Program;
    return 0;
}
