#pragma once

// Runs a handler's steps so that a step that fails is skipped and the next
// one still runs. End is not a failure: it is not derived from
// std::exception and so passes through.

#include <cstdint>
#include <exception>

namespace app {

namespace detail {
inline std::uint64_t skippedStepCount = 0;

template <class Step>
void runStep(Step& step)
{
    try {
        step();
    } catch (const std::exception&) {
        // Deliberately ignored: these handlers are declared to skip a failing step.
        ++skippedStepCount;
    }
}
} // namespace detail

// Steps skipped so far in this process. No step of the game's handlers is
// expected to fail and the program reports none, so tests watch this count.
inline std::uint64_t skippedSteps()
{
    return detail::skippedStepCount;
}

// Runs the steps in order. A template rather than a list of std::function:
// the 1 ms target timer's handler runs through here a thousand times a
// second.
template <class... Steps>
void stepByStep(Steps&&... steps)
{
    (detail::runStep(steps), ...);
}

} // namespace app
