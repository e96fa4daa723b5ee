#pragma once

// When a shell's one alarm must wake its event loop for the frame's timers:
// the decisions, on the frame's clock, without the alarm itself, so that
// every shell wakes the same way.
//
// The moment is the start of the due millisecond, to the microsecond: the
// 1 ms timer then gets one run in every millisecond however long the runs
// take, where a delay counted in whole milliseconds from the end of each
// run would slip past one millisecond in every few. While a tick falls due
// at the start of every next millisecond (the 1 ms timer is armed), the
// alarm repeats every millisecond and is not set again: setting a timer
// costs the system more than the tick itself.
//
// The shell asks after every delivered event, because any handler may arm
// or disarm a timer; during its own run, which delivers a batch of ticks,
// the answer waits for the end of the batch.

#include <chrono>
#include <cstdint>
#include <optional>

namespace app {

class WakeSchedule {
public:
    enum class Action {
        Keep,   // the alarm is right as it is
        Set,    // set it for delay(), repeating every ms when repeatsEveryMs()
        Cancel, // nothing is armed: stop it
    };

    // After an event, at nowUs: the next tick is due at dueMs, or nothing
    // is armed (or the program has ended) when dueMs is empty.
    Action afterEvent(std::optional<std::int64_t> dueMs, std::int64_t nowUs);

    // The alarm rang at nowUs and the shell runs the due timers; events
    // delivered until runEnds() are part of the run.
    void runStarts(std::int64_t nowUs);
    void runEnds() { m_running = false; }
    // Inside a run every answer is Keep: a shell may skip asking, and
    // reading its clock, at each tick of the run.
    bool inRun() const { return m_running; }

    // The shell stopped the alarm on its own (the program ended).
    void cancelled();

    // The delay the alarm was last set to, while it is set.
    std::optional<std::chrono::microseconds> delay() const { return m_delay; }
    bool repeatsEveryMs() const { return m_repeatingNextMs.has_value(); }

private:
    std::optional<std::chrono::microseconds> m_delay;
    // While the alarm repeats: the frame's millisecond of its next ring.
    std::optional<std::int64_t> m_repeatingNextMs;
    bool m_running = false;
};

} // namespace app
