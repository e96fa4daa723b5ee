// How often the process wakes up while a screen that runs no timer is up:
// the title screen, the results screen, the time-over screen. Each is
// reached as a player reaches it, the game's long stretches passed by
// moving the program's clock, then left alone; the figure is the context
// switches of all the process's threads (voluntary ones: each is a sleep
// after a wake-up) per second. A bare Qt window showing a label, in the
// same process, gives what the toolkit itself needs, and the ready screen,
// whose 1 ms timer runs, shows that the measure sees wake-ups. The timer
// that ends each measuring window is one wake-up per window.
//
// Usage: bench-idle-wakeups [seconds per screen = 5]; needs a display (see
// run-all.sh).

#include "support/EventLoop.h"
#include "support/LiveProgram.h"

#include <QApplication>
#include <QLabel>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

struct Switches {
    long voluntary;
    long involuntary;
};

Switches switchesSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage); // all threads
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

void measure(const char* what, std::chrono::milliseconds length, const std::function<bool()>& timersArmed)
{
    bench::runEventLoopFor(1s); // shown, painted, settled
    const Switches before = switchesSoFar();
    const auto wall0 = std::chrono::steady_clock::now();
    bench::runEventLoopFor(length);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const Switches after = switchesSoFar();
    std::printf("%-40s %5.1f wake-ups/s (involuntary switches %.1f/s)%s\n", what,
                static_cast<double>(after.voluntary - before.voluntary) / wall,
                static_cast<double>(after.involuntary - before.involuntary) / wall,
                timersArmed() ? "; a frame timer is armed" : "; no frame timer armed");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::chrono::milliseconds length{argc > 1 ? std::atoi(argv[1]) * 1000 : 5'000};
    qtshell::QtShell::prepareToolkit(); // as the program does
    QApplication toolkit(argc, argv);
    {
        QLabel bare(QStringLiteral("テク・ラン"));
        bare.show();
        measure("bare Qt window (the toolkit alone)", length, [] { return false; });
    }
    const auto screenAfter = [&](const char* what, const std::function<void(bench::LiveProgram&)>& reach) {
        bench::LiveProgram program;
        reach(program);
        measure(what, length, [&] { return program.app().nextDue().has_value(); });
    };
    screenAfter("title screen", [](bench::LiveProgram& p) { p.app().start(); });
    screenAfter("results screen", [](bench::LiveProgram& p) { p.toResultsScreen(); });
    screenAfter("time-over screen", [](bench::LiveProgram& p) { p.toTimeOverScreen(); });
    screenAfter("ready screen (1 ms timer, for contrast)", [](bench::LiveProgram& p) { p.startLevel(1); });
    return 0;
}
