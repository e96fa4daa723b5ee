// テク・ラン in a web page: the program starts on the title screen once the
// page has loaded it, and runs until END. The page calls the functions
// below for its events; everything else is the frame's. Started with
// --layouts (the page's ?layouts), it shows the six screens as designed, all
// at once and without any handler, for the tests to compare with the
// desktop's render of them.

#include "app/Application.h"
#include "app/Clock.h"
#include "app/web/WebShell.h"
#include "game/RandomSource.h"
#include "screens/Screens.h"

#include <emscripten/emscripten.h>

#include <string_view>

namespace {

struct Program {
    app::ManualClock clock;
    app::Application application{clock};
    // Counted: the page's benchmark reads the ticks the 1 ms timer got.
    game::CountingRandom random;
    webshell::WebShell shell{application, clock};
    const bool asDesigned;

    explicit Program(bool layouts)
        : asDesigned(layouts)
    {
        if (asDesigned)
            screens::addAsDesigned(application);
        else
            screens::addAll(application, random);
    }
};

Program* program = nullptr;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tekuran_start(double atMs)
{
    program->shell.start(atMs);
    if (!program->asDesigned)
        return;
    for (const auto& screen : program->application.screens())
        screen->Show();
    program->shell.wake(atMs);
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

int main(int argc, char** argv)
{
    // Lives as long as the page: the runtime stays after main returns.
    program = new Program(argc > 1 && std::string_view(argv[1]) == "--layouts");
    return 0;
}
