// テク・ラン on Windows: the program starts on the title screen and runs
// until END.

#include "app/Application.h"
#include "app/Clock.h"
#include "app/win32/Dpi.h"
#include "app/win32/Gdi.h"
#include "app/win32/Win32Shell.h"
#include "game/RandomSource.h"
#include "layouts/Icons.h"
#include "screens/Screens.h"

#include <windows.h>

#include <imm.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    // Each window is laid out in pixels of the display it is on.
    win32shell::becomeDpiAware();
    // Keys must reach the handlers as key codes, never an input method.
    ImmDisableIME(static_cast<DWORD>(-1));

    // The title screen's icon is the program's, for every window.
    HICON icon = win32shell::createIcon(layouts::kTitleIcon.large);

    app::SteadyClock clock;
    app::Application program(clock);
    game::UnseededRandom random;
    screens::addAll(program, random);

    int status = 0;
    {
        win32shell::Win32Shell shell(program, clock, icon);
        status = shell.run();
    }
    DestroyIcon(icon);
    return status;
}
