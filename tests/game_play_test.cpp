// Whole games and single questions, played in virtual time.

#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace {

using testing_support::GameDriver;
using testing_support::kCtrl;

struct Fixture : ::testing::Test {
    GameDriver d;

    // Visibility alone is checked, so a screen that is loaded but hidden counts as not shown.
    bool shown(std::string_view name) { return d.screen(name).isVisible(); }
    // Slbl on the ready screen holds the correct count as text; the tests read it there, not from
    // the game object.
    std::string slbl() { return d.caption("Form4", "Slbl"); }
    // Mlbl on the ready screen holds the miss count as text, matching MissCount.
    std::string mlbl() { return d.caption("Form4", "Mlbl"); }
};

using GamePlay = Fixture;

TEST_F(GamePlay, LevelOneGameEndsOnResultsWithWhatWasJudged)
{
    d.startGame(1);
    // Each question: one wrong key, then the right one 2500 ms in, so each
    // adds two countdown ticks and the 30th runs out before its answer.
    int questions = 0;
    // The bound of 100 ends the loop if the results screen never appears, so a fault fails the
    // expectations instead of hanging.
    while (!shown("Form6") && questions < 100) {
        d.openQuestion("K");
        d.press("J");
        // 2500 ms is within the level-1 limit, so the question stays open until the right key is
        // pressed.
        d.wait(2500);
        // Only the 30th question reaches this break, before its right key, so it adds a miss but
        // no hit.
        if (shown("Form6"))
            break;
        d.press("K");
        // The 200 ms lets the pause after a hit end before the next question is opened.
        d.wait(200);
        ++questions;
    }
    // The break skips the increment, so the 30th, unanswered question is not counted.
    EXPECT_EQ(questions, 29);
    // 29 hits against 30 misses, one wrong key in every question including the last.
    EXPECT_EQ(d.caption("Form6", "Lbl6"), "29");
    EXPECT_EQ(d.caption("Form6", "Lbl7"), "30");
    // Accuracy is hits over all judged keys, times 100: 29 / (29 + 30) × 100 = 49.1525423728814 in
    // 15 significant digits.
    EXPECT_EQ(d.caption("Form6", "Lbl8"), "49.1525423728814");
    EXPECT_EQ(d.caption("Form6", "Lbl1"), "まだまだですね！がんばって！！");
    EXPECT_FALSE(shown("Form3"));
    EXPECT_FALSE(shown("Form4"));
    // Once the results show, none of the game screen's seven timers is left running.
    for (const char* t : {"Mtim1", "tim1", "tim2", "Tim3", "Tim4", "Tim5", "Tim6"})
        EXPECT_FALSE(d.screen("Form3").timer(t).enabled()) << t;
}

TEST_F(GamePlay, SixtyQuickAnswersRateGreat)
{
    d.startGame(2);
    // Answered at 900 ms, the first tick falls in the pause: one tick each.
    for (int q = 0; q < 60 && !shown("Form6"); ++q)
        d.answer("A", 900);
    ASSERT_TRUE(shown("Form6"));
    EXPECT_EQ(d.caption("Form6", "Lbl6"), "60");
    // No wrong key was pressed, so 60 / 60 gives exactly 100.
    EXPECT_EQ(d.caption("Form6", "Lbl8"), "100");
    EXPECT_EQ(d.caption("Form6", "Lbl1"), "おぉ！グレート！！");
    EXPECT_FALSE(shown("Form4")) << "the pause was stopped by the results screen";
}

TEST_F(GamePlay, ThreeMissesThenAHitCountBoth)
{
    d.startGame(1);
    // openQuestion draws Q as the target and opens the question, so the presses that follow are
    // judged against it.
    d.openQuestion("Q");
    for (const char* wrong : {"W", "E", "1"})
        d.press(wrong);
    // Each wrong key, letter or digit, adds one miss at once.
    EXPECT_EQ(mlbl(), "3");
    d.press("Q");
    EXPECT_EQ(slbl(), "1");
    // The game's own counters agree with the captions shown on the ready screen.
    EXPECT_EQ(d.game().MissCount, 3);
    EXPECT_EQ(d.game().CorrectCount, 1);
}

TEST_F(GamePlay, KeysAreJudgedByCodeWhateverShiftAndOnlyTableKeysCount)
{
    struct Row {
        const char* what;
        int keyCode;
        // Shift state passed with the press; the rows show it never changes the judgement.
        std::int16_t shift;
        const char* target;
        // Whether the press adds to the correct count.
        bool correct;
        // Whether a wrong press counts as a miss; keys outside the key table add nothing.
        bool counted;
    };
    const Row rows[] = {
        {"letter", 'A', 0, "A", true, true},
        {"letter with Shift", 'A', 1, "A", true, true},
        {"zero key answers 00", '0', 0, "00", true, true},
        {"letter O is not 00", 'O', 0, "00", false, true},
        {"digit with Shift", '1', 1, "1", true, true},
        {"keypad 1 is no key", 97, 0, "1", false, false},
        {"Space is no key", 32, 0, "A", false, false},
        {"Ctrl is no key", kCtrl, 0, "A", false, false},
    };
    // Each row plays in its own GameDriver, so counts start at zero and no row sees another's
    // target.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameDriver g;
        g.startGame(1);
        g.openQuestion(row.target);
        g.press(row.keyCode, row.shift);
        EXPECT_EQ(g.caption("Form4", "Slbl"), row.correct ? "1" : "0");
        // A miss is recorded only for a counted key that was wrong; a right key or a key outside
        // the table leaves Mlbl at 0.
        EXPECT_EQ(g.caption("Form4", "Mlbl"), row.counted && !row.correct ? "1" : "0");
        // lbl3 on the game screen appears only after a correct key.
        EXPECT_EQ(g.screen("Form3").label("lbl3").visible(), row.correct);
    }
}

TEST_F(GamePlay, EveryKeyHasItsCaptionsPlacesCodeAndProcedures)
{
    // The 36 keys written out apart from the program's own table: index,
    // caption on the game screen and on the keyboard window, key code, key
    // and highlight procedures, places (twips) on both screens.
    struct Row {
        // Position of the key in Label1 arrays on both screens.
        int index;
        const char* caption;
        const char* keyboardCaption;
        int keyCode;
        const char* keyProc;
        const char* highlightProc;
        // Left and top in twips: the game screen steps 480 across and 480 down from a top of 120,
        // while each keyboard row starts 240 further right than the one above it, e.g. Q at (0,
        // 600) and (840, 480).
        int gameLeft, gameTop, keyboardLeft, keyboardTop;
    };
    // clang-format off
    const Row rows[] = {
        { 0, "1",  "１",   49, "Go1",  "L0",     0,  120,  600,    0},
        { 1, "2",  "2",   50, "Go2",  "L1",   480,  120, 1080,    0},
        { 2, "3",  "3",   51, "Go3",  "L2",   960,  120, 1560,    0},
        { 3, "4",  "4",   52, "Go4",  "L3",  1440,  120, 2040,    0},
        { 4, "5",  "5",   53, "Go5",  "L4",  1920,  120, 2520,    0},
        { 5, "6",  "6",   54, "Go6",  "L5",  2400,  120, 3000,    0},
        { 6, "7",  "7",   55, "Go7",  "L6",  2880,  120, 3480,    0},
        { 7, "8",  "8",   56, "Go8",  "L7",  3360,  120, 3960,    0},
        { 8, "9",  "9",   57, "Go9",  "L8",  3840,  120, 4440,    0},
        { 9, "00", "00",  48, "Go00", "L9",  4320,  120, 4920,    0},
        {10, "Q",  "Q",   81, "GoQ",  "L10",    0,  600,  840,  480},
        {11, "W",  "W",   87, "GoW",  "L11",  480,  600, 1320,  480},
        {12, "E",  "E",   69, "GoE",  "L12",  960,  600, 1800,  480},
        {13, "R",  "R",   82, "GoR",  "L13", 1440,  600, 2280,  480},
        {14, "T",  "T",   84, "GoT",  "L14", 1920,  600, 2760,  480},
        {15, "Y",  "Y",   89, "GoY",  "L15", 2400,  600, 3240,  480},
        {16, "U",  "U",   85, "GoU",  "L16", 2880,  600, 3720,  480},
        {17, "I",  "I",   73, "GoI",  "L17", 3360,  600, 4200,  480},
        {18, "O",  "O",   79, "GoO",  "L18", 3840,  600, 4680,  480},
        {19, "P",  "P",   80, "GoP",  "L19", 4320,  600, 5160,  480},
        {20, "A",  "A",   65, "GoA",  "L20",    0, 1080, 1200,  960},
        {21, "S",  "S",   83, "GoS",  "L21",  480, 1080, 1680,  960},
        {22, "D",  "D",   68, "GoD",  "L22",  960, 1080, 2160,  960},
        {23, "F",  "F",   70, "GoF",  "L23", 1440, 1080, 2640,  960},
        {24, "G",  "G",   71, "GoG",  "L24", 1920, 1080, 3120,  960},
        {25, "H",  "H",   72, "GoH",  "L25", 2400, 1080, 3600,  960},
        {26, "J",  "J",   74, "GoJ",  "L26", 2880, 1080, 4080,  960},
        {27, "K",  "K",   75, "GoK",  "L27", 3360, 1080, 4560,  960},
        {28, "L",  "L",   76, "GoL",  "L28", 3840, 1080, 5040,  960},
        {29, "Z",  "Z",   90, "GoZ",  "L29",    0, 1560, 1440, 1440},
        {30, "X",  "X",   88, "GoX",  "L30",  480, 1560, 1920, 1440},
        {31, "C",  "C",   67, "GoC",  "L31",  960, 1560, 2400, 1440},
        {32, "V",  "V",   86, "GoV",  "L32", 1440, 1560, 2880, 1440},
        {33, "B",  "B",   66, "GoB",  "L33", 1920, 1560, 3360, 1440},
        {34, "N",  "N",   78, "GoN",  "L34", 2400, 1560, 3840, 1440},
        {35, "M",  "M",   77, "GoM",  "L35", 2880, 1560, 4320, 1440},
    };
    // clang-format on
    ASSERT_EQ(std::size(rows), 36u);
    d.startGame(1);
    d.click("Form4", "Command2"); // loads the keyboard window
    int answered = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        // References to the layout records, taken once, so positions can be checked against the
        // table without going through captions.
        const app::WidgetDesc& cap = d.screen("Form3").label("Label1", row.index).desc();
        const app::WidgetDesc& keyboardCap = d.screen("Form2").label("Label1", row.index).desc();
        EXPECT_EQ(d.caption("Form3", "Label1", row.index), row.caption);
        EXPECT_EQ(d.caption("Form2", "Label1", row.index), row.keyboardCaption);
        EXPECT_EQ(std::pair(cap.left, cap.top), std::pair(row.gameLeft, row.gameTop));
        EXPECT_EQ(std::pair(keyboardCap.left, keyboardCap.top), std::pair(row.keyboardLeft, row.keyboardTop));

        // Calling the highlight procedure directly, outside any question, must still leave exactly
        // one red key, so no earlier row's highlight survives.
        d.game().call(row.highlightProc);
        EXPECT_EQ(d.redKeys(), 1);
        EXPECT_EQ(d.screen("Form2").label("Label1", row.index).backColor(), 0xFFu);

        // Drawn as the target, the key is answered by its code, and again
        // by its key procedure.
        for (const bool byCode : {true, false}) {
            // keys.draw fixes the next target index, and the 5 ms wait lets the drawing timer
            // place it in lbl1 before Ctrl freezes it.
            d.keys.draw(row.index);
            d.wait(5);
            d.press(kCtrl);
            ASSERT_TRUE(shown("Form3"));
            EXPECT_EQ(d.caption("Form3", "lbl1"), row.caption);
            if (byCode)
                d.press(row.keyCode);
            else
                d.game().call(row.keyProc);
            // lbl9 shows the key just answered, the same text as the target.
            EXPECT_EQ(d.caption("Form3", "lbl9"), row.caption);
            EXPECT_EQ(slbl(), std::to_string(++answered));
            // Waiting out the pause reloads the game screen for the next draw.
            d.wait(200);
        }
    }
    // None of the 72 answers was judged wrong.
    EXPECT_EQ(mlbl(), "0");
}

TEST(Targets, TheProgramsUnseededSourceStaysBelowOneAndDrawsEveryKey)
{
    game::UnseededRandom source;
    // 1 << 20 is 1048576 draws, all required to fall in [0, 1).
    for (int i = 0; i < 1 << 20; ++i) {
        const float r = source.next();
        ASSERT_TRUE(r >= 0.0f && r < 1.0f) << r << " at draw " << i;
    }

    // Built by hand rather than with GameDriver, so targets come from UnseededRandom and not from
    // forced draws.
    app::ManualClock clock;
    app::Application program(clock);
    game::UnseededRandom random;
    screens::addAll(program, random);
    program.start();
    // Level 1, OK, then START, the same clicks a player makes on the title screen.
    for (const char* button : {"cmd1", "cmdok", "cmd4"})
        program.click(*program.screen("Form1").find(button));
    std::set<std::string> drawn;
    // Sampling lbl1 every millisecond for 2000 ms must see all 36 key captions drawn.
    for (int ms = 0; ms < 2000; ++ms) {
        app::runFor(program, clock, 1);
        drawn.insert(program.screen("Form3").label("lbl1").caption());
    }
    EXPECT_EQ(drawn.size(), 36u);
}

TEST_F(GamePlay, MissLabelBlinksEvery100msUntilTheHit)
{
    d.startGame(1);
    d.openQuestion("Z");
    d.press("X");
    const auto miss = [&]() -> app::Label& { return d.screen("Form3").label("lbl4"); };
    // The miss label starts hidden and first appears 100 ms after the miss.
    EXPECT_FALSE(miss().visible());
    d.wait(100);
    EXPECT_TRUE(miss().visible());
    d.wait(50);
    // At 150 ms; the label still hides at 200 ms, so the second miss neither restarts the 100 ms
    // rhythm nor shifts it by 50 ms.
    d.press("C"); // a further miss keeps the rhythm
    d.wait(50);
    EXPECT_FALSE(miss().visible());
    d.wait(100);
    EXPECT_TRUE(miss().visible());
    d.press("Z");
    // At 450 ms the label is still showing, so after the hit at 300 ms no further toggle happened.
    d.wait(150);
    EXPECT_TRUE(miss().visible()) << "the hit stops the blink where it is";
}

TEST_F(GamePlay, KeysDuringThePauseAreNotJudged)
{
    d.startGame(1);
    d.openQuestion("M");
    d.press("M");
    // 100 ms after the hit the pause is still on; the M and N presses that follow are ignored.
    d.wait(100);
    d.press("M");
    d.press("N");
    d.wait(100);
    // Only the hit before the pause is counted; M repeated and N add nothing.
    EXPECT_EQ(slbl(), "1");
    EXPECT_EQ(mlbl(), "0");
    EXPECT_TRUE(shown("Form4"));
    EXPECT_FALSE(shown("Form3"));
}

TEST_F(GamePlay, AfterThePauseTheGameScreenIsReloadedAndDrawingAgain)
{
    d.startGame(1);
    d.openQuestion("P");
    d.press("Q");
    d.press("P");
    d.wait(200);
    // After the 200 ms pause the game screen is loaded again but hidden, with key preview on and
    // its hit and miss labels reset.
    app::Screen& game = d.screen("Form3");
    EXPECT_TRUE(game.isLoaded());
    EXPECT_FALSE(game.isVisible());
    EXPECT_TRUE(game.keyPreview());
    EXPECT_FALSE(game.label("lbl3").visible());
    EXPECT_FALSE(game.label("lbl4").visible());
    // Hlbl1 and lbl15 come back empty after the reload.
    EXPECT_EQ(game.label("Hlbl1").caption(), "");
    EXPECT_EQ(game.label("lbl15").caption(), "");
    // The key captions are filled in again; index 19 is P in the key table.
    EXPECT_EQ(game.label("Label1", 19).caption(), "P");
    EXPECT_TRUE(game.timer("tim1").enabled());
    d.keys.draw(d.indexOf("T"));
    d.wait(1);
    // With tim1 running again, a forced draw shows in lbl1 within 1 ms.
    EXPECT_EQ(game.label("lbl1").caption(), "T");
}

TEST_F(GamePlay, QuestionOpenedBeforeTheFirstDrawHasNoTarget)
{
    d.startGame(1);
    d.press(kCtrl); // same moment as START: tim1 has not ticked yet
    // tim1 has not ticked, so lbl1 is empty and no key is red.
    EXPECT_EQ(d.caption("Form3", "lbl1"), "");
    EXPECT_EQ(d.redKeys(), 0);
    // With no target, each of the 36 table keys is judged a miss and none a hit.
    for (const auto& key : layouts::kKeys)
        d.press(key.keyCode);
    EXPECT_EQ(mlbl(), "36");
    EXPECT_EQ(slbl(), "0");
    // The empty question still runs out after the level-1 limit and shows the time-over window.
    d.wait(5000);
    EXPECT_TRUE(shown("Form7"));
}

TEST_F(GamePlay, KeyboardWindowShowsExactlyOneRedKeyOnceATargetWasDrawn)
{
    d.startGame(3);
    // The keyboard window is not loaded by START; drawing a target still highlights one key in it.
    EXPECT_FALSE(d.screen("Form2").isLoaded());
    for (const auto& key : layouts::kKeys) {
        d.keys.draw(key.index);
        d.wait(1);
        ASSERT_EQ(d.redKeys(), 1) << key.caption;
        const auto& cap = d.screen("Form2").label("Label1", key.index);
        EXPECT_EQ(cap.backColor(), 0xFFu) << key.caption;
    }
    d.openQuestion("G");
    d.press("H");
    // A wrong key leaves the highlight on the target G.
    EXPECT_EQ(d.redKeys(), 1);
    EXPECT_EQ(d.screen("Form2").label("Label1", d.indexOf("G")).backColor(), 0xFFu);
    // The highlight is set even though the keyboard window was never shown.
    EXPECT_FALSE(d.screen("Form2").isVisible());
}

TEST_F(GamePlay, CountsStopAtTheLargest16BitValue)
{
    d.startGame(1);
    d.keys.draw(d.indexOf("A"));
    d.wait(5);
    // The question opened this way has no time limit, so 33000 misses can be pressed without a
    // timeout.
    d.click("Form4", "lbl2"); // a question with no limit
    for (int i = 0; i < 33000; ++i)
        d.press("S");
    // MissCount and Mlbl stop at 32767, the largest 16-bit signed value, instead of wrapping.
    EXPECT_EQ(d.game().MissCount, 32767);
    EXPECT_EQ(mlbl(), "32767");
    d.press("A");
    d.wait(200);
    // Play on to the results: the total of both counts passes 32767.
    for (int q = 0; q < 60 && !shown("Form6"); ++q)
        d.answer("A", 900);
    ASSERT_TRUE(shown("Form6"));
    EXPECT_EQ(d.caption("Form6", "Lbl7"), "32767");
    // The first hit and 60 more answers give 61 before the results show.
    EXPECT_EQ(d.caption("Form6", "Lbl6"), "61");
    // 61 / (61 + 32767) × 100 = 61 / 32828 × 100 = 0.185816985500183, so the sum of the counts is
    // taken past 32767 without wrapping.
    EXPECT_EQ(d.caption("Form6", "Lbl8"), "0.185816985500183");
}

} // namespace
