// When a shell wakes its loop for the frame's timers, and when it passes
// repaints on: both decided on the frame's clock, in virtual time.

#include "support/ProbeScreen.h"

#include "app/Application.h"
#include "app/RepaintPacer.h"
#include "app/TimeDriver.h"
#include "app/WakeSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace std::chrono_literals;
using Action = app::WakeSchedule::Action;

// --- Wake schedule -------------------------------------------------------------

TEST(WakeSchedule, SetForTheStartOfTheDueMillisecondToTheMicrosecond)
{
    app::WakeSchedule schedule;
    EXPECT_EQ(schedule.afterEvent(std::nullopt, 0), Action::Keep) << "nothing set, nothing to stop";

    EXPECT_EQ(schedule.afterEvent(200, 100'300), Action::Set);
    EXPECT_EQ(schedule.delay(), 99'700us);
    EXPECT_FALSE(schedule.repeatsEveryMs());

    // However late in its millisecond an event ends, the due moment stays.
    EXPECT_EQ(schedule.afterEvent(200, 150'900), Action::Set);
    EXPECT_EQ(schedule.delay(), 49'100us);

    // A tick already due rings at once.
    EXPECT_EQ(schedule.afterEvent(200, 200'400), Action::Set);
    EXPECT_EQ(schedule.delay(), 0us);

    EXPECT_EQ(schedule.afterEvent(std::nullopt, 200'500), Action::Cancel);
    EXPECT_EQ(schedule.delay(), std::nullopt);
    EXPECT_EQ(schedule.afterEvent(std::nullopt, 200'600), Action::Keep);
}

TEST(WakeSchedule, ASingleRingIsSpentAndARunWaitsForItsEnd)
{
    app::WakeSchedule schedule;
    ASSERT_EQ(schedule.afterEvent(100, 0), Action::Set);
    schedule.runStarts(100'050);
    EXPECT_EQ(schedule.delay(), std::nullopt) << "spent";
    EXPECT_TRUE(schedule.inRun());
    EXPECT_EQ(schedule.afterEvent(200, 100'080), Action::Keep) << "an event inside the run";
    schedule.runEnds();
    EXPECT_EQ(schedule.afterEvent(200, 100'120), Action::Set);
    EXPECT_EQ(schedule.delay(), 99'880us);

    schedule.runStarts(200'010);
    schedule.runEnds();
    EXPECT_EQ(schedule.afterEvent(std::nullopt, 200'030), Action::Keep) << "a spent alarm needs no stopping";
}

// Setting a timer costs the system more than a tick: while ticks fall due
// at every next millisecond, the alarm repeats instead of being set again.
TEST(WakeSchedule, RepeatsEveryMillisecondWhileTicksFallDueEveryMillisecond)
{
    app::WakeSchedule schedule;
    ASSERT_EQ(schedule.afterEvent(11, 10'200), Action::Set);
    EXPECT_EQ(schedule.delay(), 800us);
    EXPECT_TRUE(schedule.repeatsEveryMs());
    EXPECT_EQ(schedule.afterEvent(11, 10'700), Action::Keep) << "an event before the first ring";

    // A run early in its millisecond, one that ends in the next millisecond
    // (the alarm has rung for it already), one a whole millisecond late:
    // the repeating alarm serves them all, nothing needs setting.
    for (const std::int64_t ringUs : {11'050, 12'900, 14'020}) {
        SCOPED_TRACE(ringUs);
        schedule.runStarts(ringUs);
        schedule.runEnds();
        EXPECT_EQ(schedule.afterEvent(ringUs / 1000 + 1, ringUs + 300), Action::Keep);
        EXPECT_TRUE(schedule.repeatsEveryMs());
    }

    // The 1 ms timer stops; a 100 ms one is left.
    schedule.runStarts(15'010);
    schedule.runEnds();
    EXPECT_EQ(schedule.afterEvent(110, 15'300), Action::Set);
    EXPECT_EQ(schedule.delay(), 94'700us);
    EXPECT_FALSE(schedule.repeatsEveryMs());

    ASSERT_EQ(schedule.afterEvent(16, 15'400), Action::Set) << "armed again";
    EXPECT_TRUE(schedule.repeatsEveryMs());
    EXPECT_EQ(schedule.afterEvent(std::nullopt, 15'500), Action::Cancel);
    EXPECT_FALSE(schedule.repeatsEveryMs());
}

// --- Time driver -----------------------------------------------------------------

using testing_support::Log;
using testing_support::ProbeScreen;
using enum app::WidgetKind;

// fast (1 ms) and slow (100 ms), both off; the button's click and the
// ticks do what the test's hooks say.
constexpr auto kTimedWidgets = std::to_array<app::WidgetDesc>({
    {.name = "cmd", .kind = Button, .container = "", .caption = "&Go"},
    {.name = "fast", .kind = Timer, .container = "", .enabled = false, .intervalMs = 1},
    {.name = "slow", .kind = Timer, .container = "", .enabled = false, .intervalMs = 100},
});
constexpr app::ScreenDesc kTimed = {.name = "Timed", .caption = "Timed", .widgets = kTimedWidgets};

class Timed final : public ProbeScreen {
public:
    Timed(app::Application& application, Log& log)
        : ProbeScreen(application, kTimed, log)
    {
    }
    void cmd_Click() { note("cmd_Click"); }
    void fast_Timer() { note("fast_Timer"); }
    void slow_Timer() { note("slow_Timer"); }

protected:
    const app::Bindings& bindings() const override
    {
        static const app::Bindings rows = {
            app::on("cmd", app::Event::Click, &Timed::cmd_Click),
            app::on("fast", app::Event::Timer, &Timed::fast_Timer),
            app::on("slow", app::Event::Timer, &Timed::slow_Timer),
        };
        return rows;
    }
};

// A platform's alarm in virtual time: rings its delay after it is set, then
// every period when it was given one; each ring runs the driver.
class VirtualAlarm final : public app::WakeAlarm {
public:
    explicit VirtualAlarm(const app::Clock& clock)
        : m_clock(clock)
    {
    }
    void setIn(std::chrono::microseconds delay, std::chrono::microseconds every) override
    {
        nextRingUs = m_clock.nowUs() + delay.count();
        period = every;
    }
    void cancel() override
    {
        nextRingUs.reset();
        period = 0us;
    }

    std::optional<std::int64_t> nextRingUs;
    std::chrono::microseconds period{0};

private:
    const app::Clock& m_clock;
};

// What every shell does with the driver: reschedules after each event, and
// stops it when the program ends.
class DrivingShell final : public app::Shell {
public:
    explicit DrivingShell(app::TimeDriver& driver)
        : m_driver(driver)
    {
    }
    void screenLoaded(app::Screen&) override {}
    void screenUnloading(app::Screen&) override {}
    void screenShown(app::Screen&) override {}
    void screenHidden(app::Screen&) override {}
    void focusChanged(app::Screen&) override {}
    void eventDelivered() override { m_driver.reschedule(); }
    void ended() override { m_driver.stop(); }

private:
    app::TimeDriver& m_driver;
};

// The frame with the driver, its alarm and its shell, started.
struct DrivenWorld {
    DrivenWorld()
    {
        app.setShell(&shell);
        app.start();
    }
    ~DrivenWorld() { app.setShell(nullptr); }
    DrivenWorld(const DrivenWorld&) = delete;
    DrivenWorld& operator=(const DrivenWorld&) = delete;

    // Lets virtual time pass to untilMs, the alarm ringing as it was set.
    void passTo(std::int64_t untilMs)
    {
        while (alarm.nextRingUs && *alarm.nextRingUs <= untilMs * 1000) {
            clock.setUs(std::max(clock.nowUs(), *alarm.nextRingUs));
            alarm.nextRingUs = alarm.period > 0us ? std::optional(*alarm.nextRingUs + alarm.period.count()) : std::nullopt;
            driver.run();
        }
        clock.set(std::max(clock.nowMs(), untilMs));
    }
    // The button clicked at atMs, its click doing what the test says.
    void clickAt(std::int64_t atMs, std::function<void()> does)
    {
        passTo(atMs);
        screen.hook("cmd_Click", std::move(does));
        app.click(*screen.find("cmd"));
    }
    int ticks(std::string_view handler) const
    {
        const std::string entry = "Timed." + std::string(handler);
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    app::ManualClock clock;
    app::Application app{clock};
    Log log;
    VirtualAlarm alarm{clock};
    app::TimeDriver driver{app, clock, alarm};
    DrivingShell shell{driver};
    Timed& screen = app.add<Timed>(log);
};

// While the 1 ms timer runs, the alarm is handed its 1 ms period: a ring
// that does not repeat would leave the timer ticking once, and the target
// drawn by it standing still.
TEST(TimeDriver, TheAlarmRepeatsEveryMillisecondWhileTheOneMillisecondTimerRuns)
{
    DrivenWorld w;
    w.clickAt(10, [&w] { w.screen.timer("fast").setEnabled(true); });
    EXPECT_EQ(w.alarm.nextRingUs, 11'000);
    EXPECT_EQ(w.alarm.period, 1ms);

    w.passTo(1010);
    EXPECT_EQ(w.ticks("fast_Timer"), 1000) << "a tick every millisecond for a second";
    EXPECT_EQ(w.alarm.period, 1ms);

    // A slower timer armed beside it changes nothing; the 1 ms timer
    // stopped, the alarm rings once for the slow one.
    w.clickAt(1010, [&w] { w.screen.timer("slow").setEnabled(true); });
    EXPECT_EQ(w.alarm.period, 1ms);
    w.clickAt(1050, [&w] { w.screen.timer("fast").setEnabled(false); });
    EXPECT_EQ(w.alarm.nextRingUs, 1'110'000);
    EXPECT_EQ(w.alarm.period, 0us) << "no period while only a slower timer runs";
    w.passTo(1400);
    EXPECT_EQ(w.ticks("slow_Timer"), 3);
    EXPECT_EQ(w.alarm.period, 0us);

    // Armed again from a tick of the slow timer.
    w.screen.hook("slow_Timer", [&w] { w.screen.timer("fast").setEnabled(true); });
    w.passTo(1510);
    EXPECT_EQ(w.alarm.period, 1ms);
    const int fastBefore = w.ticks("fast_Timer");
    w.passTo(1610);
    EXPECT_EQ(w.ticks("fast_Timer") - fastBefore, 100);

    w.clickAt(1610, [&w] {
        w.screen.timer("fast").setEnabled(false);
        w.screen.timer("slow").setEnabled(false);
    });
    EXPECT_EQ(w.alarm.nextRingUs, std::nullopt) << "nothing armed: cancelled";
}

TEST(TimeDriver, TheAlarmIsCancelledWhenTheProgramEnds)
{
    for (const bool fromATick : {false, true}) {
        SCOPED_TRACE(fromATick ? "End from the 1 ms timer's tick" : "End from a click");
        DrivenWorld w;
        w.screen.hook("fast_Timer", [&] { w.screen.End(); });
        w.clickAt(0, [&] {
            w.screen.timer("fast").setEnabled(true);
            w.screen.timer("slow").setEnabled(true);
            if (!fromATick)
                w.screen.End();
        });
        if (fromATick) {
            EXPECT_EQ(w.alarm.nextRingUs, 1000);
            w.passTo(1);
            EXPECT_EQ(w.log, (Log{"Timed.cmd_Click", "Timed.fast_Timer"}));
        }
        EXPECT_TRUE(w.app.ended());
        EXPECT_EQ(w.alarm.nextRingUs, std::nullopt);
        w.driver.reschedule();
        EXPECT_EQ(w.alarm.nextRingUs, std::nullopt) << "set again after the End";
    }
}

// --- Repaint pacer ---------------------------------------------------------------

TEST(RepaintPacer, AtMostOneBatchAFrameAndASingleChangeAtOnce)
{
    app::RepaintPacer pacer(17);
    EXPECT_EQ(pacer.request(1000), 0) << "the first change goes out at once";
    EXPECT_EQ(pacer.request(1000), std::nullopt) << "joins the waiting batch";
    EXPECT_EQ(pacer.dueMs(), 1000);
    pacer.passedOn(1000);
    EXPECT_EQ(pacer.dueMs(), std::nullopt);

    EXPECT_EQ(pacer.request(1005), 12) << "waits for the end of the frame";
    EXPECT_EQ(pacer.request(1010), std::nullopt);
    pacer.passedOn(1017);

    EXPECT_EQ(pacer.request(1034), 0) << "a frame after the last batch";
    pacer.passedOn(1034);
    EXPECT_EQ(pacer.request(1500), 0) << "after a quiet time";
}

// A key drawn at every millisecond for a second, each draw asking for a
// repaint, the batch passed on by the first tick at or after its moment:
// the key keeps moving on the display, at least 30 times a second, and
// the paints cost half of what one a frame would.
TEST(RepaintPacer, AStreamOfChangesIsPaintedALittleOver30TimesASecond)
{
    app::RepaintPacer pacer(17);
    std::optional<std::int64_t> lastBatch;
    std::int64_t longestGap = 0;
    int batches = 0;
    for (std::int64_t ms = 1000; ms < 2000; ++ms) {
        if (pacer.isDue(ms)) {
            pacer.passedOn(ms);
            longestGap = std::max(longestGap, lastBatch ? ms - *lastBatch : 0);
            lastBatch = ms;
            ++batches;
        }
        pacer.request(ms);
    }
    EXPECT_GE(batches, 30);
    EXPECT_LE(batches, 33);
    EXPECT_EQ(longestGap, app::RepaintPacer::kStreamMs);
    EXPECT_LE(longestGap, 1000 / 30);

    // The stream stops; the next change, a frame later, goes out at once.
    pacer.passedOn(2000);
    EXPECT_EQ(pacer.request(2017), 0);
}

} // namespace
