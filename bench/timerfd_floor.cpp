// The floor under any 1 ms tick on this machine: a bare loop, no toolkit,
// that sleeps in poll() on a timerfd repeating every millisecond and does
// nothing else. Prints one line: wake-ups per second and the CPU the
// process used meanwhile, in percent of one core.
//
// Usage: bench-timerfd-floor [seconds = 10]. bench-tick-rate runs it as a
// process of its own, so that nothing else of the benchmark wakes with it.

#include "support/ProcessUsage.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        std::perror("timerfd_create");
        return 1;
    }
    const itimerspec everyMs{.it_interval = {0, 1'000'000}, .it_value = {0, 1'000'000}};
    timerfd_settime(fd, 0, &everyMs, nullptr);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const double cpu0 = bench::cpuSeconds();
    const Clock::time_point wall0 = Clock::now();
    std::uint64_t wakeUps = 0;
    while (Clock::now() < end) {
        pollfd watched{.fd = fd, .events = POLLIN, .revents = 0};
        if (poll(&watched, 1, -1) <= 0)
            continue;
        std::uint64_t expiries = 0;
        if (read(fd, &expiries, sizeof expiries) == static_cast<ssize_t>(sizeof expiries))
            ++wakeUps;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    std::printf("%.1f %.2f\n", static_cast<double>(wakeUps) / wall, 100.0 * (bench::cpuSeconds() - cpu0) / wall);
    close(fd);
    return 0;
}
