// The screens around play: title, ready, results and time-over.

#include "screens/NumberText.h"
#include "support/GameDriver.h"
#include "support/TrackingShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::GameDriver;
using testing_support::kCtrl;

bool enabled(GameDriver& d, std::string_view button)
{
    // Reads the enabled state of a button on the title screen Form1.
    return d.screen("Form1").button(button).enabled();
}

TEST(TitleScreen, StartsInTheChoosingStateWithTheGameScreenLoadedAndStill)
{
    GameDriver d;
    d.app.start();
    EXPECT_TRUE(d.screen("Form1").isVisible());
    // The focus starts on cmd1 while OK and START are disabled.
    EXPECT_EQ(d.screen("Form1").focusedButton(), d.screen("Form1").find("cmd1"));
    EXPECT_FALSE(enabled(d, "cmdok"));
    EXPECT_FALSE(enabled(d, "cmd4"));
    app::Screen& game = d.screen("Form3");
    // The game screen is loaded at start but stays hidden.
    EXPECT_TRUE(game.isLoaded());
    EXPECT_FALSE(game.isVisible());
    // nextDue being empty shows no timer is scheduled at all.
    EXPECT_FALSE(d.app.nextDue().has_value()) << "no timer runs before START";
    EXPECT_EQ(game.label("Hlbl1").caption(), "1");
    EXPECT_EQ(game.label("Hlbl2").caption(), "1");
}

TEST(TitleScreen, LastLevelChosenBeforeOkIsTheOneStarted)
{
    GameDriver d;
    d.app.start();
    // cmd3, cmd1, cmd2 in that order; only the last choice, level 2, is kept in lbl2 and Lbl3.
    d.click("Form1", "cmd3");
    d.click("Form1", "cmd1");
    d.click("Form1", "cmd2");
    EXPECT_EQ(d.caption("Form1", "lbl2"), "セミプロ・モード");
    EXPECT_EQ(d.caption("Form1", "Lbl3"), "2");
    // Before OK, START is disabled and its click leaves the title showing.
    d.click("Form1", "cmd4");
    EXPECT_TRUE(d.screen("Form1").isVisible()) << "START is disabled until OK";
    // OK locks the choice by disabling all three level buttons and itself.
    d.click("Form1", "cmdok");
    for (const char* b : {"cmd1", "cmd2", "cmd3", "cmdok"})
        EXPECT_FALSE(enabled(d, b)) << b;
    d.click("Form1", "cmd4");
    EXPECT_FALSE(d.screen("Form1").isVisible());
    EXPECT_TRUE(d.screen("Form4").isVisible());
    // The mode name chosen on the title is carried to the ready screen's Lbl3.
    EXPECT_EQ(d.caption("Form4", "Lbl3"), "セミプロ・モード");
    EXPECT_TRUE(d.screen("Form3").timer("tim1").enabled());
}

TEST(TitleScreen, EachLevelShowsItsModeNameHereAndOnTheReadyScreen)
{
    // Indexed by level minus one.
    const char* const names[] = {"ビギナー・モード", "セミプロ・モード", "プロ・モード"};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        GameDriver d;
        d.startGame(level);
        EXPECT_EQ(d.caption("Form1", "lbl2"), names[level - 1]);
        EXPECT_EQ(d.caption("Form4", "Lbl3"), names[level - 1]);
    }
}

TEST(TitleScreen, PlayableFromTheKeyboardAlone)
{
    GameDriver d;
    d.app.start();
    // Alt with a letter or digit reaches buttons by their access keys; the mode name shown later
    // proves level 3 was chosen.
    d.press('3', app::kAltKey);
    d.press('Q', app::kAltKey);
    // OK disabled itself and passed the focus on to START.
    d.press(app::kKeyEnter);
    EXPECT_TRUE(d.screen("Form4").isVisible());
    EXPECT_EQ(d.caption("Form4", "Lbl3"), "プロ・モード");
}

TEST(ReadyScreen, CtrlOpensAQuestionAtTheChosenLevel)
{
    struct Row {
        int level;
        const char* limitTimer;
        const char* message;
    };
    // Each level has its own limit timer and its own message in Lbl5.
    for (const Row& row : {Row{1, "Tim4", "考えれる時間は「５秒」です"}, Row{2, "Tim5", "考えれる時間は「３秒」です"},
                           Row{3, "Tim6", "考えれる時間は「1.8秒」です"}}) {
        SCOPED_TRACE(row.level);
        GameDriver d;
        d.startGame(row.level);
        // Index 5 is the key captioned 6, checked in lbl1 below.
        d.keys.draw(5);
        d.wait(10);
        // Ctrl opens the question even with Shift held.
        d.press(kCtrl, app::kShiftKey);
        app::Screen& game = d.screen("Form3");
        EXPECT_TRUE(game.isVisible());
        // The game screen becomes the active one and the ready screen hides.
        EXPECT_EQ(d.app.active(), &game);
        EXPECT_FALSE(d.screen("Form4").isVisible());
        EXPECT_EQ(game.label("lbl1").caption(), "6");
        // tim1 stops, freezing the target, while Tim3 and the level's limit timer start.
        EXPECT_FALSE(game.timer("tim1").enabled());
        EXPECT_TRUE(game.timer("Tim3").enabled());
        EXPECT_TRUE(game.timer(row.limitTimer).enabled());
        EXPECT_EQ(game.label("Lbl5").caption(), row.message);
        d.wait(50);
        EXPECT_EQ(game.label("lbl1").caption(), "6") << "the target stays frozen";
    }
}

TEST(ReadyScreen, FlashesOnceAfterEachAnswerAndCtrlWorksDuringIt)
{
    GameDriver d;
    d.startGame(1);
    const auto prompt = [&] { return d.caption("Form4", "lbl2"); };
    // Answered at 300 ms; the prompt has not yet changed when answer returns.
    d.answer("W", 300);
    EXPECT_EQ(prompt(), "Push  [ Ctrl ]");
    d.wait(100);
    // 100 ms later the preparing text shows with a back colour of 0xFF.
    EXPECT_EQ(prompt(), "Key Closed");
    EXPECT_EQ(d.screen("Form4").label("lbl2").backColor(), 0xFFu);
    EXPECT_EQ(d.caption("Form4", "lbl1"), "ただいま準備中！");
    // Ctrl opens a question even while the ready screen is flashing.
    d.press(kCtrl);
    EXPECT_TRUE(d.screen("Form3").isVisible());
    d.wait(100);
    // The flash still ends on time, 200 ms after the answer, although the game screen is showing.
    EXPECT_EQ(prompt(), "Push  [ Ctrl ]");
    EXPECT_EQ(d.screen("Form4").label("lbl1").backColor(), 0xFFFFC0u);
}

// The two prompt lines as the player sees them.
struct PromptLines {
    // Caption and back colour of lbl1 on the ready screen.
    std::string prompt;
    app::Color promptColor;
    // Caption and back colour of lbl2 on the ready screen.
    std::string ctrlLine;
    app::Color ctrlLineColor;
    // Defaulted equality lets watch tell when anything on either line changed.
    bool operator==(const PromptLines&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PromptLines& lines)
{
    // Prints for gtest failure messages, with colours in hex; std::dec then restores decimal
    // output on the stream.
    return out << '"' << lines.prompt << "\" " << std::hex << lines.promptColor << " \"" << lines.ctrlLine << "\" "
               << lines.ctrlLineColor << std::dec;
}

TEST(ReadyScreen, FlashesOnceAtEachReturnInItsColoursAndNotAtTheFirst)
{
    const PromptLines prompt{"準備が出来たら「コントロール・キ」を押してネ！", 0xFFFFC0, "Push  [ Ctrl ]", 0xFFFF80};
    const PromptLines preparing{"ただいま準備中！", 0xFFC0C0, "Key Closed", 0xFF};
    GameDriver d;
    app::Screen& ready = d.screen("Form4");
    // Every change of the prompt lines over the next ms milliseconds, with
    // the millisecond it showed at.
    using Changes = std::vector<std::pair<int, PromptLines>>;
    // Samples ms + 1 times, from 0 to ms inclusive, with ms waits of 1 ms, so the last change
    // before ms is still seen.
    const auto watch = [&](int ms) {
        Changes changes;
        for (int t = 0; t <= ms; ++t) {
            const PromptLines now{ready.label("lbl1").caption(), ready.label("lbl1").backColor(),
                                  ready.label("lbl2").caption(), ready.label("lbl2").backColor()};
            // A sample is kept only when it differs from the last one kept, so each entry marks
            // the millisecond of a change.
            if (changes.empty() || changes.back().second != now)
                changes.emplace_back(t, now);
            if (t < ms)
                d.wait(1);
        }
        return changes;
    };
    d.startGame(1);
    // The first entry after START shows the prompt for a whole second with no flash.
    EXPECT_EQ(watch(1000), (Changes{{0, prompt}}));
    for (const char* key : {"W", "E"}) {
        SCOPED_TRACE(key);
        d.answer(key, 300);
        ASSERT_TRUE(ready.isVisible());
        // After each answer: the prompt at 0, the preparing lines at 100 ms and the prompt again
        // at 200 ms, then nothing more for the rest of the second.
        EXPECT_EQ(watch(1000), (Changes{{0, prompt}, {100, preparing}, {200, prompt}}));
        // Both ready-screen timers end with the flash and are not left running.
        EXPECT_FALSE(ready.timer("Tim1").enabled());
        EXPECT_FALSE(ready.timer("Tim2").enabled());
    }
}

TEST(ReadyScreen, NoKeyButCtrlDoesAnything)
{
    GameDriver d;
    d.startGame(1);
    d.wait(5);
    // All 256 codes are tried, plain and with Shift.
    for (int code = 0; code < 256; ++code) {
        // Space and Enter press END, which holds the focus.
        if (code == kCtrl || code == app::kKeySpace || code == app::kKeyEnter)
            continue;
        d.press(code);
        d.press(code, app::kShiftKey);
        // ASSERT stops at the first code that opens a question, naming it.
        ASSERT_FALSE(d.screen("Form3").isVisible()) << "key code " << code << " opened a question";
    }
    // The ready screen keeps the focus and neither count moves.
    EXPECT_EQ(d.app.active(), &d.screen("Form4"));
    EXPECT_EQ(d.caption("Form4", "Slbl"), "0");
    EXPECT_EQ(d.caption("Form4", "Mlbl"), "0");
    d.press(kCtrl);
    EXPECT_TRUE(d.screen("Form3").isVisible());
}

TEST(ReadyScreen, HeldCtrlOpensOneQuestion)
{
    GameDriver d;
    d.startGame(1);
    // The question is already open, so each further Ctrl reaches the game screen.
    d.openQuestion("L");
    for (int i = 0; i < 10; ++i)
        d.press(kCtrl);
    // Repeated Ctrl is not judged as a miss and the question stays open.
    EXPECT_EQ(d.caption("Form4", "Mlbl"), "0");
    EXPECT_TRUE(d.screen("Form3").isVisible());
}

TEST(ReadyScreen, KeyboardButtonShowsTheKeyboardAndKeepsCtrlWorking)
{
    GameDriver d;
    d.startGame(1);
    d.keys.draw(d.indexOf("J"));
    d.wait(2);
    d.click("Form4", "Command2");
    EXPECT_TRUE(d.screen("Form2").isVisible());
    // The keyboard window appears but the ready screen stays active, so Ctrl still reaches it.
    EXPECT_EQ(d.app.active(), &d.screen("Form4"));
    // The drawn target J is already red in the keyboard window when it opens.
    EXPECT_EQ(d.screen("Form2").label("Label1", d.indexOf("J")).backColor(), 0xFFu);
    d.app.activate(d.screen("Form2"));
    // With the keyboard window active, Ctrl is not passed on to open a question.
    d.press(kCtrl);
    EXPECT_FALSE(d.screen("Form3").isVisible()) << "the keyboard window takes no Ctrl";
    d.app.activate(d.screen("Form4"));
    d.press(kCtrl);
    EXPECT_TRUE(d.screen("Form3").isVisible());
}

TEST(Ending, EndFromEveryScreenThatOffersIt)
{
    struct Row {
        const char* what;
        void (*reach)(GameDriver&);
        // Key code and shift state, used only when button is null.
        std::int16_t key;
        std::int16_t shift;
        // Screen and button to click; null when the row presses a key instead.
        const char* screen;
        const char* button;
    };
    const auto ready = [](GameDriver& d) { d.startGame(1); };
    const auto results = [](GameDriver& d) {
        d.startGame(1);
        for (int q = 0; q < 60; ++q)
            d.answer("A", 900);
    };
    const auto timeOver = [](GameDriver& d) {
        // Level 3 with a question left open, so the game ends on the time-over window.
        d.startGame(3);
        d.openQuestion("A");
        d.wait(1700);
    };
    const Row rows[] = {
        {"ready END button", ready, 0, 0, "Form4", "Command1"},
        {"ready Space on END", ready, app::kKeySpace, 0, nullptr, nullptr},
        {"ready Enter on END", ready, app::kKeyEnter, 0, nullptr, nullptr},
        {"ready Alt+E", ready, 'E', app::kAltKey, nullptr, nullptr},
        {"results END", results, 0, 0, "Form6", "Cmd1"},
        {"results Space", results, app::kKeySpace, 0, nullptr, nullptr},
        {"time-over END", timeOver, 0, 0, "Form7", "Cmd2Command4"},
        {"time-over Enter", timeOver, app::kKeyEnter, 0, nullptr, nullptr},
    };
    // Each row reaches its screen in a fresh GameDriver, checked not to have ended before the
    // action.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameDriver d;
        row.reach(d);
        ASSERT_FALSE(d.app.ended());
        if (row.button)
            d.click(row.screen, row.button);
        else
            d.press(row.key, row.shift);
        EXPECT_TRUE(d.app.ended());
        // Nothing runs after the end: not even the target timer.
        const std::string target = d.caption("Form3", "lbl1");
        d.keys.draw(35);
        d.wait(100);
        EXPECT_EQ(d.caption("Form3", "lbl1"), target);
    }
}

// From the ready screen to an end screen of a level-1 game: the results
// after a whole game ("Form6"), or the time-over window after a question
// left unanswered ("Form7").
void playToTheEnd(GameDriver& d, std::string_view endScreen)
{
    // Sixty answers at 900 ms use up the game and show the results.
    if (endScreen == "Form6") {
        for (int q = 0; q < 60; ++q)
            d.answer("A", 900);
    } else {
        // Left unanswered, the level-1 question runs past its limit within 5000 ms.
        d.openQuestion("A");
        d.wait(5000);
    }
}

TEST(Restart, FromEitherEndScreenBackToAFreshTitle)
{
    for (const char* endScreen : {"Form6", "Form7"}) {
        SCOPED_TRACE(endScreen);
        GameDriver d;
        d.startGame(1);
        playToTheEnd(d, endScreen);
        ASSERT_TRUE(d.screen(endScreen).isVisible());
        // ReCmd is the restart button on both end screens.
        d.click(endScreen, "ReCmd");
        // The keyboard, ready and end screens are unloaded, not just hidden.
        for (const char* s : {"Form2", "Form4", "Form6", "Form7"})
            EXPECT_FALSE(d.screen(s).isLoaded()) << s;
        EXPECT_TRUE(d.screen("Form1").isVisible());
        // The title comes back with no level chosen, Lbl3 at 0, OK disabled and cmd1 enabled
        // again.
        EXPECT_EQ(d.caption("Form1", "lbl2"), "");
        EXPECT_EQ(d.caption("Form1", "Lbl3"), "0");
        EXPECT_FALSE(enabled(d, "cmdok"));
        EXPECT_TRUE(enabled(d, "cmd1"));
        // Hlbl1 on the game screen is back to 1 and no timer is scheduled, as at first start.
        EXPECT_EQ(d.caption("Form3", "Hlbl1"), "1");
        EXPECT_FALSE(d.app.nextDue().has_value());
    }
}

// Every move from screen to screen in a game hides a window: the window
// system must always see the next one activated first.
TEST(ScreenToScreen, TheKeyboardNeverLeavesTheProgramBetweenWindows)
{
    for (const char* endScreen : {"Form6", "Form7"}) {
        SCOPED_TRACE(endScreen);
        GameDriver d;
        // tracker follows activations of d.app; shell models the window system on top of it.
        app::ActivationTracker tracker(d.app);
        testing_support::TrackingShell shell(d.app, tracker);
        d.app.setShell(&shell);
        const auto check = [&](const char* move) {
            // The keyboard must never have been given to another program at any point so far.
            EXPECT_FALSE(shell.windows.handedToAnotherProgram) << move;
            // The window the shell thinks active must be the one for the program's active screen.
            EXPECT_EQ(shell.windows.active, shell.windowOf(*d.app.active())) << move;
        };
        d.startGame(1); // the title screen hides itself, then shows the ready screen
        check("title to ready");
        d.click("Form4", "Command2");
        check("keyboard window");
        d.answer("A", 300); // Ctrl: the game screen; the pause: back to the ready screen
        check("a question");
        playToTheEnd(d, endScreen);
        ASSERT_TRUE(d.screen(endScreen).isVisible());
        check("the end screen");
        d.click(endScreen, "ReCmd");
        check("restart");
        EXPECT_TRUE(d.screen("Form1").isVisible());
        // Each of these screens must have been hidden at least once along the way.
        for (const char* hidden : {"Form1", "Form4", "Form3"})
            EXPECT_NE(std::find(shell.windows.steps.begin(), shell.windows.steps.end(), std::string("hide ") + hidden),
                      shell.windows.steps.end())
                << hidden;
        // shell is destroyed before d, so the pointer to it is cleared first.
        d.app.setShell(nullptr);
    }
}

struct ResultRow {
    const char* correct;
    const char* misses;
    // Expected Lbl8 text, printed with up to 15 significant digits.
    const char* accuracy;
    // Expected Lbl1 text, one of the four ratings below.
    const char* rating;
};

class ResultsScreen : public ::testing::TestWithParam<ResultRow> {};

TEST_P(ResultsScreen, ShowsAccuracyAndRatingForTheCounts)
{
    GameDriver d;
    d.startGame(1);
    // Writing the counts straight into the ready screen's captions; the results screen reads them
    // from there when shown.
    d.screen("Form4").label("Slbl").setCaption(GetParam().correct);
    d.screen("Form4").label("Mlbl").setCaption(GetParam().misses);
    // Showing Form6 alone fills in every result and leaves the game screen hidden.
    d.screen("Form6").Show();
    EXPECT_EQ(d.caption("Form6", "Lbl6"), GetParam().correct);
    EXPECT_EQ(d.caption("Form6", "Lbl7"), GetParam().misses);
    EXPECT_EQ(d.caption("Form6", "Lbl8"), GetParam().accuracy);
    EXPECT_EQ(d.caption("Form6", "Lbl1"), GetParam().rating);
    EXPECT_FALSE(d.screen("Form3").isVisible());
}

constexpr const char* kGreat = "おぉ！グレート！！";
constexpr const char* kVeryGood = "ベリーグッド！！";
constexpr const char* kGood = "なかなかグッドですね！";
constexpr const char* kMadamada = "まだまだですね！がんばって！！";

// In these rows the rating follows the correct count alone: 60 and 32767 give kGreat, 55 and 59
// kVeryGood, 40 to 54 kGood, 39 and below kMadamada, whatever the misses; 0 and 0 gives an
// accuracy of 100.
INSTANTIATE_TEST_SUITE_P(
    Counts, ResultsScreen,
    ::testing::Values(ResultRow{"45", "5", "90", kGood}, ResultRow{"7", "1", "87.5", kMadamada},
                      ResultRow{"50", "3", "94.3396226415094", kGood}, ResultRow{"2", "1", "66.6666666666667", kMadamada},
                      ResultRow{"0", "4", "0", kMadamada}, ResultRow{"12", "0", "100", kMadamada},
                      ResultRow{"0", "0", "100", kMadamada}, ResultRow{"60", "0", "100", kGreat},
                      ResultRow{"59", "0", "100", kVeryGood}, ResultRow{"55", "0", "100", kVeryGood},
                      ResultRow{"54", "0", "100", kGood}, ResultRow{"40", "0", "100", kGood},
                      ResultRow{"39", "0", "100", kMadamada}, ResultRow{"32767", "32767", "50", kGreat}));

// Counts cross screens as label texts; the number is read as far as the
// text spells one, alike on every compiler's library.
TEST(NumberText, ReadsAsMuchOfTheTextAsSpellsANumber)
{
    // Leading spaces are skipped and reading stops at the first character that cannot extend the
    // number; an exponent with no digits is dropped, as in 1e, and full-width digits read as 0.
    const std::vector<std::pair<std::string, double>> cases = {
        {"12", 12},           {"", 0},        {"  7", 7},     {"87.5", 87.5},     {"-2", -2},
        {"3 4", 3},           {"3abc", 3},    {"abc", 0},     {"-", 0},           {".", 0},
        {".5", 0.5},          {"5.", 5},      {"1e3", 1000},  {"1e", 1},          {"2E-1x", 0.2},
        {"32767", 32767},     {"0.1", 0.1},   {"１２", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(screens::valueOf(text), value) << '"' << text << '"';
    // generalText gives back these texts exactly: 15 significant digits with no trailing zeros.
    for (const char* text : {"66.6666666666667", "94.3396226415094", "0.00152590218966964"})
        EXPECT_EQ(screens::generalText(screens::valueOf(text)), text);
}

} // namespace
