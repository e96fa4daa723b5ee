// Ticks per second that reach Form3's tim1_Timer in the real event loop,
// with the ready screen up and the keyboard window shown and then closed,
// and the CPU the whole process uses meanwhile, against two floors: a bare
// timerfd loop repeating every millisecond in a process of its own
// (bench-timerfd-floor, beside this executable), and a plain repeating 1 ms
// QTimer in this process, with the same windows up. The machine's speed
// changes from one stretch of a few seconds to the next, at times by a
// third: tim1 and the QTimer take turns in slices of a second, so that both
// figures see the same stretches of the machine's time.
// The QTimer drops about one tick in ten, and its wake-ups with them, so
// tim1's CPU per tick is compared with the QTimer's as well.
//
// Usage: bench-tick-rate [seconds per figure = 10] [rounds = 3]; needs a
// display (see run-all.sh).

#include "support/EventLoop.h"
#include "support/LiveProgram.h"
#include "support/Stats.h"
#include "support/TickWindow.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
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

// tim1 and the plain QTimer over the same stretch of time.
struct Paired {
    TickWindow plain;
    TickWindow tim1;
};

Paired takeTurns(bench::LiveProgram& program, std::chrono::milliseconds length)
{
    constexpr auto kSlice = 1s;
    // After each switch: the alarm set again, a batch of repaints gone out.
    constexpr auto kSettle = 200ms;
    std::uint64_t plainTicks = 0;
    QTimer plain;
    plain.setInterval(1);
    QObject::connect(&plain, &QTimer::timeout, [&] { ++plainTicks; });
    const auto slices = std::max<std::chrono::milliseconds::rep>(1, length / kSlice);
    Paired mean{};
    for (std::chrono::milliseconds::rep slice = 0; slice < 2 * slices; ++slice) {
        // Which goes first alternates from pair to pair, so that neither
        // is always the one just after a switch.
        const bool plainsTurn = (slice % 2 == 0) == (slice / 2 % 2 == 0);
        program.setDrawing(!plainsTurn);
        if (plainsTurn)
            plain.start();
        else
            plain.stop();
        bench::runEventLoopFor(kSettle);
        const TickWindow w = plainsTurn ? bench::measureTicks(kSlice, [&] { return plainTicks; })
                                        : bench::measureTicks(kSlice, [&] { return program.ticks(); });
        TickWindow& sum = plainsTurn ? mean.plain : mean.tim1;
        sum.ticksPerSecond += w.ticksPerSecond / static_cast<double>(slices);
        sum.cpuPercent += w.cpuPercent / static_cast<double>(slices);
    }
    plain.stop();
    program.setDrawing(true);
    return mean;
}

struct ReadyScreen {
    Paired withKeyboard;
    Paired keyboardClosed;
};

ReadyScreen readyScreen(std::chrono::milliseconds length)
{
    bench::LiveProgram program;
    program.toReadyScreenWithKeyboard();
    // Windows mapped and painted, caches warm.
    bench::runEventLoopFor(1s);
    const Paired withKeyboard = takeTurns(program, length);
    program.app().closeRequested(program.app().screen("Form2"));
    return {withKeyboard, takeTurns(program, length)};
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

    Series floor, plainShown, shown, plainClosed, closed;
    std::vector<double> shownToPlain, shownToFloor, closedToPlain, closedToFloor, shownPerTick, closedPerTick;
    for (int round = 1; round <= rounds; ++round) {
        const TickWindow f = timerfdFloor(floorProgram, length);
        const ReadyScreen game = readyScreen(length);
        const auto& [ps, s] = game.withKeyboard;
        const auto& [pc, c] = game.keyboardClosed;
        std::printf("round %d: timerfd loop %.0f ticks/s at %.2f%%; keyboard window shown: tim1 %.0f ticks/s at %.2f%%, "
                    "plain 1 ms QTimer %.0f ticks/s at %.2f%% (%.2fx the QTimer, %.2fx the timerfd loop; per tick %.2fx the "
                    "QTimer's); closed: tim1 %.0f ticks/s at %.2f%%, QTimer %.0f ticks/s at %.2f%% (%.2fx, %.2fx; per tick %.2fx)\n",
                    round, f.ticksPerSecond, f.cpuPercent, s.ticksPerSecond, s.cpuPercent, ps.ticksPerSecond, ps.cpuPercent,
                    s.cpuPercent / ps.cpuPercent, s.cpuPercent / f.cpuPercent, s.cpuUsPerTick() / ps.cpuUsPerTick(),
                    c.ticksPerSecond, c.cpuPercent, pc.ticksPerSecond, pc.cpuPercent, c.cpuPercent / pc.cpuPercent,
                    c.cpuPercent / f.cpuPercent, c.cpuUsPerTick() / pc.cpuUsPerTick());
        std::fflush(stdout);
        floor.add(f);
        plainShown.add(ps);
        shown.add(s);
        plainClosed.add(pc);
        closed.add(c);
        shownToPlain.push_back(s.cpuPercent / ps.cpuPercent);
        shownToFloor.push_back(s.cpuPercent / f.cpuPercent);
        closedToPlain.push_back(c.cpuPercent / pc.cpuPercent);
        closedToFloor.push_back(c.cpuPercent / f.cpuPercent);
        shownPerTick.push_back(s.cpuUsPerTick() / ps.cpuUsPerTick());
        closedPerTick.push_back(c.cpuUsPerTick() / pc.cpuUsPerTick());
    }
    using bench::median;
    std::printf("tick rate, medians of %d rounds, %lld s a figure in slices of a second: timerfd loop %.0f ticks/s at %.2f%% "
                "of a core; plain 1 ms QTimer %.0f ticks/s at %.2f%% beside the keyboard window shown, %.0f at %.2f%% beside "
                "it closed\n",
                rounds, static_cast<long long>(length.count() / 1000), median(floor.rate), median(floor.cpu),
                median(plainShown.rate), median(plainShown.cpu), median(plainClosed.rate), median(plainClosed.cpu));
    std::printf("tim1, keyboard window shown: %.0f ticks/s at %.2f%%, CPU %.2fx the QTimer's, %.2fx the timerfd loop's; "
                "per tick %.2fx the QTimer's (goal <= 1.25, at no fewer ticks/s)\n",
                median(shown.rate), median(shown.cpu), median(shownToPlain), median(shownToFloor), median(shownPerTick));
    std::printf("tim1, keyboard window closed: %.0f ticks/s at %.2f%%, CPU %.2fx the QTimer's, %.2fx the timerfd loop's; "
                "per tick %.2fx the QTimer's\n",
                median(closed.rate), median(closed.cpu), median(closedToPlain), median(closedToFloor), median(closedPerTick));
    return 0;
}
