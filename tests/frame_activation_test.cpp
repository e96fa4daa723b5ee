// Keys and the keyboard focus between windows, as a window system hands
// them over: late, on its own accord, or not at all. The test plays the
// window system; a small shell forwards what the frame shows and hides to
// the activation tracker and asks for the active screen's window after
// every event, as the real shells do.

#include "support/ProbeScreen.h"
#include "support/TrackingShell.h"

#include "app/ActivationTracker.h"
#include "app/Application.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using app::Event;
using app::FocusCause;
using testing_support::Log;
using testing_support::ProbeScreen;
using testing_support::TrackingShell;
using enum app::WidgetKind;

constexpr std::int16_t kCtrl = 17;
constexpr std::int16_t kKeyA = 65;
constexpr std::int64_t kLater = app::ActivationTracker::kSettleMs + 1;
// How long after the keyboard button's click openKeyboard() leaves the
// window system to move the focus.
constexpr std::int64_t kOpenedMs = 100;

// The ready screen: Ctrl opens the game screen and hides itself; its button
// shows the keyboard window and then itself again.
constexpr auto kReadyWidgets = std::to_array<app::WidgetDesc>({
    {.name = "cmdKeyboard", .kind = Button, .container = "", .caption = "&Keyboard"},
});
constexpr app::ScreenDesc kReady = {.name = "Ready", .caption = "Ready", .keyPreview = true, .widgets = kReadyWidgets};
constexpr app::ScreenDesc kKeyboard = {
    .name = "Keyboard", .caption = "Keyboard", .closeBox = app::CloseBox::HidesScreen, .widgets = {}};
constexpr app::ScreenDesc kGame = {.name = "Game", .caption = "Game", .keyPreview = true, .widgets = {}};

class Keyboard final : public ProbeScreen {
public:
    Keyboard(app::Application& application, Log& log)
        : ProbeScreen(application, kKeyboard, log)
    {
    }

protected:
    const app::Bindings& bindings() const override
    {
        static const app::Bindings rows;
        return rows;
    }
};

class Game final : public ProbeScreen {
public:
    Game(app::Application& application, Log& log)
        : ProbeScreen(application, kGame, log)
    {
    }
    void Form_KeyDown(std::int16_t keyCode, std::int16_t) { noteKey(keyCode); }

protected:
    const app::Bindings& bindings() const override
    {
        static const app::Bindings rows = {app::on("Form", Event::KeyDown, &Game::Form_KeyDown)};
        return rows;
    }
};

class Ready final : public ProbeScreen {
public:
    Ready(app::Application& application, Log& log)
        : ProbeScreen(application, kReady, log)
    {
    }
    void Form_KeyDown(std::int16_t keyCode, std::int16_t)
    {
        noteKey(keyCode);
        if (keyCode != kCtrl)
            return;
        application().screen("Game").Show();
        Hide();
    }
    void cmdKeyboard_Click()
    {
        application().screen("Keyboard").Show();
        Show();
    }

protected:
    const app::Bindings& bindings() const override
    {
        static const app::Bindings rows = {
            app::on("Form", Event::KeyDown, &Ready::Form_KeyDown),
            app::on("cmdKeyboard", Event::Click, &Ready::cmdKeyboard_Click),
        };
        return rows;
    }
};

class Activation : public testing::Test {
protected:
    void SetUp() override
    {
        app.setShell(&shell);
        app.start();
        focus(ready);
        wait(kLater);
        shell.asked.clear();
        shell.windows.steps.clear();
        log.clear();
    }
    void TearDown() override { app.setShell(nullptr); }

    // The window system's focus arrives; returns the screen the shell was
    // told to ask for again, by name, or "".
    std::string focus(app::Screen& screen, FocusCause cause = FocusCause::Unknown)
    {
        shell.windows.active = shell.windowOf(screen);
        const app::Screen* again = tracker.focusArrived(screen, cause);
        return again ? std::string(again->name()) : std::string();
    }
    void type(app::Screen* at, std::int16_t keyCode) { tracker.keyArrived(at, keyCode, 0); }
    void wait(std::int64_t ms) { clock.set(clock.nowMs() + ms); }
    // The keyboard button; the window system has not yet focused the new
    // window.
    void openKeyboard()
    {
        app.click(*ready.find("cmdKeyboard"));
        wait(kOpenedMs);
    }
    // The same, long after the player closed it and chose the ready screen.
    void openKeyboardAgain()
    {
        app.closeRequested(keyboard);
        focus(ready, FocusCause::PlayerChoice);
        wait(kLater);
        openKeyboard();
    }

    app::ManualClock clock;
    app::Application app{clock};
    app::ActivationTracker tracker{app};
    TrackingShell shell{app, tracker};
    Log log;
    Ready& ready = app.add<Ready>(log);
    Keyboard& keyboard = app.add<Keyboard>(log);
    Game& game = app.add<Game>(log);
};

TEST_F(Activation, ANewWindowFocusedByTheWindowSystemIsNotThePlayersChoice)
{
    openKeyboard();
    EXPECT_EQ(shell.asked, std::vector<std::string>{"Ready"});
    // The window system focuses the window it has just mapped: the frame's
    // choice stands, and the shell asks for it again.
    EXPECT_EQ(focus(keyboard), "Ready");
    EXPECT_EQ(app.active(), &ready);
    EXPECT_TRUE(tracker.awaiting());
    // Meanwhile keys reach the keyboard window; they are the ready screen's.
    type(&keyboard, kCtrl);
    EXPECT_EQ(log, (Log{"Ready.Form_KeyDown 17"}));
    EXPECT_EQ(app.active(), &game);
}

TEST_F(Activation, ARefusedActivationRedirectsKeysUntilThePlayerChoosesAWindow)
{
    openKeyboard();
    ASSERT_EQ(focus(keyboard), "Ready");
    // The window system never grants it: keys keep going to the ready screen,
    // however long the player waits.
    wait(10 * kLater);
    type(&keyboard, kKeyA);
    EXPECT_EQ(log, (Log{"Ready.Form_KeyDown 65"}));

    enum class Choice { Click, Switch, KnownSwitch };
    struct Row {
        const char* meaning;
        Choice choice;
    };
    const Row rows[] = {
        {"a click into the window", Choice::Click},
        {"a window switch, long after any show", Choice::Switch},
        {"a window switch the shell knows to be the player's", Choice::KnownSwitch},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.meaning);
        openKeyboardAgain();
        ASSERT_EQ(focus(keyboard), "Ready");
        wait(10 * kLater);
        log.clear();
        switch (row.choice) {
        case Choice::Click:
            EXPECT_EQ(tracker.clicked(keyboard), nullptr);
            break;
        case Choice::Switch:
            EXPECT_EQ(focus(keyboard), "");
            break;
        case Choice::KnownSwitch:
            EXPECT_EQ(focus(keyboard, FocusCause::PlayerChoice), "");
            break;
        }
        EXPECT_EQ(app.active(), &keyboard);
        EXPECT_FALSE(tracker.awaiting());
        // Keys now go where the player put them: the keyboard window has no
        // key handler.
        type(&keyboard, kKeyA);
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(Activation, AKeyForAWindowJustHiddenGoesToTheScreenActivatedInstead)
{
    type(&ready, kCtrl); // the game screen is shown, the ready screen hidden
    ASSERT_EQ(app.active(), &game);
    ASSERT_EQ(shell.asked, std::vector<std::string>{"Game"});
    log.clear();
    // Before the window system has moved the focus, the next key still
    // arrives at the hidden ready screen's window, or at no screen's window
    // at all once it is gone.
    type(&ready, kKeyA);
    type(nullptr, kKeyA);
    EXPECT_EQ(log, (Log{"Game.Form_KeyDown 65", "Game.Form_KeyDown 65"}));
    EXPECT_EQ(focus(game), "");
    type(&game, kKeyA);
    EXPECT_EQ(log.size(), 3U);
}

TEST_F(Activation, TheFocusFallingBackFromAHiddenWindowIsAskedBackOnce)
{
    app.click(*ready.find("cmdKeyboard"));
    focus(keyboard);
    focus(ready);
    wait(kLater);
    type(&ready, kCtrl); // the game screen is shown, the ready screen hidden
    log.clear();
    // The window system falls back to the keyboard window first: keys typed
    // there are the game screen's.
    EXPECT_EQ(focus(keyboard), "Game");
    type(&keyboard, kKeyA);
    EXPECT_EQ(log, (Log{"Game.Form_KeyDown 65"}));
    EXPECT_EQ(focus(game), "");
    EXPECT_FALSE(tracker.awaiting());
    // Long after, a move to the keyboard window is the player's.
    wait(kLater);
    EXPECT_EQ(focus(keyboard), "");
    EXPECT_EQ(app.active(), &keyboard);
}

TEST_F(Activation, OnlyTheFirstFocusOfANewWindowSoonAfterItsShowIsTheWindowSystems)
{
    // A window manager under load may map a window and focus it a second
    // after the program showed it; a player's Alt+Tab comes later.
    struct Row {
        const char* meaning;
        std::int64_t sinceShowMs;
        bool focusedBefore;
        FocusCause cause;
        bool players;
    };
    const Row rows[] = {
        {"the window system focuses it as it appears", kOpenedMs, false, FocusCause::Unknown, false},
        {"the window system focuses it 1.2 s after it was shown", 1200, false, FocusCause::Unknown, false},
        {"the shell knows the window system did it", kOpenedMs + kLater, false, FocusCause::NewWindow, false},
        {"1.6 s after it was shown", 1600, false, FocusCause::Unknown, true},
        {"long after it appeared", kOpenedMs + kLater, false, FocusCause::Unknown, true},
        {"focused before, and back", kOpenedMs, true, FocusCause::Unknown, true},
        {"a click, however soon", kOpenedMs, false, FocusCause::PlayerChoice, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.meaning);
        openKeyboardAgain();
        if (row.focusedBefore) {
            focus(keyboard);
            focus(ready);
        }
        wait(row.sinceShowMs - kOpenedMs);
        EXPECT_EQ(focus(keyboard, row.cause), row.players ? "" : "Ready");
        EXPECT_EQ(app.active(), row.players ? static_cast<app::Screen*>(&keyboard) : &ready);
    }
}

TEST_F(Activation, ALateAnswerToAnEarlierRequestDoesNotTakeTheKeysAway)
{
    // A request for the keyboard window, then at once the frame moves to
    // the ready screen; the earlier request is granted last.
    openKeyboard();
    wait(kLater);
    tracker.requested(keyboard);
    tracker.requested(ready);
    wait(100);
    EXPECT_EQ(focus(keyboard), "Ready");
    EXPECT_EQ(app.active(), &ready);
    // An answer for a window hidden since only asks for the right one again.
    tracker.requested(ready);
    keyboard.Hide();
    EXPECT_EQ(focus(keyboard), "Ready");
    EXPECT_EQ(app.active(), &ready);
}

TEST_F(Activation, AClickIntoAWindowWithoutTheFocusAsksForIt)
{
    openKeyboard();
    focus(keyboard);
    // The click makes the ready screen active at once; a key typed before
    // the window system follows is its.
    EXPECT_EQ(tracker.clicked(ready), &ready);
    type(&keyboard, kKeyA);
    EXPECT_EQ(log, (Log{"Ready.Form_KeyDown 65"}));
    EXPECT_EQ(focus(ready), "");
    EXPECT_EQ(tracker.clicked(ready), nullptr);
}

// --- The order in which an event's windows come and go ------------------------

TEST_F(Activation, TheNextWindowIsActivatedBeforeTheActiveOneIsHidden)
{
    // The ready screen shows the game screen, then hides itself: the window
    // system sees the new window shown and activated first.
    type(&ready, kCtrl);
    EXPECT_EQ(shell.windows.steps, (Log{"show Game", "activate Game", "hide Ready"}));
    EXPECT_FALSE(shell.windows.handedToAnotherProgram);
}

struct OrderRow {
    const char* meaning;
    void (*handler)(app::Screen& game, app::Screen& ready);
    Log steps;
    const char* activeAfter;
};

void PrintTo(const OrderRow& row, std::ostream* out)
{
    *out << row.meaning;
}

class ActivationOrder : public Activation, public testing::WithParamInterface<OrderRow> {};

TEST_P(ActivationOrder, TheActiveWindowGoesOnlyOnceItsSuccessorIsActive)
{
    // From the game screen, active and focused, a key whose handler moves on.
    type(&ready, kCtrl);
    focus(game);
    wait(kLater);
    shell.windows.steps.clear();
    game.hook("Form_KeyDown", [this] { GetParam().handler(game, ready); });
    type(&game, kKeyA);
    EXPECT_EQ(shell.windows.steps, GetParam().steps);
    EXPECT_FALSE(shell.windows.handedToAnotherProgram);
    const app::Screen& after = app.screen(GetParam().activeAfter);
    EXPECT_EQ(shell.windows.active, shell.windowOf(after));
    EXPECT_EQ(tracker.wanted(), &after);
    // The activation asked for arrives: nothing more to ask.
    EXPECT_EQ(focus(app.screen(GetParam().activeAfter)), "");
    EXPECT_FALSE(tracker.awaiting());
}

INSTANTIATE_TEST_SUITE_P(
    Events, ActivationOrder,
    testing::Values(
        OrderRow{"hides itself, then shows the next", [](app::Screen& game, app::Screen& ready) {
                     game.Hide();
                     ready.Show();
                 },
                 {"show Ready", "activate Ready", "hide Game"}, "Ready"},
        // No flicker, and the window keeps the keyboard.
        OrderRow{"hides itself and shows itself again", [](app::Screen& game, app::Screen&) {
                     game.Hide();
                     game.Show();
                 },
                 {"show Game", "activate Game"}, "Game"},
        OrderRow{"unloads itself, then shows the next", [](app::Screen& game, app::Screen& ready) {
                     game.Unload();
                     ready.Show();
                 },
                 {"show Ready", "activate Ready", "hide Game"}, "Ready"},
        // The first screen's old window goes (already hidden) and a new one
        // comes: the tracker must still want the screen.
        OrderRow{"restarts", [](app::Screen& game, app::Screen&) { game.Restart(); },
                 {"show Ready", "activate Ready", "hide Ready", "hide Game"}, "Ready"}));

} // namespace
