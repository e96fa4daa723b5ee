/*
 * Drives the real program to given screens through the frame's own entry points, as a player's
 * clicks and keys would. Long stretches of game time pass by shifting m_clock, then sending an
 * empty event so the shell sets its alarm by the moved clock, then running the event loop so the
 * timers that fell due tick. Each route checks that the screen it expects is shown and throws
 * std::logic_error when it is not.
 */
#include "support/LiveProgram.h"

#include "layouts/KeyTable.h"
#include "screens/Clicks.h"
#include "screens/Screens.h"
#include "support/EventLoop.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace bench {

LiveProgram::LiveProgram()
{
    // tim1 draws its targets from m_random, so ticks() counts its ticks.
    screens::addAll(m_app, m_random);
}

void LiveProgram::click(std::string_view screen, std::string_view widget)
{
    screens::click(m_app, screen, widget);
}

void LiveProgram::startLevel(int level)
{
    screens::startGame(m_app, level);
}

void LiveProgram::toReadyScreenWithKeyboard()
{
    startLevel(1);
    click("Form4", "Command2");
    if (!m_app.screen("Form4").isVisible() || !m_app.screen("Form2").isVisible())
        throw std::logic_error("the ready screen and the keyboard window are not both shown");
}

void LiveProgram::setDrawing(bool drawing)
{
    m_app.screen("Form3").timer("tim1").setEnabled(drawing);
    // Enabling or disabling a timer is no event, so the shell is made to set its alarm again
    // afterwards.
    deliverNothing();
}

void LiveProgram::deliverNothing()
{
    // The shell sets its alarm after each event, by the clock: the active
    // screen activated again is an event that changes nothing.
    if (app::Screen* active = m_app.active())
        m_app.activate(*active);
}

namespace {
using namespace std::chrono_literals;
constexpr std::int16_t kCtrl = 17;
} // namespace

void LiveProgram::passGameTime(std::int64_t ms)
{
    m_clock.shift(ms);
    deliverNothing();
    // 20 ms lets the loop deliver what the shift made due; each timer due in the stretch ticks
    // once, not once per missed interval.
    runEventLoopFor(20ms);
}

void LiveProgram::toResultsScreen()
{
    constexpr int kSecondsPerQuestion = 4; // under every level's limit
    startLevel(1);
    app::Screen& results = m_app.screen("Form6");
    for (int question = 0; question < 60 && !results.isVisible(); ++question) {
        runEventLoopFor(20ms); // tim1 draws a target
        m_app.keyDown(kCtrl);
        for (int second = 0; second < kSecondsPerQuestion && !results.isVisible(); ++second)
            passGameTime(1000);
        if (results.isVisible())
            break;
        // The target's caption maps to a key index, or to -1 when lbl1 shows none.
        const int key = layouts::keyIndexOfCaption(m_app.screen("Form3").label("lbl1").caption());
        if (key < 0)
            throw std::logic_error("no target drawn");
        m_app.keyDown(static_cast<std::int16_t>(layouts::kKeys[static_cast<std::size_t>(key)].keyCode));
        passGameTime(200); // back to the ready screen
        passGameTime(1000); // its prompt back
    }
    if (!results.isVisible())
        throw std::logic_error("the game did not reach the results screen");
}

void LiveProgram::toTimeOverScreen()
{
    startLevel(3);
    runEventLoopFor(20ms);
    m_app.keyDown(kCtrl);
    passGameTime(2000); // level 3's limit is 1.7 s
    if (!m_app.screen("Form7").isVisible())
        throw std::logic_error("the question did not time out");
}

} // namespace bench
