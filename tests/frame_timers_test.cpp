// Timer delivery in virtual time, and handlers that skip failing steps.

#include "support/ProbeScreen.h"

#include "app/Application.h"
#include "app/CatchUp.h"
#include "app/StepByStep.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using app::Event;
using testing_support::Log;
using testing_support::ProbeScreen;
using enum app::WidgetKind;

// t100 is on in the description; a and b are switched on by the tests.
constexpr auto kClock1Widgets = std::to_array<app::WidgetDesc>({
    {.name = "lbl", .kind = Label, .container = ""},
    {.name = "t100", .kind = Timer, .container = "", .intervalMs = 100},
    {.name = "a", .kind = Timer, .container = "", .enabled = false, .intervalMs = 100},
    {.name = "b", .kind = Timer, .container = "", .enabled = false, .intervalMs = 100},
});
// Joins the label and three timers into the Clock1 screen; only t100 is on when the screen loads.
constexpr app::ScreenDesc kClock1 = {.name = "Clock1", .caption = "Clock1", .widgets = kClock1Widgets};

// Each handler logs through noteTick, and the tests expect entries like "Clock1.t100_Timer @100",
// giving the screen, the handler and the virtual millisecond of the tick.
class Clock1 final : public ProbeScreen {
public:
    Clock1(app::Application& application, Log& log)
        : ProbeScreen(application, kClock1, log)
    {
    }
    void t100_Timer() { noteTick("t100_Timer"); }
    void a_Timer() { noteTick("a_Timer"); }
    void b_Timer() { noteTick("b_Timer"); }

protected:
    // The rows are static, so every Clock1 shares one table. It ties each timer's Timer event to
    // the handler of the same name.
    const app::Bindings& bindings() const override
    {
        static const app::Bindings rows = {
            app::on("t100", Event::Timer, &Clock1::t100_Timer),
            app::on("a", Event::Timer, &Clock1::a_Timer),
            app::on("b", Event::Timer, &Clock1::b_Timer),
        };
        return rows;
    }
};

// A second screen with one timer, on from its description. Tests use it to check ticks across
// screens and the unloading of one screen from another's tick.
constexpr auto kClock2Widgets = std::to_array<app::WidgetDesc>({
    {.name = "lbl", .kind = Label, .container = ""},
    {.name = "c", .kind = Timer, .container = "", .intervalMs = 100},
});
constexpr app::ScreenDesc kClock2 = {.name = "Clock2", .caption = "Clock2", .widgets = kClock2Widgets};

class Clock2 final : public ProbeScreen {
public:
    Clock2(app::Application& application, Log& log)
        : ProbeScreen(application, kClock2, log)
    {
    }
    void c_Timer() { noteTick("c_Timer"); }

protected:
    const app::Bindings& bindings() const override
    {
        static const app::Bindings rows = {app::on("c", Event::Timer, &Clock2::c_Timer)};
        return rows;
    }
};

// Members start in declaration order, so the clock exists before the application built on it, and
// the log before the screens that write to it.
struct World {
    // Delivers, through app::runFor, the ticks that fall due within the next ms milliseconds. For
    // example, wait(100) from 0 delivers the tick at 100.
    void wait(std::int64_t ms) { app::runFor(app, clock, ms); }
    // Delivers every tick due before t and stops the clock at t, with the
    // ticks due at t still undelivered.
    void advanceTo(std::int64_t t)
    {
        // Never moves the clock back. Two steps at the same atMs therefore both run before that
        // moment's ticks.
        if (t <= clock.nowMs())
            return;
        // From 0, advanceTo(200) waits 199 ms and delivers the tick at 100, then sets the clock to
        // 200, leaving the tick at 200 pending.
        wait(t - 1 - clock.nowMs());
        clock.set(t);
    }

    app::ManualClock clock;
    app::Application app{clock};
    Log log;
    Clock1& clock1 = app.add<Clock1>(log);
    Clock2& clock2 = app.add<Clock2>(log);
};

// Each TEST_F gets a fresh World and uses its clock, app and log by name.
class Timers : public testing::Test, protected World {};

// --- One timer ---------------------------------------------------------------

enum class Do { Load, Enable, Disable, Unload, Show, Hide };

struct Step {
    std::int64_t atMs; // before the ticks due at that moment are delivered
    Do what;
};

// meaning names the case, steps run in order, untilMs is where virtual time stops, and ticksAt
// lists the milliseconds at which t100 is expected to tick.
struct TimerCase {
    const char* meaning;
    std::vector<Step> steps;
    std::int64_t untilMs;
    std::vector<std::int64_t> ticksAt;
};

class OneTimer : public testing::TestWithParam<TimerCase> {};

TEST_P(OneTimer, TicksWhenItsRulesSay)
{
    const TimerCase& row = GetParam();
    World w;
    std::vector<std::int64_t> ticks;
    // Records the moment of each t100 tick apart from the log, so the case compares bare
    // millisecond lists.
    w.clock1.hook("t100_Timer", [&] { ticks.push_back(w.clock.nowMs()); });

    for (const Step& step : row.steps) {
        w.advanceTo(step.atMs);
        switch (step.what) {
        case Do::Load:
            (void)w.clock1.label("lbl").caption();
            break;
        case Do::Enable:
            w.clock1.timer("t100").setEnabled(true);
            break;
        case Do::Disable:
            w.clock1.timer("t100").setEnabled(false);
            break;
        case Do::Unload:
            w.clock1.Unload();
            break;
        case Do::Show:
            // Showing also loads an unloaded screen, so the hidden-screen case needs no separate
            // Load step.
            w.clock1.Show();
            break;
        case Do::Hide:
            w.clock1.Hide();
            break;
        }
    }
    // Runs out whatever is left of the case's time after the last step.
    w.wait(row.untilMs - w.clock.nowMs());

    EXPECT_EQ(ticks, row.ticksAt);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Frame, OneTimer, testing::Values(
    TimerCase{"armed by its description: one interval after the load, then every interval",
              {{0, Do::Load}}, 350, {100, 200, 300}},
    TimerCase{"armed at 30: the first tick one interval later",
              {{0, Do::Load}, {0, Do::Disable}, {30, Do::Enable}}, 350, {130, 230, 330}},
    TimerCase{"switching on a timer that is on keeps its period",
              {{0, Do::Load}, {50, Do::Enable}, {150, Do::Enable}}, 350, {100, 200, 300}},
    TimerCase{"switching off at the due moment drops the due tick",
              {{0, Do::Load}, {200, Do::Disable}}, 350, {100}},
    TimerCase{"switching on again starts a new period",
              {{0, Do::Load}, {150, Do::Disable}, {170, Do::Enable}}, 400, {100, 270, 370}},
    TimerCase{"off and on at the due moment: the due tick is dropped, a new period starts",
              {{0, Do::Load}, {200, Do::Disable}, {200, Do::Enable}}, 450, {100, 300, 400}},
    TimerCase{"unload drops everything, even a due tick",
              {{0, Do::Load}, {200, Do::Unload}}, 500, {100}},
    TimerCase{"a reload arms it again from its description",
              {{0, Do::Load}, {150, Do::Unload}, {230, Do::Load}}, 450, {100, 330, 430}},
    TimerCase{"a hidden screen's timer keeps ticking",
              {{0, Do::Show}, {150, Do::Hide}}, 350, {100, 200, 300}}),
    [](const testing::TestParamInfo<TimerCase>& param) {
        std::string name;
        // Test parameter names may hold only letters, digits and underscores, so every other
        // character becomes '_'. The cast keeps std::isalnum away from negative char values.
        for (const char* c = param.param.meaning; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });
// clang-format on

TEST_F(Timers, PeriodsThatElapsedBeforeDeliveryGiveOneTick)
{
    (void)clock1.label("lbl").caption();

    // Jumps straight to 350 with the ticks at 100, 200 and 300 owed and none delivered.
    clock.set(350);
    app.runDueTimers();
    // The second call finds nothing due: the first delivered one tick for all three elapsed
    // periods.
    app.runDueTimers();

    EXPECT_EQ(log, (Log{"Clock1.t100_Timer @350"}));
    EXPECT_EQ(app.nextDue(), 400) << "the period goes on where it was";
}

// --- A clock that catches up with a coarser one -----------------------------

TEST_F(Timers, CatchingUpAFrameAtATimeDeliversEachTickAtItsOwnMillisecond)
{
    (void)clock1.label("lbl").caption();
    // Brings the frame's millisecond clock up to microsecond frame times given to to(), delivering
    // ticks on the way.
    app::CatchUp catchUp(app, clock);
    clock1.timer("a").setEnabled(true); // due at 100, with t100

    // Frames about 16.7 ms apart. The last frame in the loop falls short of 350'000, so the call
    // after the loop finishes the run.
    for (std::int64_t frameUs = 16'667; frameUs <= 350'000; frameUs += 16'667)
        catchUp.to(frameUs);
    catchUp.to(350'000);

    // a and t100 share each due moment, and t100 ticks first because it was armed at the load,
    // before a.
    EXPECT_EQ(log, (Log{"Clock1.t100_Timer @100", "Clock1.a_Timer @100", "Clock1.t100_Timer @200",
                        "Clock1.a_Timer @200", "Clock1.t100_Timer @300", "Clock1.a_Timer @300"}));
    EXPECT_EQ(clock.nowUs(), 350'000);
    // No frame lagged far enough behind to be skipped over.
    EXPECT_EQ(catchUp.jumps(), 0);
}

TEST_F(Timers, CatchingUpNeverGoesBackAndALongLagJumpsWithOneTickPerTimer)
{
    (void)clock1.label("lbl").caption();
    app::CatchUp catchUp(app, clock);
    catchUp.to(90'500);
    catchUp.to(150'500);
    // A time behind the clock is ignored, and the clock stays at 150'500.
    catchUp.to(120'000);
    EXPECT_EQ(clock.nowUs(), 150'500);

    // A page hidden for an hour owes 36,000 ticks of this timer.
    const std::int64_t lagUs = (app::CatchUp::kMaxLagMs + 1) * 1000;
    // This target lies kMaxLagMs beyond the clock, which is still within the allowed lag.
    catchUp.to(150'500 + lagUs - 1000);
    EXPECT_EQ(catchUp.jumps(), 0) << "a lag of kMaxLagMs is stepped";
    // An hour ahead: beyond the lag, so the clock jumps. The timer gives a single tick at the
    // arrival moment, and the next due moment stays on the 100 ms grid.
    catchUp.to(3'600'000'000 + 150'500);

    EXPECT_EQ(log, (Log{"Clock1.t100_Timer @100", "Clock1.t100_Timer @200", "Clock1.t100_Timer @3600150"}));
    EXPECT_EQ(catchUp.jumps(), 1);
    EXPECT_EQ(app.nextDue(), 3'600'200);
}

// --- Several timers ----------------------------------------------------------

TEST(TimersTogether, TicksDueAtOneMomentComeInArmingOrder)
{
    struct Row {
        const char* meaning;
        // A leading '-' switches the named timer off, and substr strips it to get the name.
        std::vector<std::string> switches; // "a" switches a on, "-a" off
        Log ticks;
    };
    const Row rows[] = {
        {"a armed before b", {"a", "b"}, {"Clock1.a_Timer @100", "Clock1.b_Timer @100"}},
        {"b armed before a", {"b", "a"}, {"Clock1.b_Timer @100", "Clock1.a_Timer @100"}},
        {"a armed again after b", {"a", "b", "-a", "a"}, {"Clock1.b_Timer @100", "Clock1.a_Timer @100"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.meaning);
        World w;
        // With t100 off, only a and b tick.
        w.clock1.timer("t100").setEnabled(false);
        for (const std::string& s : row.switches) {
            const bool on = s[0] != '-';
            w.clock1.timer(on ? s : s.substr(1)).setEnabled(on);
        }
        w.wait(100);
        EXPECT_EQ(w.log, row.ticks);
    }
}

// a and b fall due together and a goes first. a's handler switches b off before b's tick is
// delivered, so b never ticks at all.
TEST_F(Timers, ATickThatSwitchesOffAnotherDueTimerPreventsItsTick)
{
    clock1.timer("t100").setEnabled(false);
    clock1.hook("a_Timer", [&] { clock1.timer("b").setEnabled(false); });
    clock1.timer("a").setEnabled(true);
    clock1.timer("b").setEnabled(true);

    wait(250);

    EXPECT_EQ(log, (Log{"Clock1.a_Timer @100", "Clock1.a_Timer @200"}));
}

TEST_F(Timers, ATickThatUnloadsAnotherScreenPreventsItsTimersTick)
{
    // a and c both fall due at 100, a first. a's tick unloads Clock2 and at
    // once refers to it again: the reloaded c starts a fresh period.
    clock1.timer("t100").setEnabled(false);
    clock1.hook("a_Timer", [&] {
        clock2.Unload();
        (void)clock2.label("lbl").caption();
        // a stops itself, so it ticks only once.
        clock1.timer("a").setEnabled(false);
    });
    clock1.timer("a").setEnabled(true);
    (void)clock2.label("lbl").caption();

    wait(350);

    EXPECT_EQ(log, (Log{"Clock1.a_Timer @100", "Clock2.c_Timer @200", "Clock2.c_Timer @300"}));
}

// --- Errors ignored step by step ---------------------------------------------

TEST_F(Timers, AFailingStepIsSkippedAndTheLaterStepsRun)
{
    clock1.hook("t100_Timer", [&] {
        // Runs each step in turn. Both the frame's failure and a std::runtime_error are caught and
        // skipped, and the handler then goes on.
        app::stepByStep(
            [&] { log.push_back("step 1"); },
            [&] { (void)clock1.label("nosuch"); }, // no such widget: the frame throws
            [&] { throw std::runtime_error("unexpected"); },
            [&] { log.push_back("step 4"); });
        log.push_back("handler goes on");
    });
    (void)clock1.label("lbl").caption();
    // skippedSteps is not tied to this World, so the test counts from its value before the run.
    const auto skippedBefore = app::skippedSteps();

    wait(100);

    EXPECT_EQ(log, (Log{"Clock1.t100_Timer @100", "step 1", "step 4", "handler goes on"}));
    EXPECT_EQ(app::skippedSteps() - skippedBefore, 2u);
    // Skipped steps do not count as a failed handler.
    EXPECT_EQ(app.failedHandlers(), 0);
}

TEST_F(Timers, StepsGoOnAfterTheHandlerUnloadsItsOwnScreen)
{
    clock1.hook("t100_Timer", [&] {
        // Step 1 unloads the handler's own screen and step 2 sees it unloaded. Step 3 refers to
        // the label, which loads the screen again.
        app::stepByStep(
            [&] { clock1.Unload(); },
            [&] { log.push_back(clock1.isLoaded() ? "still loaded" : "unloaded"); },
            [&] { clock1.label("lbl").setCaption("reloaded"); });
    });
    (void)clock1.label("lbl").caption();

    wait(100);

    EXPECT_EQ(log, (Log{"Clock1.t100_Timer @100", "unloaded"}));
    EXPECT_TRUE(clock1.isLoaded());
    EXPECT_EQ(clock1.label("lbl").caption(), "reloaded");
    // The reload at 100 armed t100 afresh, so it ticks again at 200, and the same steps repeat.
    wait(100);
    EXPECT_EQ(log, (Log{"Clock1.t100_Timer @100", "unloaded", "Clock1.t100_Timer @200", "unloaded"}))
        << "the reloaded t100 is armed afresh";
}

TEST_F(Timers, EndInsideTheStepsIsNotSwallowed)
{
    clock1.hook("t100_Timer", [&] {
        // End in step 2 stops everything. Step 3 does not run, the handler does not go on, and c,
        // due at 100 after t100, never ticks.
        app::stepByStep(
            [&] { log.push_back("step 1"); },
            [&] { clock1.End(); },
            [&] { log.push_back("step 3"); });
        log.push_back("handler goes on");
    });
    (void)clock1.label("lbl").caption();
    (void)clock2.label("lbl").caption(); // c falls due with t100, after it

    wait(1000);

    EXPECT_TRUE(app.ended());
    EXPECT_EQ(log, (Log{"Clock1.t100_Timer @100", "step 1"}));
}

// Without stepByStep, a failure abandons the rest of the handler. The failure is counted, the
// timer keeps ticking and the program goes on.
TEST_F(Timers, AFailureInAnOrdinaryTickAbandonsThatTickOnly)
{
    clock1.hook("t100_Timer", [&] {
        log.push_back("before the failure");
        (void)clock1.label("nosuch");
        log.push_back("after the failure");
    });
    (void)clock1.label("lbl").caption();

    wait(250);

    EXPECT_FALSE(app.ended());
    EXPECT_EQ(log, (Log{"Clock1.t100_Timer @100", "before the failure", "Clock1.t100_Timer @200", "before the failure"}));
    EXPECT_EQ(app.failedHandlers(), 2);
}

} // namespace
