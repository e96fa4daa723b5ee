// Ticks per second that reach Form3's tim1_Timer in the Win32 shell's
// message loop, with the ready screen up and the keyboard window shown, and
// the CPU the whole process uses meanwhile, then again with the keyboard
// window closed, which shows what its repaints cost; beside it, in the same
// run, a
// bare loop that only waits on a waitable timer repeating every millisecond
// (the same kind the shell uses), as the floor the system allows.
//
// Usage: bench-win32-tick-rate.exe [seconds per window = 10] [rounds = 3];
// cross-built with the Windows program and run under Wine by
// run-wine.sh. Wine is not Windows: its timers, its window surfaces and
// the X server behind them set these figures, not Windows' own.

#include "app/Application.h"
#include "app/Clock.h"
#include "app/win32/Dpi.h"
#include "app/win32/WakeTimer.h"
#include "app/win32/Win32Shell.h"
#include "game/RandomSource.h"
#include "screens/Clicks.h"
#include "screens/Screens.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using namespace std::chrono_literals;

double cpuSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

struct Window {
    double ticksPerSecond;
    double cpuPercent;
};

std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs `run` (which returns after about `length`) and measures the ticks
// counted and the CPU used meanwhile.
Window measure(const std::function<void()>& run, const std::function<std::uint64_t()>& ticks)
{
    const std::uint64_t ticks0 = ticks();
    const double cpu0 = cpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    return {static_cast<double>(ticks() - ticks0) / wall, 100.0 * (cpuSeconds() - cpu0) / wall};
}

struct Bare {
    Window wakeUps;
    double millisecondsPerSecond; // with at least one wake-up
};

Bare bareTimer(std::chrono::milliseconds length)
{
    win32shell::WakeTimer timer;
    timer.setIn(1ms, 1ms);
    std::uint64_t wakeUps = 0;
    std::uint64_t milliseconds = 0;
    std::int64_t lastMs = -1;
    const auto run = [&] {
        const auto end = std::chrono::steady_clock::now() + length;
        const HANDLE handle = timer.handle();
        while (std::chrono::steady_clock::now() < end) {
            if (MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) != WAIT_OBJECT_0)
                continue;
            ++wakeUps;
            const std::int64_t nowMs = steadyMs();
            milliseconds += nowMs != lastMs ? 1 : 0;
            lastMs = nowMs;
        }
    };
    const Window window = measure(run, [&] { return wakeUps; });
    return {window, window.ticksPerSecond * static_cast<double>(milliseconds) / static_cast<double>(wakeUps)};
}

// Ends the shell's loop once the window is over.
void CALLBACK quitLoop(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    PostQuitMessage(0);
}

struct ReadyScreen {
    Window withKeyboard;
    Window keyboardClosed;
};

ReadyScreen readyScreen(std::chrono::milliseconds length, bool& highResolution)
{
    app::SteadyClock clock;
    app::Application program(clock);
    game::CountingRandom random;
    screens::addAll(program, random);
    win32shell::Win32Shell shell(program, clock, nullptr);
    highResolution = shell.wakeTimer().highResolution();
    screens::startGame(program, 1);
    screens::click(program, "Form4", "Command2");
    // Windows mapped and painted first.
    SetTimer(nullptr, 0, 1000, &quitLoop);
    shell.loop();
    const auto window = [&] {
        SetTimer(nullptr, 0, static_cast<UINT>(length.count()), &quitLoop);
        return measure([&] { shell.loop(); }, [&] { return random.draws(); });
    };
    const Window withKeyboard = window();
    program.closeRequested(program.screen("Form2"));
    return {withKeyboard, window()};
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    win32shell::becomeDpiAware();
    const std::chrono::milliseconds length{argc > 1 ? _wtoi(argv[1]) * 1000 : 10'000};
    const int rounds = argc > 2 ? _wtoi(argv[2]) : 3;
    for (int round = 1; round <= rounds; ++round) {
        const Bare bare = bareTimer(length);
        bool highResolution = false;
        const ReadyScreen game = readyScreen(length, highResolution);
        std::printf("round %d: bare waitable timer %.0f wake-ups/s in %.0f distinct ms/s at %.1f%% CPU; tim1 on the ready "
                    "screen %.0f ticks/s at %.1f%% CPU, with the keyboard window closed %.0f ticks/s at %.1f%% CPU (%s)\n",
                    round, bare.wakeUps.ticksPerSecond, bare.millisecondsPerSecond, bare.wakeUps.cpuPercent,
                    game.withKeyboard.ticksPerSecond,
                    game.withKeyboard.cpuPercent, game.keyboardClosed.ticksPerSecond, game.keyboardClosed.cpuPercent,
                    highResolution ? "high-resolution timer" : "1 ms timer period");
        std::fflush(stdout);
    }
    return 0;
}
