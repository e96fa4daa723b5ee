// Load on reference, show, hide, unload and restart, on three small
// screens in virtual time.

#include "support/ProbeScreen.h"

#include "app/Application.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using app::Event;
using testing_support::Log;
using testing_support::ProbeScreen;
using testing_support::RecordingShell;
using enum app::WidgetKind;

// The first registered screen, with a load handler, like a start screen.
constexpr auto kTitleWidgets = std::to_array<app::WidgetDesc>({
    {.name = "lbl", .kind = Label, .container = "", .caption = "hello"},
    {.name = "arr", .kind = Label, .container = "", .index = 0, .caption = "a"},
    {.name = "arr", .kind = Label, .container = "", .index = 1, .caption = "b", .backColor = 0xFF},
    {.name = "cmdGo", .kind = Button, .container = "", .caption = "&Go", .tabIndex = 0},
    {.name = "tim", .kind = Timer, .container = "", .enabled = false, .intervalMs = 100},
});
// KeyPreview is off and the timer starts disabled; arr element 1's colour 0xFF is what a reload
// must bring back after a write.
constexpr app::ScreenDesc kTitle = {.name = "Title", .caption = "Title", .keyPreview = false, .widgets = kTitleWidgets};

// Each handler only logs, as "Title.<name>", or with the tick's virtual time for the timer, so the
// tests can check when and how often it ran.
class Title final : public ProbeScreen {
public:
    Title(app::Application& application, Log& log)
        : ProbeScreen(application, kTitle, log)
    {
    }
    void Form_Load() { note("Form_Load"); }
    void lbl_Change() { note("lbl_Change"); }
    void tim_Timer() { noteTick("tim_Timer"); }

protected:
    // One static table serves every Title; "Form" binds an event of the screen itself rather than
    // of a widget.
    const app::Bindings& bindings() const override
    {
        static const app::Bindings rows = {
            app::on("Form", Event::Load, &Title::Form_Load),
            app::on("lbl", Event::Change, &Title::lbl_Change),
            app::on("tim", Event::Timer, &Title::tim_Timer),
        };
        return rows;
    }
};

// A game-like screen: no load handler, KeyPreview on, a fast timer left on
// by its description, and an own variable.
constexpr auto kGameWidgets = std::to_array<app::WidgetDesc>({
    {.name = "lbl1", .kind = Label, .container = ""},
    {.name = "tim1", .kind = Timer, .container = "", .intervalMs = 10},
    {.name = "tim2", .kind = Timer, .container = "", .enabled = false, .intervalMs = 200},
});
// tim1 has no enabled field, so it starts enabled: loading Game arms it at 10 ms unless a test
// disables it, while tim2 stays off until switched on.
constexpr app::ScreenDesc kGame = {.name = "Game", .caption = "Game", .keyPreview = true, .widgets = kGameWidgets};

class Game final : public ProbeScreen {
public:
    Game(app::Application& application, Log& log)
        : ProbeScreen(application, kGame, log)
    {
    }
    // A plain member, outside the description, so Unload, reload and Restart leave it as it is.
    int hits = 0;

    void Form_KeyDown(std::int16_t keyCode, std::int16_t)
    {
        ++hits;
        noteKey(keyCode);
    }
    void tim1_Timer() { noteTick("tim1_Timer"); }
    void tim2_Timer() { noteTick("tim2_Timer"); }

protected:
    const app::Bindings& bindings() const override
    {
        static const app::Bindings rows = {
            app::on("Form", Event::KeyDown, &Game::Form_KeyDown),
            app::on("tim1", Event::Timer, &Game::tim1_Timer),
            app::on("tim2", Event::Timer, &Game::tim2_Timer),
        };
        return rows;
    }
};

// An end screen with a restart button.
constexpr auto kResultsWidgets = std::to_array<app::WidgetDesc>({
    {.name = "lbl", .kind = Label, .container = "", .caption = "results"},
    {.name = "ReCmd", .kind = Button, .container = "", .caption = "&Restart"},
});
constexpr app::ScreenDesc kResults = {.name = "Results", .caption = "Results", .widgets = kResultsWidgets};

class Results final : public ProbeScreen {
public:
    Results(app::Application& application, Log& log)
        : ProbeScreen(application, kResults, log)
    {
    }
    void ReCmd_Click() { note("ReCmd_Click"); }

protected:
    const app::Bindings& bindings() const override
    {
        static const app::Bindings rows = {app::on("ReCmd", Event::Click, &Results::ReCmd_Click)};
        return rows;
    }
};

// Adding Title, Game and Results in this order makes Title the first registered screen, the one
// start and Restart show; app and log come from RecordedWorld.
struct World : testing_support::RecordedWorld {
    Title& title = app.add<Title>(log);
    Game& game = app.add<Game>(log);
    Results& results = app.add<Results>(log);
};

// Each TEST_F builds a fresh World, so no screen starts loaded.
class Lifecycle : public testing::Test, protected World {};

// --- Load --------------------------------------------------------------------

TEST(LifecycleReference, AnyReferenceLoadsTheScreenHiddenAndRunsItsLoadFirst)
{
    // Each row is one kind of reference to a never-loaded Title.
    struct Row {
        const char* meaning;
        std::function<void(Title&)> reference;
    };
    const Row rows[] = {
        {"reading a label's caption", [](Title& s) { (void)s.label("lbl").caption(); }},
        {"reading an array element", [](Title& s) { (void)s.label("arr", 1).caption(); }},
        {"reading a button's Enabled", [](Title& s) { (void)s.button("cmdGo").enabled(); }},
        {"switching a timer off", [](Title& s) { s.timer("tim").setEnabled(false); }},
        {"writing a label's colour", [](Title& s) { s.label("lbl").setBackColor(0xFF); }},
        {"reading KeyPreview", [](Title& s) { (void)s.keyPreview(); }},
        {"writing KeyPreview", [](Title& s) { s.setKeyPreview(true); }},
        {"Hide", [](Title& s) { s.Hide(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.meaning);
        // A fresh World per row, because once Title is loaded a second reference would not load it
        // again.
        World w;
        w.title.hook("Form_Load", [&] {
            // The hook's line follows Title.Form_Load in the log and shows whether the screen was
            // already visible while loading.
            w.log.push_back(w.title.isVisible() ? "load sees it shown" : "load sees it hidden");
        });
        row.reference(w.title);
        EXPECT_EQ(w.log, (Log{"load Title", "Title.Form_Load", "load sees it hidden"}));
        EXPECT_TRUE(w.title.isLoaded());
        EXPECT_FALSE(w.title.isVisible());
        // Even Hide only loads the screen: nothing is shown, so no screen becomes active.
        EXPECT_EQ(w.app.active(), nullptr);
    }
}

// The frame remembers the names looked up last by where their characters
// live: a buffer used again for another name of the same length must still
// find that other name, or nothing.
TEST_F(Lifecycle, ANameInAReusedBufferFindsItsOwnWidget)
{
    std::string name = "lbl";
    app::Label* lbl = &title.label(name);
    name = "arr";
    EXPECT_EQ(title.labels(name).size(), 2);
    EXPECT_EQ(title.label(name, 1).caption(), "b");
    name = "lbl";
    EXPECT_EQ(&title.label(name), lbl);
    // lbl is a single label, so the array accessor throws out_of_range for it.
    EXPECT_THROW((void)title.labels(name), std::out_of_range) << "lbl is no array";
    name = "tim";
    // tim exists but is a Timer, which label() refuses with invalid_argument rather than
    // out_of_range.
    EXPECT_THROW((void)title.label(name), std::invalid_argument) << "tim is a timer";
    name = "xyz";
    EXPECT_THROW((void)title.label(name), std::out_of_range);

    std::string screen = "Game";
    EXPECT_EQ(&title.form(screen), &game);
    // Same length as "Game" and in the same buffer, so a lookup keyed on where the characters live
    // would wrongly find Game.
    screen = "Gome";
    EXPECT_THROW((void)title.form(screen), std::out_of_range);
}

TEST_F(Lifecycle, AWriteThatLoadsTheScreenLandsAfterTheLoadHandler)
{
    title.hook("Form_Load", [&] { log.push_back("load sees " + title.label("lbl").caption()); });

    // The write loads Title first, so Form_Load still reads the description's "hello", and
    // lbl_Change fires only after the new caption lands.
    title.label("lbl").setCaption("bye");

    EXPECT_EQ(log, (Log{"load Title", "Title.Form_Load", "load sees hello", "Title.lbl_Change"}));
    EXPECT_EQ(title.label("lbl").caption(), "bye");
}

TEST_F(Lifecycle, StartShowsTheFirstScreenWhoseLoadLoadsAnotherHidden)
{
    // Like a start screen that stops the game screen's timer: the reference
    // loads the game screen, arming its timer, and the write disarms it.
    title.hook("Form_Load", [&] { game.timer("tim1").setEnabled(false); });

    // The reference to game inside Title's Form_Load loads Game, arming tim1, before Title is
    // shown; the hook's write disarms it.
    app.start();

    EXPECT_EQ(log, (Log{"load Title", "Title.Form_Load", "load Game", "show Title"}));
    EXPECT_EQ(app.active(), &title);
    EXPECT_TRUE(game.isLoaded());
    EXPECT_FALSE(game.isVisible());
    log.clear();
    // An armed 10 ms tim1 would have logged ticks all through this second.
    wait(1000);
    EXPECT_EQ(log, Log{}) << "the disarmed timer never ticked";
}

TEST_F(Lifecycle, ShowOfAnUnloadedScreenRunsItsLoadToTheEndBeforeTheCallerGoesOn)
{
    title.hook("Form_Load", [&] { log.push_back(title.isVisible() ? "load sees it shown" : "load sees it hidden"); });
    game.hook("tim2_Timer", [&] {
        title.Show();
        log.push_back("caller goes on");
    });
    // This reference loads Game; tim1 is turned off so only tim2's single tick at 200 ms reaches
    // the log, and the clear drops the load lines.
    game.timer("tim1").setEnabled(false);
    game.timer("tim2").setEnabled(true);
    log.clear();

    wait(200);

    // Title's load and Form_Load run, and the screen is shown, all inside the handler's Show call,
    // before "caller goes on".
    EXPECT_EQ(log, (Log{"Game.tim2_Timer @200", "load Title", "Title.Form_Load", "load sees it hidden", "show Title",
                        "caller goes on"}));
    EXPECT_TRUE(title.isVisible());
    EXPECT_EQ(app.active(), &title);
}

TEST_F(Lifecycle, ShowOfAHiddenScreenRunsNoLoadAndKeepsEveryValue)
{
    title.Show();
    title.label("lbl").setCaption("kept");
    title.button("cmdGo").setEnabled(false);
    title.Hide();
    log.clear();

    // Title is still loaded, so this Show logs no load and no Form_Load, and every value written
    // earlier stays.
    title.Show();

    EXPECT_EQ(log, (Log{"show Title"}));
    EXPECT_EQ(title.label("lbl").caption(), "kept");
    EXPECT_FALSE(title.button("cmdGo").enabled());
}

// --- Unload ------------------------------------------------------------------

TEST_F(Lifecycle, UnloadOfAScreenThatIsNotLoadedDoesNothing)
{
    // isLoaded is checked without loading Results, so neither the Unload nor the check leaves a
    // trace.
    results.Unload();
    EXPECT_EQ(log, Log{});
    EXPECT_FALSE(results.isLoaded());

    title.Show();
    title.Unload();
    // The second Unload finds Title unloaded and logs nothing; with the only shown screen gone,
    // none is active.
    title.Unload();
    EXPECT_EQ(log, (Log{"load Title", "Title.Form_Load", "show Title", "unload Title"}));
    EXPECT_EQ(app.active(), nullptr);
}

TEST_F(Lifecycle, AReloadedScreenComesBackWithItsDescriptionValues)
{
    title.Show();
    title.label("lbl").setCaption("changed");
    title.label("arr", 1).setCaption("z");
    title.label("arr", 1).setBackColor(0xC0FFC0);
    title.label("lbl").setVisible(false);
    title.button("cmdGo").setEnabled(false);
    title.setKeyPreview(true);
    title.timer("tim").setEnabled(true);

    title.Unload();
    log.clear();

    // The first reference after the Unload reloads Title hidden; the log shows no lbl_Change,
    // since captions come from the description.
    EXPECT_EQ(title.label("lbl").caption(), "hello");
    EXPECT_EQ(log, (Log{"load Title", "Title.Form_Load"})) << "reloaded hidden, with no Change for its captions";
    EXPECT_EQ(title.label("arr", 1).caption(), "b");
    // 0xFF from the description, not the 0xC0FFC0 written before the unload.
    EXPECT_EQ(title.label("arr", 1).backColor(), 0xFFu);
    EXPECT_TRUE(title.label("lbl").visible());
    EXPECT_TRUE(title.button("cmdGo").enabled());
    EXPECT_FALSE(title.keyPreview());
    EXPECT_FALSE(title.timer("tim").enabled());
    EXPECT_FALSE(title.isVisible());
    log.clear();
    // The timer enabled before the Unload ran at 100 ms and would have ticked about ten times in
    // this second.
    wait(1000);
    EXPECT_EQ(log, Log{}) << "the timer armed before the unload is gone";
}

TEST_F(Lifecycle, OwnVariablesOutliveUnloadReloadAndRestart)
{
    game.Show();
    // tim1 is turned off so its ticks add nothing; keyDown goes to Game, the active screen, which
    // counts each key in hits.
    game.timer("tim1").setEnabled(false);
    app.keyDown('A');
    app.keyDown('B');
    ASSERT_EQ(game.hits, 2);

    game.Unload();
    EXPECT_EQ(game.hits, 2);
    game.Show();
    app.keyDown('C');
    EXPECT_EQ(game.hits, 3);

    // Restart shows Title and leaves Game hidden, so Game must be shown again before the next key
    // reaches it.
    app.Restart();
    EXPECT_EQ(game.hits, 3);
    game.Show();
    app.keyDown('D');
    EXPECT_EQ(game.hits, 4);
}

TEST_F(Lifecycle, RestartUnloadsInRegistryOrderThenShowsTheFirstScreenAfresh)
{
    // Title's Form_Load disables tim1 again on each reload during Restart, keeping Game's ticks
    // out of the log.
    title.hook("Form_Load", [&] { game.timer("tim1").setEnabled(false); });
    results.hook("ReCmd_Click", [&] {
        results.Restart();
        log.push_back("handler goes on");
        results.label("lbl").setCaption("again");
    });
    // Loaded in the reverse of registry order, so the unloads show the order.
    results.Show();
    // Shown in the order Results, Game, Title, so an unload order of Title, Game, Results can only
    // come from registry order.
    game.Show();
    title.Show();
    title.label("lbl").setCaption("changed");
    results.Show();
    log.clear();

    // Restart runs inside the handler: it unloads all three, reloads Title, whose load loads Game,
    // and shows Title; then the handler goes on, and its label write reloads Results hidden.
    click(results, "ReCmd");

    EXPECT_EQ(log, (Log{"Results.ReCmd_Click", "unload Title", "unload Game", "unload Results", "load Title",
                        "Title.Form_Load", "load Game", "show Title", "handler goes on", "load Results"}));
    EXPECT_EQ(app.active(), &title);
    EXPECT_EQ(title.label("lbl").caption(), "hello");
    EXPECT_FALSE(game.isVisible());
    EXPECT_TRUE(results.isLoaded());
    EXPECT_FALSE(results.isVisible());
}

TEST_F(Lifecycle, AHandlerThatUnloadsItsOwnScreenRunsOnAndItsNextReferenceReloadsIt)
{
    // The shape of a question's close: show another screen, unload the own
    // one, then write the own screen's timer.
    game.Show();
    // These three writes differ from Game's description, so the reload's values show the
    // description was read again.
    game.timer("tim1").setEnabled(false);
    game.label("lbl1").setCaption("OK");
    game.setKeyPreview(false);
    game.hook("tim2_Timer", [&] {
        title.Show();
        game.Unload();
        log.push_back(game.isLoaded() ? "still loaded" : "unloaded, handler goes on");
        // The handler's write after its own screen's Unload reloads Game; the reload would leave
        // tim2 off anyway, and this write keeps it so.
        game.timer("tim2").setEnabled(false);
    });
    game.timer("tim2").setEnabled(true);
    log.clear();

    wait(200);

    EXPECT_EQ(log, (Log{"Game.tim2_Timer @200", "load Title", "Title.Form_Load", "show Title", "unload Game",
                        "unloaded, handler goes on", "load Game"}));
    EXPECT_TRUE(game.isLoaded());
    EXPECT_FALSE(game.isVisible());
    // lbl1's description gives no caption, so the reload clears the "OK".
    EXPECT_EQ(game.label("lbl1").caption(), "");
    EXPECT_TRUE(game.keyPreview());
    EXPECT_EQ(app.active(), &title);
    log.clear();
    // The reload at 200 ms rearmed tim1 at 10 ms, so within 25 ms it ticks at 210 and 220, and the
    // next tick at 230 lies beyond.
    wait(25);
    EXPECT_EQ(log, (Log{"Game.tim1_Timer @210", "Game.tim1_Timer @220"})) << "the reloaded timer is armed afresh";
}

} // namespace
