// Ticks per second that reach Form3's tim1_Timer in the real event loop,
// with the ready screen up and the keyboard window shown and then closed,
// and the CPU the whole process uses meanwhile, against two floors
// measured in the same round: a bare timerfd loop repeating every
// millisecond in a process of its own (bench-timerfd-floor, beside this
// executable), and a plain repeating 1 ms QTimer in this process. The
// machine's speed changes from minute to minute; a figure next to its
// floor, taken a few seconds apart, says more than the figure alone.
// The QTimer drops about one tick in ten, and its wake-ups with them, so
// tim1's CPU per tick is compared with the QTimer's as well.
//
// Usage: bench-tick-rate [seconds per window = 10] [rounds = 3]; needs a
// display (see run-all.sh).

#include "support/EventLoop.h"
#include "support/LiveProgram.h"
#include "support/Stats.h"
#include "support/TickWindow.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using bench::TickWindow;

TickWindow timerfdFloor(const std::string& program, std::chrono::milliseconds length)
{
    const std::string command = program + " " + std::to_string(static_cast<double>(length.count()) / 1000.0);
    FILE* out = popen(command.c_str(), "r");
    TickWindow floor{};
    if (!out || std::fscanf(out, "%lf %lf", &floor.ticksPerSecond, &floor.cpuPercent) != 2)
        throw std::runtime_error("no figures from " + program);
    pclose(out);
    return floor;
}

TickWindow plainTimer(std::chrono::milliseconds length)
{
    std::uint64_t count = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++count; });
    timer.start();
    bench::runEventLoopFor(1s);
    return bench::measureTicks(length, [&] { return count; });
}

struct ReadyScreen {
    TickWindow withKeyboard;
    TickWindow keyboardClosed;
};

ReadyScreen readyScreen(std::chrono::milliseconds length)
{
    bench::LiveProgram program;
    program.toReadyScreenWithKeyboard();
    // Windows mapped and painted, caches warm.
    bench::runEventLoopFor(1s);
    const auto ticks = [&] { return program.ticks(); };
    const TickWindow withKeyboard = bench::measureTicks(length, ticks);
    program.app().closeRequested(program.app().screen("Form2"));
    return {withKeyboard, bench::measureTicks(length, ticks)};
}

// Each figure's samples, one a round.
struct Series {
    std::vector<double> rate, cpu;
    void add(const TickWindow& w)
    {
        rate.push_back(w.ticksPerSecond);
        cpu.push_back(w.cpuPercent);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const std::chrono::milliseconds length{argc > 1 ? std::atoi(argv[1]) * 1000 : 10'000};
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string self = argv[0];
    const std::string floorProgram = self.substr(0, self.find_last_of('/') + 1) + "bench-timerfd-floor";
    qtshell::QtShell::prepareToolkit(); // as the program does
    QApplication toolkit(argc, argv);

    Series floor, plain, shown, closed;
    std::vector<double> shownToPlain, shownToFloor, closedToPlain, closedToFloor, shownPerTick, closedPerTick;
    for (int round = 1; round <= rounds; ++round) {
        const TickWindow f = timerfdFloor(floorProgram, length);
        const TickWindow p = plainTimer(length);
        const ReadyScreen game = readyScreen(length);
        const TickWindow& s = game.withKeyboard;
        const TickWindow& c = game.keyboardClosed;
        std::printf("round %d: timerfd loop %.0f ticks/s at %.2f%%; plain 1 ms QTimer %.0f ticks/s at %.2f%%; "
                    "tim1, keyboard window shown %.0f ticks/s at %.2f%% (%.2fx the QTimer, %.2fx the timerfd loop; "
                    "per tick %.2fx the QTimer's), closed %.0f ticks/s at %.2f%% (%.2fx, %.2fx; per tick %.2fx)\n",
                    round, f.ticksPerSecond, f.cpuPercent, p.ticksPerSecond, p.cpuPercent, s.ticksPerSecond, s.cpuPercent,
                    s.cpuPercent / p.cpuPercent, s.cpuPercent / f.cpuPercent, s.cpuUsPerTick() / p.cpuUsPerTick(),
                    c.ticksPerSecond, c.cpuPercent, c.cpuPercent / p.cpuPercent, c.cpuPercent / f.cpuPercent,
                    c.cpuUsPerTick() / p.cpuUsPerTick());
        std::fflush(stdout);
        floor.add(f);
        plain.add(p);
        shown.add(s);
        closed.add(c);
        shownToPlain.push_back(s.cpuPercent / p.cpuPercent);
        shownToFloor.push_back(s.cpuPercent / f.cpuPercent);
        closedToPlain.push_back(c.cpuPercent / p.cpuPercent);
        closedToFloor.push_back(c.cpuPercent / f.cpuPercent);
        shownPerTick.push_back(s.cpuUsPerTick() / p.cpuUsPerTick());
        closedPerTick.push_back(c.cpuUsPerTick() / p.cpuUsPerTick());
    }
    using bench::median;
    std::printf("tick rate, medians of %d rounds of %lld s windows: timerfd loop %.0f ticks/s at %.2f%% of a core; "
                "plain 1 ms QTimer %.0f ticks/s at %.2f%%\n",
                rounds, static_cast<long long>(length.count() / 1000), median(floor.rate), median(floor.cpu),
                median(plain.rate), median(plain.cpu));
    std::printf("tim1, keyboard window shown: %.0f ticks/s at %.2f%%, CPU %.2fx the QTimer's (goal <= 1.25, at no fewer ticks/s), "
                "%.2fx the timerfd loop's; per tick %.2fx the QTimer's\n",
                median(shown.rate), median(shown.cpu), median(shownToPlain), median(shownToFloor), median(shownPerTick));
    std::printf("tim1, keyboard window closed: %.0f ticks/s at %.2f%%, CPU %.2fx the QTimer's, %.2fx the timerfd loop's; "
                "per tick %.2fx the QTimer's\n",
                median(closed.rate), median(closed.cpu), median(closedToPlain), median(closedToFloor), median(closedPerTick));
    return 0;
}
