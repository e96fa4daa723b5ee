// The Qt shell against real (offscreen) windows: what the player would see
// and what reaches the handlers when keys are pressed and windows clicked.

#include "app/Application.h"
#include "app/Clock.h"
#include "app/Geometry.h"
#include "app/Screen.h"
#include "app/qt/CaptionLayout.h"
#include "app/qt/Colors.h"
#include "app/qt/Fonts.h"
#include "app/qt/Geometry.h"
#include "app/qt/IconImages.h"
#include "app/qt/KeyCodes.h"
#include "app/qt/LabelPanel.h"
#include "app/qt/LabelView.h"
#include "app/qt/Platform.h"
#include "app/qt/QtShell.h"
#include "layouts/Layouts.h"
#include "support/KeyboardWindow.h"
#include "support/QtTestEnvironment.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodQueryEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using testing_support::KeyboardWindow;
using testing_support::settle;

// Each call grabs the widget afresh and reads one pixel in the widget's own coordinates, so a
// change shows only once the widget paints it.
QColor pixelAt(QWidget* widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at);
}

// --- Fixture screens -----------------------------------------------------------

using enum app::WidgetKind;

// Builds an icon grid of N rows that are all the same string. It is constexpr so that the fixture
// icon below can be a compile-time constant.
template <std::size_t N>
constexpr std::array<std::string_view, N> solidRows(std::string_view row)
{
    std::array<std::string_view, N> rows{};
    for (auto& r : rows)
        r = row;
    return rows;
}

// Sixteen rows of sixteen '9' characters: a solid 16 px grid. The palette test maps '9' to pure
// red.
constexpr auto kRedRows16 = solidRows<16>("9999999999999999");
// Thirty-two rows of thirty-two 'c' characters: a solid 32 px grid. The icon tests expect it to
// come out pure blue.
constexpr auto kBlueRows32 = solidRows<32>("cccccccccccccccccccccccccccccccc");
// One colour per grid, so a pixel read from a 16 px or 32 px pixmap shows which of the two grids
// the shell used for that size.
constexpr app::IconDesc kTestIcon = {.small = {16, kRedRows16}, .large = {32, kBlueRows32}};

// At 96 dpi: a 240 x 160 px client area at (100, 100), light cyan. In pixels:
// Frame1 (120,10) 100x60 light green, holding lblIn (130,20) 30x20 red and
// lblClip (200,50) 60x10 blue, which reaches past the frame's right edge;
// lbl1 (10,10) 80x30 white with a border; lblHidden (10,50) 40x20 red, hidden;
// three buttons at y 110: cmdLow (disabled, tab 1), cmdFirst (tab 2),
// cmdSecond (tab 3). Two timers, both off: tmr (100 ms) and tmrFast (1 ms).
constexpr auto kMainWidgets = std::to_array<app::WidgetDesc>({
    {.name = "Frame1", .kind = Frame, .container = "", .left = 1800, .top = 150, .width = 1500, .height = 900, .backColor = 0xC0FFC0},
    {.name = "lblIn", .kind = Label, .container = "Frame1", .left = 150, .top = 150, .width = 450, .height = 300, .backColor = 0x0000FF},
    {.name = "lblClip", .kind = Label, .container = "Frame1", .left = 1200, .top = 600, .width = 900, .height = 150, .backColor = 0xFF0000},
    {.name = "lbl1", .kind = Label, .container = "", .left = 150, .top = 150, .width = 1200, .height = 450, .caption = "x", .backColor = 0xFFFFFF, .border = app::Border::Single},
    {.name = "lblHidden", .kind = Label, .container = "", .left = 150, .top = 750, .width = 600, .height = 300, .backColor = 0x0000FF, .visible = false},
    {.name = "cmdLow", .kind = Button, .container = "", .left = 150, .top = 1650, .width = 900, .height = 375, .caption = "&Low", .enabled = false, .tabIndex = 1},
    {.name = "cmdFirst", .kind = Button, .container = "", .left = 1200, .top = 1650, .width = 900, .height = 375, .caption = "&First", .tabIndex = 2},
    {.name = "cmdSecond", .kind = Button, .container = "", .left = 2250, .top = 1650, .width = 900, .height = 375, .caption = "&Second", .tabIndex = 3},
    {.name = "tmr", .kind = Timer, .container = "", .enabled = false, .intervalMs = 100},
    {.name = "tmrFast", .kind = Timer, .container = "", .enabled = false, .intervalMs = 1},
});

// All places are in twips. At 96 dpi, 15 twips make a pixel: 1500 gives (100, 100), and 3600 x
// 2400 gives the 240 x 160 client area that the geometry test expects. 0xFFFFC0 is read
// blue-green-red, so it is light cyan. keyPreview is set, and the key tests expect Form_KeyDown to
// see Space and Return even while a button has the focus.
constexpr app::ScreenDesc kMainDesc = {
    .name = "Main",
    .caption = " テスト  Ver  1.0",
    .left = 1500,
    .top = 1500,
    .width = 3600,
    .height = 2400,
    .backColor = 0xFFFFC0,
    .keyPreview = true,
    .closeBox = app::CloseBox::EndsProgram,
    .icon = &kTestIcon,
    .widgets = kMainWidgets,
};

// Tool's only widget, a button, so that its window has something to take the focus.
constexpr auto kToolWidgets = std::to_array<app::WidgetDesc>({
    {.name = "cmdTool", .kind = Button, .container = "", .left = 150, .top = 150, .width = 900, .height = 375, .caption = "&Tool"},
});

// Only the close box differs between the Tool variants. At 96 dpi the window is 100 x 100 px at
// (400, 100), to the right of Main's.
constexpr app::ScreenDesc toolDesc(app::CloseBox closeBox)
{
    return {.name = "Tool", .caption = "Tool", .left = 6000, .top = 1500, .width = 1500, .height = 1500,
            .backColor = 0xC0FFC0, .closeBox = closeBox, .widgets = kToolWidgets};
}

// Used by the close-box table, where closing this window must end the program.
constexpr app::ScreenDesc kToolEnds = toolDesc(app::CloseBox::EndsProgram);
// The fixture's Tool. Closing it only hides the screen, so tests can close and reopen it without
// ending the application.
constexpr app::ScreenDesc kToolHides = toolDesc(app::CloseBox::HidesScreen);
// No close box at all. The close-box table expects a close request to leave this window and its
// screen visible.
constexpr app::ScreenDesc kToolAbsent = toolDesc(app::CloseBox::Absent);

// What a handler of a test does is given by the test itself.
class MainScreen : public app::Screen {
public:
    using app::Screen::Screen;

    // Optional extra work done by cmdFirst's handler, which each test sets. It runs inside the
    // click event, so what it does (Show, Hide, Unload, enabling a timer) happens the way a real
    // handler would do it.
    std::function<void()> onFirst;
    std::function<void()> onSecond;
    // Counts of handler calls. The tests compare them to show that each key or mouse action
    // reached its handler exactly once, or not at all.
    int firstClicks = 0;
    int secondClicks = 0;
    int lowClicks = 0;
    int labelClicks = 0;
    // Incremented by tmr's handler only. tmrFast has no binding, so its ticks never count here.
    int ticks = 0;
    // Every (keyCode, shift) pair that Form_KeyDown received, in order of arrival.
    std::vector<std::pair<std::int16_t, std::int16_t>> keys;

protected:
    // Maps widget names and events to member handlers. The table is a function-local static, so it
    // is built once and shared by all MainScreen objects. kFormName binds the screen's own
    // KeyDown.
    const app::Bindings& bindings() const override
    {
        static const app::Bindings table = {
            app::on("cmdFirst", app::Event::Click, &MainScreen::cmdFirst_Click),
            app::on("cmdSecond", app::Event::Click, &MainScreen::cmdSecond_Click),
            app::on("cmdLow", app::Event::Click, &MainScreen::cmdLow_Click),
            app::on("lbl1", app::Event::Click, &MainScreen::lbl1_Click),
            app::on("tmr", app::Event::Timer, &MainScreen::tmr_Timer),
            app::on(app::kFormName, app::Event::KeyDown, &MainScreen::Form_KeyDown),
        };
        return table;
    }

private:
    // The click is counted before the test's action runs. A test whose action unloads the screen
    // still sees the click recorded.
    void cmdFirst_Click()
    {
        ++firstClicks;
        if (onFirst)
            onFirst();
    }
    void cmdSecond_Click()
    {
        ++secondClicks;
        if (onSecond)
            onSecond();
    }
    void cmdLow_Click() { ++lowClicks; }
    void lbl1_Click() { ++labelClicks; }
    void tmr_Timer() { ++ticks; }
    // Records only. What the shell turns a key into is checked by comparing this list with the
    // expected pairs.
    void Form_KeyDown(std::int16_t keyCode, std::int16_t shift) { keys.emplace_back(keyCode, shift); }
};

// A screen with no bindings. Clicks and keys sent to it reach no handler, which lets tests see
// whether input went to Main instead.
class ToolScreen : public app::Screen {
public:
    using app::Screen::Screen;
};

// Main and Tool on one frame with the shell; Main is shown first.
class ShellTest : public ::testing::Test {
protected:
    // Starts the application, which shows the first screen added. It then lets settle() run before
    // anything is checked, as the tests do after each change they mean to observe.
    void start()
    {
        app.start();
        settle();
    }
    QWidget* window(const app::Screen& screen) const { return shell.windowOf(screen); }
    QWindow* handle(const app::Screen& screen) const { return window(screen)->windowHandle(); }
    // find returns the model widget by name, and viewOf gives the Qt widget the shell made for it.
    QWidget* view(app::Screen& screen, std::string_view name) const { return shell.viewOf(*screen.find(name)); }
    QPushButton* button(std::string_view name) const { return qobject_cast<QPushButton*>(view(main, name)); }
    // Clicks the centre of the named view through QTest, so the click takes the toolkit's mouse
    // path rather than calling the model directly.
    void click(std::string_view name) const { QTest::mouseClick(view(main, name), Qt::LeftButton); }

    // Members are built in the order they are declared. The clock exists before the Application
    // that takes it, and both screens are added before the shell is constructed over the
    // application.
    app::ManualClock clock;
    app::Application app{clock};
    MainScreen& main = app.add<MainScreen>(kMainDesc);
    ToolScreen& tool = app.add<ToolScreen>(kToolHides);
    qtshell::QtShell shell{app, clock};
};

// Tests that name pixel positions skip unless the logical dpi is exactly 96, the only resolution
// where 15 twips make one pixel.
bool offscreenAt96Dpi()
{
    return qtshell::logicalDpi() == 96.0;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    // Installs itself as an event filter on the widget, so it counts every paint event that widget
    // receives while the counter lives.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint go on to the widget, so counting never changes what is
        // drawn.
        return false;
    }
};

// --- Conversions -----------------------------------------------------------------

TEST(ColorConversion, AmpersandHValuesAreBlueGreenRed)
{
    struct Row {
        const char* name;
        app::Color color;
        QColor expected;
    };
    // Each value is an &H colour with red in the low byte: 0xFF is red and 0xFF0000 is blue. For
    // 0xFFFFC0, red is C0 and green and blue are FF, which is light cyan. kButtonFace is a system
    // colour and must become the palette's button colour.
    const Row rows[] = {
        {"&HFF is red", 0xFF, QColor(0xFF, 0, 0)},
        {"&HFF0000 is blue", 0xFF0000, QColor(0, 0, 0xFF)},
        {"&HC0FFC0 light green", 0xC0FFC0, QColor(0xC0, 0xFF, 0xC0)},
        {"&HFFFFC0 light cyan", 0xFFFFC0, QColor(0xC0, 0xFF, 0xFF)},
        {"&H8000000F button face", app::kButtonFace, QApplication::palette().color(QPalette::Button)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qtshell::toQColor(row.color), row.expected);
    }
}

// A key event as a platform delivers it, and what the handlers must get.
struct KeyRow {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    quint32 virtualKey;
    // The key code the handlers should receive. In these rows it follows the physical key, not the
    // character: Shift+1 still gives 49.
    std::int16_t code;
    // The Shift argument as a bit mask: 1 for Shift, 2 for Ctrl, 4 for Alt. Ctrl+Shift gives 3.
    std::int16_t shift;
};

// Builds each row's event with its native scan code and virtual key but no native modifiers.
// keyCodeOf is checked against the given source, while shiftMaskOf depends only on the event's Qt
// modifiers.
void expectKeyCodes(qtshell::KeySource source, std::span<const KeyRow> rows)
{
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The arguments are type, Qt key, modifiers, native scan code, native virtual key and
        // native modifiers.
        const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers, row.scanCode, row.virtualKey, 0);
        EXPECT_EQ(qtshell::keyCodeOf(event, source), row.code);
        EXPECT_EQ(qtshell::shiftMaskOf(event), row.shift);
    }
}

// On X11 the shifted digits arrive as punctuation keys but keep their digit's code. When the
// keysym is unknown, the X keycode still decides: scan code 19 with Key_unknown gives 48. Keypad
// digits give 96 to 105, and keys without a handler code give 0.
TEST(KeyCodes, X11KeyEventsBecomeTheHandlersKeyCodes)
{
    // As xdotool's keys arrive under kwin_x11: scan codes are X keycodes,
    // virtual keys X keysyms.
    const KeyRow rows[] = {
        {"a", Qt::Key_A, Qt::NoModifier, 38, 0x61, 65, 0},
        {"Shift+a", Qt::Key_A, Qt::ShiftModifier, 38, 0x41, 65, 1},
        {"z", Qt::Key_Z, Qt::NoModifier, 52, 0x7a, 90, 0},
        {"main-row 1", Qt::Key_1, Qt::NoModifier, 10, 0x31, 49, 0},
        {"Shift+1 arrives as !", Qt::Key_Exclam, Qt::ShiftModifier, 10, 0x21, 49, 1},
        {"Shift+9 arrives as (", Qt::Key_ParenLeft, Qt::ShiftModifier, 18, 0x28, 57, 1},
        {"Shift+0 arrives as )", Qt::Key_ParenRight, Qt::ShiftModifier, 19, 0x29, 48, 1},
        {"Shift+0 of a Japanese keyboard arrives as nothing known", Qt::Key_unknown, Qt::ShiftModifier, 19, 0, 48, 1},
        {"-, next to the 0 key", Qt::Key_Minus, Qt::NoModifier, 20, 0x2d, 0, 0},
        {"keypad 1", Qt::Key_1, Qt::KeypadModifier, 87, 0xffb1, 97, 0},
        {"keypad 0", Qt::Key_0, Qt::KeypadModifier, 90, 0xffb0, 96, 0},
        {"keypad 9", Qt::Key_9, Qt::KeypadModifier, 81, 0xffb9, 105, 0},
        {"left Ctrl", Qt::Key_Control, Qt::ControlModifier, 37, 0xffe3, 17, 2},
        {"right Ctrl", Qt::Key_Control, Qt::NoModifier, 105, 0xffe4, 17, 2},
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier, 50, 0xffe1, 16, 1},
        {"Alt", Qt::Key_Alt, Qt::AltModifier, 64, 0xffe9, 18, 4},
        {"Alt+a", Qt::Key_A, Qt::AltModifier, 38, 0x61, 65, 4},
        {"Ctrl+Shift+q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, 24, 0x51, 81, 3},
        {"Space", Qt::Key_Space, Qt::NoModifier, 65, 0x20, 32, 0},
        {"Return", Qt::Key_Return, Qt::NoModifier, 36, 0xff0d, 13, 0},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 104, 0xff8d, 13, 0},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 22, 0xff08, 8, 0},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 23, 0xff09, 9, 0},
        {"Shift+Tab arrives as Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 23, 0xfe20, 9, 1},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 9, 0xff1b, 27, 0},
        {"Left", Qt::Key_Left, Qt::NoModifier, 113, 0xff51, 37, 0},
        {"Down", Qt::Key_Down, Qt::NoModifier, 116, 0xff54, 40, 0},
        {"F1", Qt::Key_F1, Qt::NoModifier, 67, 0xffbe, 112, 0},
        {"F12", Qt::Key_F12, Qt::NoModifier, 96, 0xffc9, 123, 0},
        {"a key no handler knows", Qt::Key_Menu, Qt::NoModifier, 135, 0xff67, 0, 0},
    };
    // Every row goes through the X11 source.
    expectKeyCodes(qtshell::KeySource::X11, rows);
}

// In these rows the keysym decides while wtype numbers every key 9. A '!' keysym at scan code 9
// gives 0, but at X's scan code 10 it gives 49. Keypad keysyms give 96 to 105 even with no keypad
// modifier.
TEST(KeyCodes, WaylandKeyEventsBecomeTheHandlersKeyCodes)
{
    // As wtype's keys arrive under sway: each wtype brings a keymap of its
    // own with its keys from keycode 9 on, so every scan code is 9 here,
    // whatever the key; virtual keys are keysyms, and the toolkit sets no
    // keypad modifier. A real keyboard's scan codes are X's.
    const KeyRow rows[] = {
        {"a", Qt::Key_A, Qt::NoModifier, 9, 0x61, 65, 0},
        {"Shift+a", Qt::Key_A, Qt::ShiftModifier, 9, 0x61, 65, 1},
        {"1", Qt::Key_1, Qt::NoModifier, 9, 0x31, 49, 0},
        {"1 with Shift held: no shifted level", Qt::Key_1, Qt::ShiftModifier, 9, 0x31, 49, 1},
        {"-", Qt::Key_Minus, Qt::NoModifier, 9, 0x2d, 0, 0},
        {"!", Qt::Key_Exclam, Qt::NoModifier, 9, 0x21, 0, 0},
        {"- numbered where X has the 3 key", Qt::Key_Minus, Qt::NoModifier, 12, 0x2d, 0, 0},
        {"BackSpace numbered where X has the 5 key", Qt::Key_Backspace, Qt::NoModifier, 14, 0xff08, 8, 0},
        {"Control_L", Qt::Key_Control, Qt::ControlModifier, 9, 0xffe3, 17, 2},
        {"Control_R", Qt::Key_Control, Qt::ControlModifier, 9, 0xffe4, 17, 2},
        {"KP_0, without the keypad modifier", Qt::Key_0, Qt::NoModifier, 9, 0xffb0, 96, 0},
        {"KP_1, without the keypad modifier", Qt::Key_1, Qt::NoModifier, 9, 0xffb1, 97, 0},
        {"KP_9, without the keypad modifier", Qt::Key_9, Qt::NoModifier, 9, 0xffb9, 105, 0},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 9, 0xff09, 9, 0},
        {"Shift+Tab arrives as Tab", Qt::Key_Tab, Qt::ShiftModifier, 9, 0xff09, 9, 1},
        {"Alt+a", Qt::Key_A, Qt::AltModifier, 9, 0x61, 65, 4},
        {"Return", Qt::Key_Return, Qt::NoModifier, 9, 0xff0d, 13, 0},
        {"real Shift+1 arrives as !", Qt::Key_Exclam, Qt::ShiftModifier, 10, 0x21, 49, 1},
        {"real q", Qt::Key_Q, Qt::NoModifier, 24, 0x71, 81, 0},
    };
    // Every row goes through the Wayland source.
    expectKeyCodes(qtshell::KeySource::Wayland, rows);
}

// In these rows the code equals the VK_ value, for example 189 for '-'. The extended right Ctrl,
// scan code 285, gives 17 just as the left one does.
TEST(KeyCodes, WindowsKeyEventsBecomeTheHandlersKeyCodes)
{
    // Scan codes are the keyboard's set-1 codes, virtual keys VK_ codes.
    const KeyRow rows[] = {
        {"a", Qt::Key_A, Qt::NoModifier, 30, 65, 65, 0},
        {"Shift+a", Qt::Key_A, Qt::ShiftModifier, 30, 65, 65, 1},
        {"main-row 1", Qt::Key_1, Qt::NoModifier, 2, 49, 49, 0},
        {"Shift+1 arrives as !", Qt::Key_Exclam, Qt::ShiftModifier, 2, 49, 49, 1},
        {"Shift+0 arrives as )", Qt::Key_ParenRight, Qt::ShiftModifier, 11, 48, 48, 1},
        {"keypad 0", Qt::Key_0, Qt::KeypadModifier, 82, 96, 96, 0},
        {"keypad 1", Qt::Key_1, Qt::KeypadModifier, 79, 97, 97, 0},
        {"keypad 9", Qt::Key_9, Qt::KeypadModifier, 73, 105, 105, 0},
        {"left Ctrl", Qt::Key_Control, Qt::NoModifier, 29, 17, 17, 2},
        {"right Ctrl", Qt::Key_Control, Qt::NoModifier, 285, 17, 17, 2},
        {"-, scan code 12 as X's 3", Qt::Key_Minus, Qt::NoModifier, 12, 189, 189, 0},
        {"Backspace, scan code 14 as X's 5", Qt::Key_Backspace, Qt::NoModifier, 14, 8, 8, 0},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 15, 9, 9, 0},
        {"Shift+Tab arrives as Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 15, 9, 9, 1},
        {"Return", Qt::Key_Return, Qt::NoModifier, 28, 13, 13, 0},
        {"Space", Qt::Key_Space, Qt::NoModifier, 57, 32, 32, 0},
        {"Alt+a", Qt::Key_A, Qt::AltModifier, 30, 65, 65, 4},
        {"F1", Qt::Key_F1, Qt::NoModifier, 59, 112, 112, 0},
    };
    // Every row goes through the Windows source.
    expectKeyCodes(qtshell::KeySource::Windows, rows);
}

// With both native codes zero, the Qt key and the keypad modifier alone choose the code: Key_1
// gives 49, or 97 on the keypad. The last row shows that a scan code of 10 is not used for this
// source: '!' gives 0.
TEST(KeyCodes, WithoutNativeCodesTheToolkitsKeyDecides)
{
    // As the offscreen platform and synthetic events deliver them.
    const KeyRow rows[] = {
        {"1", Qt::Key_1, Qt::NoModifier, 0, 0, 49, 0},
        {"q", Qt::Key_Q, Qt::NoModifier, 0, 0, 81, 0},
        {"keypad 1", Qt::Key_1, Qt::KeypadModifier, 0, 0, 97, 0},
        {"Ctrl", Qt::Key_Control, Qt::NoModifier, 0, 0, 17, 2},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 0, 0, 9, 0},
        {"!, whose key is not known", Qt::Key_Exclam, Qt::ShiftModifier, 10, 0, 0, 1},
    };
    expectKeyCodes(qtshell::KeySource::Other, rows);
}

// Both of Qt's Wayland platform names are one source, and any name not listed falls to Other.
TEST(KeyCodes, EachPlatformIsItsOwnSource)
{
    EXPECT_EQ(qtshell::keySourceOf(u"xcb"), qtshell::KeySource::X11);
    EXPECT_EQ(qtshell::keySourceOf(u"wayland"), qtshell::KeySource::Wayland);
    EXPECT_EQ(qtshell::keySourceOf(u"wayland-egl"), qtshell::KeySource::Wayland);
    EXPECT_EQ(qtshell::keySourceOf(u"windows"), qtshell::KeySource::Windows);
    EXPECT_EQ(qtshell::keySourceOf(u"offscreen"), qtshell::KeySource::Other);
}

// The program chooses X11 where an X server answers, which in a Wayland
// session is XWayland's: absolute window places and the keyboard handed
// between windows work there. The probe stands for the X server.
TEST(Platform, X11WhenNoneIsChosenAndAnXServerAnswers)
{
    struct Row {
        const char* name;
        // nullptr leaves the variable unset. An empty string sets it to empty, which is a separate
        // row.
        const char* platform; // nullptr: unset
        const char* display;
        bool answers;         // what the probe says
        const char* chosen;   // nullptr: left to the toolkit
        bool asked;
    };
    // Only when no platform is set and DISPLAY names a server is the probe asked. A platform
    // already chosen is never overridden, even xcb with no answering server.
    const Row rows[] = {
        {"an X server answers", nullptr, ":0", true, "xcb", true},
        {"an X server that does not answer", nullptr, ":0", false, nullptr, true},
        {"the user's choice stands", "wayland", ":0", true, "wayland", false},
        {"the user's choice of X stands", "xcb", ":0", false, "xcb", false},
        {"no X server named", nullptr, nullptr, true, nullptr, false},
        {"an empty DISPLAY", nullptr, "", true, nullptr, false},
    };
    // Both variables are saved here and restored at the end, so later tests in the same process
    // see the environment as it was.
    const QByteArray platformBefore = qgetenv("QT_QPA_PLATFORM");
    const QByteArray displayBefore = qgetenv("DISPLAY");
    // Sets the variable to the given text, or removes it when the text is nullptr.
    const auto set = [](const char* name, const char* value) {
        if (value)
            qputenv(name, QByteArray(value));
        else
            qunsetenv(name);
    };
    // Static, so that the probe lambda, which captures nothing, can read the row's answer and
    // record that it was called.
    static bool answers = false;
    static bool asked = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set("QT_QPA_PLATFORM", row.platform);
        set("DISPLAY", row.display);
        answers = row.answers;
        asked = false;
        // The probe stands in for the X server: it reports that it was asked and returns the row's
        // answer.
        qtshell::choosePlatform([] {
            asked = true;
            return answers;
        });
        // qgetenv returns an empty array for an unset variable, and an empty QByteArray compares
        // equal to it, so a nullptr row expects the platform left unset.
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(row.chosen));
        EXPECT_EQ(asked, row.asked);
    }
    // The real probe, at a display no server holds.
    set("QT_QPA_PLATFORM", nullptr);
    set("DISPLAY", ":999");
    // The real probe must fail on display :999, where no server runs. choosePlatform with its
    // default probe must then leave the platform unset.
    EXPECT_FALSE(qtshell::xServerAnswers());
    qtshell::choosePlatform();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray());
    set("QT_QPA_PLATFORM", platformBefore.isNull() ? nullptr : platformBefore.constData());
    set("DISPLAY", displayBefore.isNull() ? nullptr : displayBefore.constData());
}

// On Wayland the program ends at END without the toolkit's teardown, which
// can hang in Qt 6.4's Wayland client; elsewhere the teardown runs.
TEST(PlatformDeathTest, OnWaylandTheProgramEndsBeforeTheToolkitsTeardown)
{
    // The threadsafe style runs the child as a fresh process rather than a fork of this one, which
    // already has a running Qt application.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A child that gets past the call ends with status 0, at once: its
    // toolkit is in no state to be torn down.
    EXPECT_EXIT(
        {
            qtshell::endBeforeToolkitTeardown(3, u"wayland");
            std::_Exit(0);
        },
        testing::ExitedWithCode(3), "");
    // On these platforms the call returns, and the child reaches std::_Exit(0), which skips every
    // destructor and atexit handler.
    for (const char16_t* platform : {u"xcb", u"offscreen", u"windows"}) {
        SCOPED_TRACE(QString::fromUtf16(platform).toStdString());
        EXPECT_EXIT(
            {
                qtshell::endBeforeToolkitTeardown(3, platform);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST(Geometry, TwipsBecomePixelsByTheLogicalDpi)
{
    // Rounds to the nearest pixel: 15 twips at 96 dpi is 1 px, and 7095 * 96 / 1440 is exactly
    // 473. 7 twips is 0.47 px and rounds to 0, while 8 twips is 0.53 px and rounds to 1.
    EXPECT_EQ(app::twipsToPixels(15, 96.0), 1);
    EXPECT_EQ(app::twipsToPixels(7095, 96.0), 473);
    EXPECT_EQ(app::twipsToPixels(1440, 120.0), 120);
    EXPECT_EQ(app::twipsToPixels(7, 96.0), 0);
    EXPECT_EQ(app::twipsToPixels(8, 96.0), 1);
    // Neighbouring key caps overlap by one border line at any resolution.
    const app::WidgetDesc first{.name = "first", .container = "", .left = 0, .width = 495, .height = 495};
    const app::WidgetDesc second{.name = "second", .container = "", .left = 480, .width = 495, .height = 495};
    // At each dpi the right edge must come from rounding the far edge (left + width) and the left
    // edge from rounding left. Rounding the width on its own could open a gap or a two-pixel
    // overlap.
    for (const double dpi : {96.0, 120.0, 144.0}) {
        SCOPED_TRACE(dpi);
        const QRect a = qtshell::widgetRect(first, dpi);
        const QRect b = qtshell::widgetRect(second, dpi);
        EXPECT_EQ(b.left(), app::twipsToPixels(480, dpi));
        EXPECT_EQ(a.right() + 1, app::twipsToPixels(495, dpi));
    }
}

TEST(CaptionLayout, BreaksBetweenWordsAndJapaneseCharactersNeverInsideANumber)
{
    // Substitutes are installed first, so the caption font resolves the same way here as it does
    // in the shell.
    qtshell::installFontSubstitutes();
    const qtshell::CaptionFont font(15.75);
    // Widths are measured in the caption font itself, so each row's box width is given as text and
    // holds on any machine's font metrics.
    const auto width = [&](const char* text) { return font.advance(QString::fromUtf8(text)); };
    struct Row {
        const char* what;
        const char* caption;
        int width;
        std::vector<const char*> lines;
    };
    // The box is never wider than the first expected line. "8.33333333333333" stays one line even
    // though only "8.33" fits. Spaces at a break are dropped, and the empty caption yields a
    // single empty line.
    const Row rows[] = {
        {"a long accuracy is cut, not broken", "8.33333333333333", width("8.33"), {"8.33333333333333"}},
        {"words break at spaces, which go", "ab cd  ef", width("ab cd"), {"ab cd", "ef"}},
        {"doubled spaces inside a line stay", "Push  [ Ctrl ]", width("Push  [ Ctrl ]"), {"Push  [ Ctrl ]"}},
        {"Japanese breaks between characters", "準備が出来たら", width("準備が"), {"準備が", "出来た", "ら"}},
        {"a Latin word after Japanese stays whole", "時間はOK", width("時間は"), {"時間は", "OK"}},
        {"empty caption", "", 10, {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QStringList expected;
        for (const char* line : row.lines)
            expected.push_back(QString::fromUtf8(line));
        EXPECT_EQ(qtshell::captionLines(QString::fromUtf8(row.caption), font, row.width), expected);
    }
}

TEST(IconImages, GridCharactersIndexTheSixteenColourPalette)
{
    // Grid characters '0' to '9' and 'a' to 'f' index the 16-colour Windows palette: 7 is silver,
    // 9 red, e cyan and f white. A space is fully transparent.
    EXPECT_EQ(qtshell::paletteColor('0'), QColor(0, 0, 0));
    EXPECT_EQ(qtshell::paletteColor('7'), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(qtshell::paletteColor('9'), QColor(0xFF, 0, 0));
    EXPECT_EQ(qtshell::paletteColor('e'), QColor(0, 0xFF, 0xFF));
    EXPECT_EQ(qtshell::paletteColor('f'), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(qtshell::paletteColor(' ').alpha(), 0);

    // A 16 px pixmap of the icon must come from the red small grid, and a 32 px one from the blue
    // large grid.
    const QIcon icon = qtshell::toQIcon(kTestIcon);
    EXPECT_EQ(icon.pixmap(16).toImage().pixelColor(3, 3), QColor(0xFF, 0, 0));
    EXPECT_EQ(icon.pixmap(32).toImage().pixelColor(20, 20), QColor(0, 0, 0xFF));
}

TEST(Fonts, DesignFaceResolvesToAJapaneseFaceAtFractionalSizes)
{
    qtshell::installFontSubstitutes();
    // Skips rather than fails where the Japanese font is absent, since QFontInfo would then report
    // some other family.
    if (!QFontDatabase::families().contains(QStringLiteral("IPAPGothic")))
        GTEST_SKIP() << "IPAPGothic is not installed";
    // 20.25 points must survive as a fractional size, neither rounded nor given a bold weight, and
    // must resolve to IPAPGothic through the installed substitutes.
    const QFont font = qtshell::designFont(20.25);
    EXPECT_EQ(font.pointSizeF(), 20.25);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
}

// --- Windows ---------------------------------------------------------------------

TEST_F(ShellTest, WindowHasTheClientAreaInPixelsAndIsFixed)
{
    if (!offscreenAt96Dpi())
        GTEST_SKIP() << "display is not at 96 dpi";
    start();
    QWidget* w = window(main);
    ASSERT_NE(w, nullptr);
    // 1500 twips is 100 px, and the client area is 240 x 160. A minimum and maximum size equal to
    // it keep the window from being resized.
    EXPECT_EQ(w->geometry(), QRect(100, 100, 240, 160));
    EXPECT_EQ(w->minimumSize(), QSize(240, 160));
    EXPECT_EQ(w->maximumSize(), QSize(240, 160));
    // 150 twips inside Frame1 gives (10, 10), and 450 x 300 gives 30 x 20. The geometry is
    // relative to the frame's view, not to the window.
    EXPECT_EQ(view(main, "lblIn")->geometry(), QRect(10, 10, 30, 20)); // relative to its frame
}

TEST(Placement, AWindowPastTheAvailableAreaMovesJustInsideIt)
{
    if (!offscreenAt96Dpi())
        GTEST_SKIP() << "display is not at 96 dpi";
    // 100 x 100 px designed to reach 60 px past the right of the screen's
    // available area and 40 px past its foot.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    constexpr int kTwipsPerPixel = 15;
    // Not constexpr, since its place depends on the primary screen found at run time.
    static app::ScreenDesc far = toolDesc(app::CloseBox::HidesScreen);
    // The left edge is 40 px before the area's right edge, so a 100 px window would reach 60 px
    // past it. The top edge is 60 px above the area's foot, so the window would reach 40 px below
    // it.
    far.left = (area.right() + 1 - 40) * kTwipsPerPixel;
    far.top = (area.bottom() + 1 - 60) * kTwipsPerPixel;
    app::ManualClock clock;
    app::Application app{clock};
    ToolScreen& screen = app.add<ToolScreen>(far);
    qtshell::QtShell shell{app, clock};
    app.start();
    settle();
    // The window is moved left and up just enough that its far corner lies on the area's edge. Its
    // size does not change.
    EXPECT_EQ(shell.windowOf(screen)->geometry(), QRect(area.right() + 1 - 100, area.bottom() + 1 - 100, 100, 100));
}

TEST_F(ShellTest, WindowHasCaptionIconAndOnlyACloseBox)
{
    start();
    QWidget* w = window(main);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" テスト  Ver  1.0"));
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Pixel (0, 0) of the 16 px window icon is red and that of the 32 px icon is blue, so each
    // size came from its own grid rather than from scaling one of them.
    EXPECT_EQ(w->windowIcon().pixmap(16).toImage().pixelColor(0, 0), QColor(0xFF, 0, 0));
    EXPECT_EQ(w->windowIcon().pixmap(32).toImage().pixelColor(0, 0), QColor(0, 0, 0xFF));
}

TEST_F(ShellTest, LoadCreatesAHiddenWindowAndUnloadRemovesIt)
{
    start();
    // Asking a loaded screen for a widget creates nothing, while asking an unloaded screen for one
    // loads it without showing it.
    main.label("lbl1"); // already loaded: nothing new
    tool.button("cmdTool"); // a reference loads, hidden
    ASSERT_NE(window(tool), nullptr);
    EXPECT_FALSE(window(tool)->isVisible());
    QPointer<QWidget> old = window(tool);
    // Unloads Tool from inside Main's click handler. windowOf must return null at once, while the
    // Qt widget waits for a deferred delete.
    main.onFirst = [this] { tool.Unload(); };
    app.click(main.button("cmdFirst"));
    EXPECT_EQ(window(tool), nullptr);
    // Only once the posted DeferredDelete events are delivered does the QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST_F(ShellTest, PaintsWindowFramesAndLabelsInTheirColours)
{
    if (!offscreenAt96Dpi())
        GTEST_SKIP() << "display is not at 96 dpi";
    start();
    struct Sample {
        const char* name;
        QPoint at;
        QColor expected;
    };
    const QColor lightCyan(0xC0, 0xFF, 0xFF);
    // At 96 dpi, Frame1 spans x 120 to 219. lblClip runs from x 200 to 259, so it is blue at 210
    // but cut off at 225, where the window's cyan shows. lbl1's black border is its corner pixel
    // (10, 10). The hidden label's area at (20, 60) shows the window background.
    const Sample samples[] = {
        {"window background", {5, 5}, lightCyan},
        {"frame inside", {180, 50}, QColor(0xC0, 0xFF, 0xC0)},
        {"label in a frame", {145, 30}, QColor(0xFF, 0, 0)},
        {"label up to the frame's edge", {210, 55}, QColor(0, 0, 0xFF)},
        {"label cut off beyond its frame", {225, 55}, lightCyan},
        {"label border", {10, 10}, QColor(0, 0, 0)},
        {"label fill inside its border", {85, 35}, QColor(0xFF, 0xFF, 0xFF)},
        {"hidden label draws nothing", {20, 60}, lightCyan},
    };
    // A single grab of the whole window, so each sample shows what the window as a whole draws,
    // with frames clipping their children.
    const QImage image = window(main)->grab().toImage();
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(image.pixelColor(s.at), s.expected);
    }
}

TEST_F(ShellTest, VisibleAndBackColorWritesShowAfterTheEvent)
{
    start();
    // 0x0000FF is red in blue-green-red order, and 0x00FF00 is green.
    main.label("lblHidden").setVisible(true);
    main.label("lblIn").setBackColor(0x00FF00);
    settle();
    EXPECT_TRUE(view(main, "lblHidden")->isVisible());
    EXPECT_EQ(pixelAt(view(main, "lblHidden"), {5, 5}), QColor(0xFF, 0, 0));
    EXPECT_EQ(pixelAt(view(main, "lblIn"), {5, 5}), QColor(0, 0xFF, 0));
    // No settle between this write and the check: hiding takes effect on the view at once.
    main.label("lblHidden").setVisible(false);
    EXPECT_FALSE(view(main, "lblHidden")->isVisible());
}

TEST_F(ShellTest, ABurstOfWritesPaintsOnceAfterwards)
{
    start();
    QWidget* label = view(main, "lblIn");
    PaintCounter counter(label);
    // 36 writes of both colour and caption. 36 * 0x010101 puts 36 in every byte, which gives (36,
    // 36, 36) in either byte order.
    for (app::Color c = 1; c <= 36; ++c) {
        main.label("lblIn").setBackColor(c * 0x010101);
        main.label("lblIn").setCaption(std::to_string(c));
    }
    // Nothing paints during the burst. After settle there is at most one paint, and it shows only
    // the final caption and colour.
    EXPECT_EQ(counter.paints, 0) << "a write painted at once";
    settle();
    EXPECT_LE(counter.paints, 1);
    EXPECT_EQ(static_cast<qtshell::LabelView*>(label)->caption(), QStringLiteral("36"));
    EXPECT_EQ(static_cast<qtshell::LabelView*>(label)->backColor(), QColor(36, 36, 36));
}

TEST_F(ShellTest, LabelsAreStaticTextNamedByTheirCurrentCaption)
{
    start();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view(main, "lbl1"));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("x"));
    main.label("lbl1").setCaption("ミスタッチ");
    // The accessible name follows the caption at once, with no settle and no paint in between.
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("ミスタッチ"));
}

TEST_F(ShellTest, NoWidgetHandsKeysToAnInputMethod)
{
    start();
    QWidget* w = window(main);
    QList<QWidget*> all = w->findChildren<QWidget*>();
    all.append(w);
    for (QWidget* widget : all) {
        SCOPED_TRACE(widget->objectName().toStdString());
        // No widget, the window included, has input methods enabled. Keys then reach the handlers
        // as key presses rather than as text composed by an input method.
        EXPECT_FALSE(widget->testAttribute(Qt::WA_InputMethodEnabled));
    }
    QInputMethodQueryEvent query(Qt::ImEnabled);
    // The query goes to the focused widget, or to the window if none has the focus, and must
    // report input methods off.
    QCoreApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &query);
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
}

// --- Focus, keys, clicks ---------------------------------------------------------

TEST_F(ShellTest, FirstShowFocusesTheEnabledButtonWithTheLowestTabIndex)
{
    start();
    EXPECT_TRUE(window(main)->isActiveWindow());
    // cmdLow has the lowest tab index but is disabled, so the focus goes to cmdFirst, whose tab
    // index is 2.
    EXPECT_EQ(QApplication::focusWidget(), view(main, "cmdFirst")); // cmdLow is disabled
}

TEST_F(ShellTest, TheFocusedButtonIsDrawnWithAFocusRectangle)
{
    start();
    // Grabbed while cmdFirst has the focus. After Tab moves the focus away, the button's image
    // must differ, showing that the focus rectangle was drawn.
    const QImage focused = view(main, "cmdFirst")->grab().toImage();
    QTest::keyClick(handle(main), Qt::Key_Tab);
    settle();
    ASSERT_NE(QApplication::focusWidget(), view(main, "cmdFirst"));
    EXPECT_NE(view(main, "cmdFirst")->grab().toImage(), focused);
}

TEST_F(ShellTest, SpaceAndEnterPressTheFocusedButtonOnceAndReachKeyDown)
{
    start();
    // Key clicks are delivered synchronously, so the counts can be checked with no settle.
    QTest::keyClick(handle(main), Qt::Key_Space);
    EXPECT_EQ(main.firstClicks, 1);
    QTest::keyClick(handle(main), Qt::Key_Return);
    EXPECT_EQ(main.firstClicks, 2);
    // 32 is Space and 13 is Return, each with no Shift bits, once per press.
    const decltype(main.keys) expected = {{32, 0}, {13, 0}};
    EXPECT_EQ(main.keys, expected) << "each press once, releases not at all";
}

TEST_F(ShellTest, TabMovesTheFocusAndTheToolkitFollows)
{
    start();
    QTest::keyClick(handle(main), Qt::Key_Tab);
    settle();
    // Both the application's model of the focus and Qt's focus widget must move to cmdSecond, the
    // next enabled tab index after cmdFirst.
    EXPECT_EQ(main.focusedButton(), &main.button("cmdSecond"));
    EXPECT_EQ(QApplication::focusWidget(), view(main, "cmdSecond"));
    QTest::keyClick(handle(main), Qt::Key_Space);
    EXPECT_EQ(main.secondClicks, 1);
    EXPECT_EQ(main.firstClicks, 0);
}

TEST_F(ShellTest, LettersAndCtrlReachKeyDownAsKeyCodes)
{
    start();
    // QTest presses Shift before A, so KeyDown first sees Shift as (16, 1), then A as (65, 1). A
    // bare Ctrl then gives (17, 2).
    QTest::keyClick(handle(main), Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(handle(main), Qt::Key_Control);
    const decltype(main.keys) expected = {{16, 1}, {65, 1}, {17, 2}};
    EXPECT_EQ(main.keys, expected);
}

TEST_F(ShellTest, DisabledButtonIgnoresItsAccessKeyAndTheMouse)
{
    start();
    EXPECT_FALSE(button("cmdLow")->isEnabled());
    // The Qt button carries no shortcut for "&Low". Alt+L is handled by the shell alone, so one
    // press clicks once.
    EXPECT_TRUE(button("cmdLow")->shortcut().isEmpty()) << "the toolkit would press it a second time";
    QTest::keyClick(handle(main), Qt::Key_L, Qt::AltModifier);
    click("cmdLow");
    EXPECT_EQ(main.lowClicks, 0);

    // Once enabled, Alt+L clicks cmdLow once and moves the focus to it, as a click with the mouse
    // would.
    main.button("cmdLow").setEnabled(true);
    EXPECT_TRUE(button("cmdLow")->isEnabled());
    QTest::keyClick(handle(main), Qt::Key_L, Qt::AltModifier);
    settle();
    EXPECT_EQ(main.lowClicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), view(main, "cmdLow"));
}

TEST_F(ShellTest, DisablingTheFocusedButtonMovesTheToolkitFocusToo)
{
    start();
    // The focus leaves the disabled button for the next enabled one in tab order, in the toolkit
    // as well.
    main.button("cmdFirst").setEnabled(false);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), view(main, "cmdSecond"));
}

TEST_F(ShellTest, MouseClicksReachButtonsAndVisibleLabels)
{
    start();
    click("cmdSecond");
    EXPECT_EQ(main.secondClicks, 1);
    // A mouse click on a button also makes it the application's focused button.
    EXPECT_EQ(main.focusedButton(), &main.button("cmdSecond"));
    click("lbl1");
    EXPECT_EQ(main.labelClicks, 1);
}

TEST_F(ShellTest, AScreenUnloadedByItsOwnButtonsHandlerIsDeletedLater)
{
    start();
    QPointer<QWidget> old = window(main);
    main.onFirst = [this] {
        main.Unload();
        // Touching a widget of the unloaded screen loads it again, hidden, with a new window.
        main.label("lbl1").setCaption("back"); // a reference reloads it, hidden
    };
    click("cmdFirst");
    // The old window must survive its own button's mouse handler and be removed only by the
    // deferred delete.
    ASSERT_FALSE(old.isNull()) << "deleted under the button's own mouse handler";
    EXPECT_FALSE(old->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(window(main), nullptr);
    EXPECT_FALSE(window(main)->isVisible());
    // The reloaded window's view carries the caption written right after the reload.
    EXPECT_EQ(static_cast<qtshell::LabelView*>(view(main, "lbl1"))->caption(), QStringLiteral("back"));
}

TEST_F(ShellTest, AScreenUnloadedByASpaceKeyIsDeletedLater)
{
    start();
    QPointer<QWidget> old = window(main);
    main.onFirst = [this] { main.Unload(); };
    // The Space key reaches the handler through the key path, and the handler unloads the screen
    // holding the focused button.
    QTest::keyClick(handle(main), Qt::Key_Space);
    EXPECT_EQ(main.firstClicks, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(window(main), nullptr);
}

// --- Activation ------------------------------------------------------------------

TEST_F(ShellTest, ShowingTwoScreensInOneHandlerActivatesTheLastOne)
{
    start();
    main.onFirst = [this] {
        tool.Show();
        main.Show();
    };
    click("cmdFirst");
    settle();
    EXPECT_TRUE(window(tool)->isVisible());
    // The screen shown last in the handler becomes active, in the application and in Qt alike.
    EXPECT_EQ(app.active(), &main);
    EXPECT_EQ(QApplication::activeWindow(), window(main));
}

TEST_F(ShellTest, AWindowAnEventHidesGoesOnceTheWindowItActivatedIsExposed)
{
    start();
    main.onFirst = [this] {
        main.Hide();
        tool.Show();
    };
    // Called directly on the model, so Tool's window is shown but not yet exposed, and Main has
    // not yet been hidden on screen.
    app.click(main.button("cmdFirst")); // no toolkit events processed since
    ASSERT_FALSE(handle(tool)->isExposed());
    EXPECT_TRUE(window(tool)->isVisible());
    // Until the window system has mapped the new window, the toolkit does
    // not ask for its activation: the old one stays in sight meanwhile.
    EXPECT_TRUE(window(main)->isVisible());
    settle();
    EXPECT_TRUE(handle(tool)->isExposed());
    EXPECT_FALSE(window(main)->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), window(tool));
}

TEST_F(ShellTest, ClickingAnotherWindowMakesItsScreenActive)
{
    start();
    main.onFirst = [this] { tool.Show(); };
    click("cmdFirst");
    settle();
    ASSERT_EQ(app.active(), &tool);
    // Through the window, as the window system delivers it.
    QTest::mouseClick(handle(main), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(app.active(), &main);
    EXPECT_EQ(QApplication::activeWindow(), window(main));
}

TEST_F(ShellTest, AWindowActivatedByTheWindowSystemBecomesTheActiveScreen)
{
    start();
    main.onFirst = [this] { tool.Show(); };
    click("cmdFirst");
    settle();
    ASSERT_EQ(app.active(), &tool);
    // Activation the window system performs, not the application. Afterwards, keys to Main's
    // window reach Main's KeyDown: Q gives (81, 0).
    window(main)->activateWindow();
    settle();
    EXPECT_EQ(app.active(), &main);
    QTest::keyClick(handle(main), Qt::Key_Q);
    EXPECT_EQ(main.keys.back(), (std::pair<std::int16_t, std::int16_t>{81, 0}));
}

TEST_F(ShellTest, AKeyTypedBeforeARequestedActivationGoesToTheNewActiveScreen)
{
    start();
    main.onFirst = [this] { tool.Show(); };
    app.click(main.button("cmdFirst")); // no toolkit events processed since
    ASSERT_EQ(app.active(), &tool);
    // A key Qt still delivers to Main's window after Tool became active in the model, but before
    // Qt has activated it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(handle(main), &press);
    // Main's handler does not see it, and the application's active screen stays Tool.
    EXPECT_TRUE(main.keys.empty());
    EXPECT_EQ(app.active(), &tool);
}

TEST_F(ShellTest, AKeyForAWindowJustHiddenReachesTheActiveScreen)
{
    start();
    main.onFirst = [this] { tool.Show(); };
    click("cmdFirst");
    settle();
    ASSERT_EQ(QApplication::activeWindow(), window(tool));
    main.onSecond = [this] { tool.Hide(); };
    // Hides Tool in the model while Qt still routes the keyboard to Tool's window.
    app.click(*main.find("cmdSecond")); // no toolkit events processed since
    ASSERT_EQ(app.active(), &main);
    // The window system still sends the keyboard to the tool window.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(handle(tool), &press);
    // The key sent to Tool's window reaches Main, the active screen, as A (65, 0).
    EXPECT_EQ(main.keys, (std::vector<std::pair<std::int16_t, std::int16_t>>{{65, 0}}));
}

// --- Close box and End -----------------------------------------------------------

TEST(CloseBox, TheScreenDecidesWhatClosingItsWindowDoes)
{
    struct Row {
        const char* name;
        const app::ScreenDesc* desc;
        // Whether Qt shows a close button in the title bar.
        bool hasCloseBox;
        bool ends;
        // After a close request: false where the window goes away, true where it stays up.
        bool windowStaysVisible;
    };
    const Row rows[] = {
        {"ends the program", &kToolEnds, true, true, false},
        {"hides the screen", &kToolHides, true, false, false},
        {"absent", &kToolAbsent, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app::ManualClock clock;
        app::Application app(clock);
        app::Screen& screen = app.add<ToolScreen>(*row.desc);
        qtshell::QtShell shell(app, clock);
        app.start();
        settle();
        QWidget* w = shell.windowOf(screen);
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowCloseButtonHint), row.hasCloseBox);
        // Asks the window to close, as the title bar's close button would.
        w->close();
        settle();
        EXPECT_EQ(app.ended(), row.ends);
        EXPECT_EQ(w->isVisible(), row.windowStaysVisible);
        // Once the program has ended, the screen's visibility is not checked.
        if (!row.ends) {
            EXPECT_EQ(screen.isVisible(), row.windowStaysVisible);
        }
    }
}

// --- Time ------------------------------------------------------------------------

using namespace std::chrono_literals;

TEST_F(ShellTest, TheAlarmIsSetForTheNextDueTickAfterEveryEvent)
{
    start();
    // With no timer enabled, no alarm is set.
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), std::nullopt);
    main.onFirst = [this] { main.timer("tmr").setEnabled(true); };
    main.onSecond = [this] { main.timer("tmr").setEnabled(false); };
    click("cmdFirst");
    // tmr is enabled during the click at clock time 0, so the first tick falls due 100 ms later.
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), 100ms);

    clock.set(100);
    // Any event reschedules the alarm. At 100 ms the tick is due now, so the delay is zero.
    app.activate(main); // any event reschedules
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), 0us);
    // The zero-delay alarm rings only from the event loop, so events are processed until the tick
    // arrives, ten passes at most.
    for (int pass = 0; pass < 10 && main.ticks == 0; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(main.ticks, 1);
    // After the tick at 100 ms, the next is due at 200 ms.
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), 100ms);

    // At 350 ms the ticks due at 200 and 300 ms bring a single tick. The next stays on the 100 ms
    // grid, at 400 ms, 50 ms away.
    clock.set(350); // two and a half periods late: one tick, then back in step
    app.activate(main);
    for (int pass = 0; pass < 10 && main.ticks == 1; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(main.ticks, 2);
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), 50ms);

    click("cmdSecond");
    // Disabling the last enabled timer clears the alarm.
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), std::nullopt);
}

// However late in its millisecond a run ends, the next one is set for the
// moment the due millisecond begins: a delay in whole milliseconds from
// the end of each run would slip a little further every time.
TEST_F(ShellTest, TheAlarmRingsWhenTheDueMillisecondBegins)
{
    start();
    main.onFirst = [this] { main.timer("tmr").setEnabled(true); };
    // The clock reads 100.3 ms. The timer is armed at 100 ms, its whole millisecond, so it is due
    // at 200,000 us and the delay is 99,700 us.
    clock.setUs(100'300);
    click("cmdFirst"); // armed at 100 ms: due at 200 ms
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), 99'700us);

    // A tick at 200.9 ms sets the next for 300,000 us, 99,100 us away. The lateness within the
    // millisecond is not carried forward.
    clock.setUs(200'900);
    app.activate(main);
    for (int pass = 0; pass < 10 && main.ticks == 0; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(main.ticks, 1);
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), 99'100us);
}

// Setting a timer costs the system more than a tick: while the 1 ms timer
// runs, the alarm repeats every millisecond instead of being set each time.
TEST_F(ShellTest, TheAlarmRepeatsEveryMillisecondWhileTicksFallDueEveryMillisecond)
{
    start();
    main.onFirst = [this] { main.timer("tmrFast").setEnabled(true); };
    main.onSecond = [this] { main.timer("tmrFast").setEnabled(false); };
    clock.setUs(10'200);
    // Armed at 10 ms while the clock reads 10.2 ms, so the first tick is due at 11 ms, 800 us
    // away. The alarm is then set to repeat every millisecond.
    click("cmdFirst"); // armed at 10 ms: due at 11 ms, and every millisecond after
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), 800us);
    EXPECT_TRUE(shell.timeDriver().repeatsEveryMs());

    clock.setUs(10'700);
    // An event at 10.7 ms leaves the repeating alarm alone, so the delay still reads 800 us rather
    // than 300 us.
    app.activate(main);
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), 800us) << "set again while it repeats";

    // tmr is armed at 10 ms, the clock's current millisecond, so it is due at 110 ms.
    main.timer("tmr").setEnabled(true); // due at 110 ms
    // Stopping tmrFast ends the repeating. The alarm is set once for tmr: 110,000 minus 10,700 is
    // 99,300 us.
    click("cmdSecond");
    EXPECT_EQ(shell.timeDriver().scheduledDelay(), 99'300us);
    EXPECT_FALSE(shell.timeDriver().repeatsEveryMs());
}

// --- Repaints ----------------------------------------------------------------------

TEST_F(ShellTest, ARepaintWaitsForTheEndOfTheFrameOfTheLastOne)
{
    start();
    // The shortest time between batches of repaints.
    const int frameMs = shell.repaints().frameMs();
    main.label("lblIn").setBackColor(0x00FF00);
    // With no batch sent before, the first change waits for nothing.
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), 0) << "the first change goes out at once";
    settle();
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), std::nullopt);

    // Five milliseconds after the last batch, both changes wait for the rest of that frame,
    // frameMs - 5.
    clock.set(5);
    main.label("lblIn").setBackColor(0x0000FF);
    main.label("lbl1").setBackColor(0x0000FF);
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), frameMs - 5) << "both wait for the same frame";
}

// While a 1 ms timer runs, its ticks pass the waiting repaints on: the
// throttle's own timer, one more wake-up of the loop, is stopped unrung.
TEST_F(ShellTest, RepaintsDueWhenAnEventEndsArePassedOnByIt)
{
    start();
    QWidget* label = view(main, "lblIn");
    PaintCounter counter(label);
    clock.set(1000);
    // The change is made inside the click. The batch is due and is passed on as the click ends, so
    // no throttle timer is started.
    main.onFirst = [this] { main.label("lblIn").setBackColor(0x00FF00); };
    click("cmdFirst");
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), std::nullopt) << "passed on as the click ended";
    settle();
    EXPECT_EQ(counter.paints, 1);

    clock.set(1005);
    // Outside any event, 5 ms after the last batch, the throttle waits for the rest of the frame.
    main.label("lblIn").setBackColor(0x0000FF); // outside any event
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), shell.repaints().frameMs() - 5);
    // One millisecond short of the frame's end, an event leaves the batch waiting.
    clock.set(999 + shell.repaints().frameMs());
    app.activate(main);
    EXPECT_NE(shell.repaints().scheduledDelayMs(), std::nullopt) << "not yet due";
    // At exactly one frame after the last batch, the event passes the batch on and stops the
    // throttle's timer.
    clock.set(1000 + shell.repaints().frameMs());
    app.activate(main);
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), std::nullopt) << "due: passed on by the event";
    settle();
    EXPECT_EQ(counter.paints, 2);
}

// While the 1 ms timer runs, its ticks alone pass the repaints on: the
// throttle's own timer is not started, for any batch. Stopped with a batch
// still waiting, the ticks hand it to the timer, and it is painted with no
// further event.
TEST_F(ShellTest, WhileTheOneMsTimerRunsOnlyItsTicksPassTheRepaintsOn)
{
    start();
    PaintCounter counter(view(main, "lblIn"));
    main.onFirst = [this] { main.timer("tmrFast").setEnabled(true); };
    main.onSecond = [this] { main.timer("tmrFast").setEnabled(false); };
    clock.set(1000);
    click("cmdFirst");
    // While tmrFast runs, a change due at once still starts no throttle timer. It waits for the
    // next event to end.
    main.label("lblIn").setBackColor(0x00FF00); // outside any event, due at once
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), std::nullopt);
    app.activate(main);
    settle();
    EXPECT_EQ(counter.paints, 1) << "passed on as the next event ended";

    clock.set(1005);
    // Five milliseconds into the frame, one view waits, and no timer is set for it.
    main.label("lblIn").setBackColor(0x0000FF); // waits for the end of the frame
    EXPECT_EQ(shell.repaints().waitingCount(), 1U);
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), std::nullopt);
    clock.set(1006);
    // Stopping tmrFast at 1006 ms hands the waiting batch to the throttle's timer, set for the 1
    // ms left of the frame... that is, frameMs - 6.
    click("cmdSecond");
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), shell.repaints().frameMs() - 6) << "the rest of the wait";
    // qWaitFor runs the event loop until the condition holds or its timeout passes. The waiting
    // batch must then be painted with no further event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints == 2; })) << "the waiting batch was never painted";
}

// Two labels recoloured at every millisecond for five seconds, as the
// keyboard window's caps are while targets are drawn: the views waiting to
// repaint are those two at most, whatever number of batches went out.
TEST_F(ShellTest, TheViewsWaitingToRepaintAreOnlyThoseChangedSinceTheLastBatch)
{
    start();
    int step = 0;
    // Each click alternates lblIn's colour every step and changes lbl1's on every third step, so
    // both labels keep changing.
    main.onFirst = [this, &step] {
        ++step;
        main.label("lblIn").setBackColor(step % 2 == 0 ? 0x0000FF : 0x00FF00);
        main.label("lbl1").setBackColor(step % 3 == 0 ? 0xFFFFFF : 0x00FFFF);
    };
    std::size_t mostWaiting = 0;
    int batchesOut = 0;
    int leftWaiting = 0; // batches that went out and left views waiting
    // One click every millisecond for 5000 ms of manual clock time, each followed by a look at the
    // repaint throttle.
    for (std::int64_t ms = 1000; ms < 6000; ++ms) {
        clock.set(ms);
        app.click(*main.find("cmdFirst"));
        const std::size_t waiting = shell.repaints().waitingCount();
        mostWaiting = std::max(mostWaiting, waiting);
        // No scheduled delay after the click means that this click passed a batch on.
        if (!shell.repaints().scheduledDelayMs()) {
            ++batchesOut;
            leftWaiting += waiting > 0 ? 1 : 0;
        }
    }
    // At least 150 batches in 5 s, 30 a second. Each batch must take every waiting view with it,
    // and never more than the two changed labels wait.
    EXPECT_GE(batchesOut, 150) << "a little over 30 batches a second";
    EXPECT_EQ(leftWaiting, 0);
    EXPECT_LE(mostWaiting, 2U);
}

TEST_F(ShellTest, ALabelChangedAndChangedBackWithinAFrameIsNotPaintedAgain)
{
    start();
    QWidget* label = view(main, "lblIn");
    PaintCounter counter(label);
    clock.set(1000);
    // lblIn starts at 0x0000FF, so the second write restores its look from before the frame.
    main.label("lblIn").setBackColor(0x00FF00);
    main.label("lblIn").setBackColor(0x0000FF);
    // The request is still made at once and still goes out, but the view finds nothing changed and
    // paints nothing.
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), 0);
    settle();
    EXPECT_EQ(shell.repaints().scheduledDelayMs(), std::nullopt) << "the requests went out";
    EXPECT_EQ(counter.paints, 0);
}

// --- The real layouts ------------------------------------------------------------

TEST(Layouts, TitleScreenWindowAndFocus)
{
    app::ManualClock clock;
    app::Application app(clock);
    // The real title screen, with its designed layout and no handlers of its own.
    app::Screen& form1 = app.add<app::Screen>(layouts::Form1);
    qtshell::QtShell shell(app, clock);
    app.start();
    settle();
    QWidget* w = shell.windowOf(form1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" テク・ラン  Ver  1.0"));
    if (offscreenAt96Dpi()) {
        // Its designed width of 7095 twips is 473 px at 96 dpi.
        EXPECT_EQ(w->size(), QSize(473, 229));
        EXPECT_EQ(pixelAt(w, {2, 2}), QColor(0xC0, 0xFF, 0xFF));
    }
    // cmd1 takes the focus when the screen is first shown.
    EXPECT_EQ(QApplication::focusWidget(), shell.viewOf(*form1.find("cmd1")));
    auto* start = qobject_cast<QPushButton*>(shell.viewOf(*form1.find("cmd4")));
    ASSERT_NE(start, nullptr);
    // "&A" in the caption becomes Alt+A. The START button begins disabled.
    EXPECT_EQ(start->text(), QStringLiteral("START (&A)"));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(shell.viewOf(*form1.find("lbl1"))->font().pointSizeF(), 36.0);
}

// What the window shows at a point of a label: the label's own view, or
// its panel's, at that point of the label's rectangle.
QColor pixelOfLabel(const qtshell::QtShell& shell, const app::Widget& label, QPoint at)
{
    // Labels painted by a LabelPanel share one view. The point is shifted by the label's rectangle
    // within the panel before the grab is read.
    QWidget* view = shell.viewOf(label);
    if (const auto* panel = qobject_cast<qtshell::LabelPanel*>(view))
        at += panel->itemOf(label)->rect().topLeft();
    return pixelAt(view, at);
}

TEST(Layouts, RecolouringAllKeyCapsPaintsEachOnceAfterwards)
{
    // The keyboard window of the support code. Caps may share a view, so each distinct view is
    // counted only once.
    KeyboardWindow w;
    w.show();
    std::vector<QWidget*> views;
    for (int i = 0; i < 36; ++i) {
        QWidget* view = w.shell.viewOf(w.cap(i));
        if (std::find(views.begin(), views.end(), view) == views.end())
            views.push_back(view);
    }
    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (QWidget* view : views)
        counters.push_back(std::make_unique<PaintCounter>(view));
    // Cap 7 turns red (0xFF) and every other cap light grey. 0xE0E0E0 is the same in either byte
    // order.
    for (int i = 0; i < 36; ++i)
        w.cap(i).setBackColor(i == 7 ? 0xFF : 0xE0E0E0);
    for (const auto& c : counters)
        EXPECT_EQ(c->paints, 0);
    // No paint happens during the writes, and each view paints at most once afterwards.
    settle();
    for (const auto& c : counters)
        EXPECT_LE(c->paints, 1);
    // (2, 30) lies inside a cap, past its border.
    EXPECT_EQ(pixelOfLabel(w.shell, w.cap(7), {2, 30}), QColor(0xFF, 0, 0));
    EXPECT_EQ(pixelOfLabel(w.shell, w.cap(8), {2, 30}), QColor(0xE0, 0xE0, 0xE0));
}

// Where a caption sits in its label as the player sees it: the ink of the
// caption, in the window's pixels, against the label's box in the layout.
// Captions are a line at the top, aligned left, centred or right.
TEST(Layouts, CaptionsSitInTheirLabelsAsAligned)
{
    using enum app::Align;
    struct Row {
        const char* meaning;
        const app::ScreenDesc& form;
        std::string_view label;
        int index;
        // Some labels are blank in the design, so a caption is given to have something to find.
        const char* caption; // nullptr: the designed one
        app::Align align;
    };
    const Row rows[] = {
        {"the target letter", layouts::Form3, "lbl1", -1, "Q", Center},
        {"a key cap of the keyboard window", layouts::Form2, "Label1", 7, nullptr, Center},
        {"a digit's key cap of the keyboard window", layouts::Form2, "Label1", 30, nullptr, Center},
        {"OK", layouts::Form3, "lbl3", -1, nullptr, Center},
        {"the title", layouts::Form1, "lbl1", -1, nullptr, Center},
        {"the results' count of right keys", layouts::Form6, "Lbl6", -1, "12", Right},
        {"the results' count of misses", layouts::Form6, "Lbl7", -1, "3", Right},
        {"the ready screen's count of right keys", layouts::Form4, "Slbl", -1, "7", Right},
        {"問題", layouts::Form3, "lbl2", -1, nullptr, Left},
        {"終了時間まで後", layouts::Form3, "Lbl11", -1, nullptr, Left},
    };
    // Boxes are worked out at the display's real dpi, so this test runs at any resolution.
    const double dpi = qtshell::logicalDpi();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.meaning);
        app::ManualClock clock;
        app::Application app(clock);
        app::Screen& form = app.add<app::Screen>(row.form);
        qtshell::QtShell shell(app, clock);
        app::Label& label = form.label(row.label, row.index);
        // The row's alignment must match the layout's, so the check below measures the layout's
        // own alignment.
        ASSERT_EQ(label.desc().align, row.align) << "the layout's alignment";
        if (row.caption)
            label.setCaption(row.caption);
        // Some of these labels are hidden in the design, such as OK, so each is shown before its
        // window is grabbed.
        label.setVisible(true);
        app.start();
        settle();

        // The label's box in the window, through the frames holding it.
        QRect box = qtshell::widgetRect(label.desc(), dpi);
        for (std::string_view container = label.desc().container; !container.empty();) {
            const app::WidgetDesc& frame = form.find(container)->desc();
            box.translate(qtshell::widgetRect(frame, dpi).topLeft());
            container = frame.container;
        }
        // A single border takes one pixel from each side, so it is not mistaken for ink.
        if (label.desc().border == app::Border::Single)
            box.adjust(1, 1, -1, -1);
        const QImage shown = shell.windowOf(form)->grab().toImage();
        // The fill is sampled one pixel in from the box's bottom-left corner, away from a single
        // line of text at the top.
        const QColor fill = shown.pixelColor(box.left() + 1, box.bottom() - 1);
        // Starting with left past right, a box with no ink ends with inkLeft > inkRight, which the
        // assertion below catches.
        int inkLeft = box.right() + 1;
        int inkRight = box.left() - 1;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                const int difference = std::max({std::abs(c.red() - fill.red()), std::abs(c.green() - fill.green()),
                                                 std::abs(c.blue() - fill.blue())});
                // Ink is any pixel more than 96 away from the fill in some channel. Light
                // anti-aliased edges stay below that and do not widen the extent.
                if (difference > 96) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        }
        ASSERT_LE(inkLeft, inkRight) << "no caption to be seen";
        const int marginLeft = inkLeft - box.left();
        const int marginRight = box.right() - inkRight;
        SCOPED_TRACE(testing::Message() << "ink " << marginLeft << " px from the left, " << marginRight
                                        << " px from the right of a " << box.width() << " px box");
        // The tolerance is 3 px. Left means a left margin of at most 3 px and a right margin more
        // than 3 px larger; Right is the mirror. In a 60 px box, "12" set right might leave 2 px
        // on the right and 40 px on the left.
        switch (row.align) {
        case Left:
            EXPECT_LE(marginLeft, 3);
            EXPECT_GT(marginRight, marginLeft + 3);
            break;
        case Right:
            EXPECT_LE(marginRight, 3);
            EXPECT_GT(marginLeft, marginRight + 3);
            break;
        case Center:
            EXPECT_LE(std::abs(marginLeft - marginRight), 3);
            break;
        }
    }
}

// A batch of key caps is painted as the event that passes it on ends, not
// through the toolkit's posted update request, which would wake the event
// loop once more for each of the 31 batches a second while targets are
// drawn.
TEST(Layouts, AKeyCapBatchIsPaintedAsTheEventThatPassesItOnEnds)
{
    KeyboardWindow w;
    w.show();
    // Counts paints of the panel that draws all the caps.
    PaintCounter counter(w.panel());
    w.clock.set(1000);
    w.cap(7).setBackColor(0xFF);
    // An event that changes nothing else ends with the batch passed on and painted within it. The
    // paint count is already 1 with no settle.
    w.app.activate(w.form2); // an event that changes nothing else
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(pixelOfLabel(w.shell, w.cap(7), {2, 30}), QColor(0xFF, 0, 0));
}

// A key cap that keeps turning red and back is painted from images of its
// two looks from the moment each comes back. What the window shows must be
// the pixels a fresh paint of the same look gives, in a shell of its own.
TEST(Layouts, AKeyCapPaintedFromImagesOfItsLooksShowsThePixelsOfAFreshPaint)
{
    // A keyboard window of its own with cap 7 set before it is shown. Its first paint is then
    // fresh, with no images copied, and the result is the cap's rectangle grabbed from the whole
    // panel.
    const auto freshPaint = [](app::Color color) {
        KeyboardWindow fresh;
        fresh.cap(7).setBackColor(color);
        fresh.show();
        EXPECT_EQ(fresh.item(7).face().copiesOfImages(), 0);
        // The whole panel: a grab of a part of it loses a corner of the border.
        return fresh.panel()->grab().toImage().copy(fresh.item(7).rect()).convertToFormat(QImage::Format_RGB32);
    };
    const QImage red = freshPaint(0xFF);
    const QImage face = freshPaint(app::kButtonFace);
    // If the two looks were equal, the comparisons below would prove nothing.
    ASSERT_NE(red, face);

    KeyboardWindow w;
    w.show();
    QWidget* window = w.shell.windowOf(w.form2);
    // Cap 7's rectangle, moved from the panel's coordinates to the window's.
    const QRect inWindow(w.panel()->mapTo(window, w.item(7).rect().topLeft()), w.item(7).rect().size());
    for (int change = 1; change <= 12; ++change) {
        SCOPED_TRACE(change);
        // Changes 100 ms apart, so each falls in a new frame and is painted on its own.
        w.clock.set(change * 100); // a frame and more apart: each change is painted
        const bool isRed = change % 2 == 1;
        w.cap(7).setBackColor(isRed ? 0xFF : app::kButtonFace);
        settle();
        // grabWindow reads the pixels the window system holds for the window. grab() would render
        // the widget again, and that would not show what an image copy left on screen.
        const QImage shown = window->screen()
                                 ->grabWindow(window->winId(), inWindow.x(), inWindow.y(), inWindow.width(), inWindow.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shown == (isRed ? red : face)) << "the window's pixels are not those of a fresh paint";
    }
    // Twelve changes alternate red and face, starting with red. After the first red paint, at
    // least 11 must have come from the stored images.
    EXPECT_GE(w.item(7).face().copiesOfImages(), 11) << "every look after the first red one came from an image";
}

// In a batch the keyboard window paints the changed caps and nothing else:
// one paint of their rectangles, none of the window or the other caps, not
// even where a neighbour's border lies over a changed cap's.
TEST(Layouts, ABatchOfTwoChangedKeyCapsIsOnePaintOfTheirRectangles)
{
    KeyboardWindow w;
    // Cap 7 is red before the window is shown, so the batch below turns it back to the button
    // face.
    w.cap(7).setBackColor(0xFF);
    w.show();

    class PaintRecorder : public QObject {
    public:
        // Each paint event, with the object it reached and the region to be painted.
        std::vector<std::pair<QObject*, QRegion>> paints;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                paints.emplace_back(watched, static_cast<QPaintEvent*>(event)->region());
            return false;
        }
    } recorder;
    QWidget* window = w.shell.windowOf(w.form2);
    window->installEventFilter(&recorder);
    // The filter goes on the window and on every child widget, so a paint anywhere in the window
    // is recorded.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(&recorder);

    w.clock.set(1000);
    w.cap(7).setBackColor(app::kButtonFace);
    w.cap(30).setBackColor(0xFF);
    settle();
    ASSERT_NE(w.panel(), nullptr) << "the caps are painted by one view";
    // One paint in all, of the panel only, for both changed caps.
    ASSERT_EQ(recorder.paints.size(), 1u);
    EXPECT_EQ(recorder.paints[0].first, w.panel());
    // Of each cap, the part it paints: at least all but its edges.
    EXPECT_EQ(recorder.paints[0].second, w.item(7).shownPart() + w.item(30).shownPart());
    // Each shown part covers at least the cap's rectangle less its one-pixel edges, the line that
    // neighbouring caps share.
    for (int cap : {7, 30})
        EXPECT_TRUE((QRegion(w.item(cap).rect().adjusted(1, 1, -1, -1)) - w.item(cap).shownPart()).isEmpty()) << cap;
    EXPECT_EQ(pixelOfLabel(w.shell, w.cap(30), {2, 30}), QColor(0xFF, 0, 0));
    EXPECT_EQ(pixelOfLabel(w.shell, w.cap(7), {2, 30}), qtshell::toQColor(app::kButtonFace));
}

// A screen reader walking the keyboard window finds each key cap as static
// text named by its caption, where the cap is on the display.
TEST(Layouts, KeyCapsAreStaticTextItemsNamedByTheirCaptions)
{
    KeyboardWindow w;
    w.show();
    QWidget* window = w.shell.windowOf(w.form2);
    std::vector<QAccessibleInterface*> texts;
    // Walks the accessibility tree depth first. It checks that each child names its parent and
    // that the parent gives the child's index, and it collects every static text item.
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child->parent(), node);
            EXPECT_EQ(node->indexOfChild(child), i);
            if (child->role() == QAccessible::StaticText)
                texts.push_back(child);
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(window));
    // Exactly one static text item for each of the 36 caps.
    ASSERT_EQ(texts.size(), 36u);
    // The window's rectangle in global coordinates. Accessible rectangles are global, so each
    // cap's must lie inside it.
    const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    std::vector<QString> names;
    for (QAccessibleInterface* text : texts) {
        names.push_back(text->text(QAccessible::Name));
        EXPECT_TRUE(windowRect.contains(text->rect())) << names.back().toStdString();
        EXPECT_FALSE(text->state().invisible);
    }
    // Each cap's caption appears exactly once among the names, so each item stands for a different
    // cap.
    for (int i = 0; i < 36; ++i) {
        const QString caption = QString::fromStdString(w.cap(i).caption());
        EXPECT_EQ(std::count(names.begin(), names.end(), caption), 1) << caption.toStdString();
    }

    // Where the mouse is over a cap, that cap is the item; its name follows
    // its caption.
    const QPoint inCap = w.panel()->mapToGlobal(w.item(5).rect().center());
    // Asks the caps' common parent which item lies under the centre of cap 5.
    QAccessibleInterface* under = texts.front()->parent()->childAt(inCap.x(), inCap.y());
    ASSERT_NE(under, nullptr);
    w.cap(5).setCaption("ミ");
    // The name follows the caption change at once, with no settle.
    EXPECT_EQ(under->text(QAccessible::Name), QStringLiteral("ミ"));
}

// A screen of nothing but labels: two that overlap, one hidden.
class LabelsScreen : public app::Screen {
public:
    using app::Screen::Screen;
    int aClicks = 0;
    int bClicks = 0;
    int hiddenClicks = 0;

protected:
    const app::Bindings& bindings() const override
    {
        static const app::Bindings table = {
            app::on("lblA", app::Event::Click, &LabelsScreen::lblA_Click),
            app::on("lblB", app::Event::Click, &LabelsScreen::lblB_Click),
            app::on("lblHidden", app::Event::Click, &LabelsScreen::lblHidden_Click),
        };
        return table;
    }

private:
    void lblA_Click() { ++aClicks; }
    void lblB_Click() { ++bClicks; }
    void lblHidden_Click() { ++hiddenClicks; }
};

// At 96 dpi: lblA (10,10) 60x40, lblB (50,30) 60x40 over it, lblHidden
// (130,10) 40x40.
constexpr auto kLabelsWidgets = std::to_array<app::WidgetDesc>({
    {.name = "lblA", .kind = Label, .container = "", .left = 150, .top = 150, .width = 900, .height = 600, .backColor = 0xFF},
    {.name = "lblB", .kind = Label, .container = "", .left = 750, .top = 450, .width = 900, .height = 600, .backColor = 0xFF00},
    {.name = "lblHidden", .kind = Label, .container = "", .left = 1950, .top = 150, .width = 600, .height = 600, .visible = false},
});

// At 96 dpi the client area is 200 x 100 px on a white background. lblA is red (0xFF), lblB green
// (0xFF00), and lblHidden has no colour set; once shown, it is drawn in the button face.
constexpr app::ScreenDesc kLabelsDesc = {
    .name = "Labels", .caption = "Labels", .left = 1500, .top = 1500, .width = 3000, .height = 1500,
    .backColor = 0xFFFFFF, .closeBox = app::CloseBox::EndsProgram, .widgets = kLabelsWidgets};

TEST(LabelPanel, AClickReachesTheTopmostShownLabelUnderTheMouse)
{
    if (!offscreenAt96Dpi())
        GTEST_SKIP() << "the fixture's pixels are for 96 dpi";
    app::ManualClock clock;
    app::Application app(clock);
    auto& screen = app.add<LabelsScreen>(kLabelsDesc);
    qtshell::QtShell shell(app, clock);
    app.start();
    settle();
    QWidget* panel = shell.viewOf(*screen.find("lblA"));
    // All three labels share one LabelPanel view, so every point below is in panel coordinates.
    ASSERT_NE(qobject_cast<qtshell::LabelPanel*>(panel), nullptr);
    // (55, 35) lies in both lblA, which spans (10..69, 10..49), and lblB, which spans (50..109,
    // 30..69). The one declared later is drawn on top.
    EXPECT_EQ(pixelAt(panel, {55, 35}), QColor(0, 0xFF, 0)) << "the later label lies over the earlier";
    EXPECT_EQ(pixelAt(panel, {140, 20}), QColor(0xFF, 0xFF, 0xFF)) << "the hidden label shows the background";

    // (20, 20) lies in lblA alone.
    QTest::mouseClick(panel, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(screen.aClicks, 1);
    QTest::mouseClick(panel, Qt::LeftButton, {}, {55, 35});
    EXPECT_EQ(screen.bClicks, 1) << "where they overlap, the later one is clicked";
    EXPECT_EQ(screen.aClicks, 1);
    // (140, 20) lies in the hidden label, and (200, 80) in no label.
    QTest::mouseClick(panel, Qt::LeftButton, {}, {140, 20});
    QTest::mouseClick(panel, Qt::LeftButton, {}, {200, 80});
    QTest::mouseClick(panel, Qt::RightButton, {}, {20, 20});
    // Pressed on lblA and released at (100, 60), which lies in lblB alone. No click reaches either
    // label.
    QTest::mousePress(panel, Qt::LeftButton, {}, {20, 20});
    QTest::mouseRelease(panel, Qt::LeftButton, {}, {100, 60});
    EXPECT_EQ(screen.hiddenClicks, 0);
    EXPECT_EQ(screen.aClicks, 1) << "no click on the background, with the right button, or released off the label";
    EXPECT_EQ(screen.bClicks, 1);

    screen.label("lblHidden").setVisible(true);
    settle();
    // Once shown, the label without a colour paints in the button face and takes clicks at the
    // same point.
    EXPECT_EQ(pixelAt(panel, {140, 20}), qtshell::toQColor(app::kButtonFace));
    QTest::mouseClick(panel, Qt::LeftButton, {}, {140, 20});
    EXPECT_EQ(screen.hiddenClicks, 1);

    // Hidden, the later label uncovers the earlier one.
    screen.label("lblB").setVisible(false);
    settle();
    // With lblB hidden, the overlap shows lblA's red. (100, 60), which only lblB covered, shows
    // the white background.
    EXPECT_EQ(pixelAt(panel, {55, 35}), QColor(0xFF, 0, 0));
    EXPECT_EQ(pixelAt(panel, {100, 60}), QColor(0xFF, 0xFF, 0xFF));
    // The overlap now clicks lblA.
    QTest::mouseClick(panel, Qt::LeftButton, {}, {55, 35});
    EXPECT_EQ(screen.aClicks, 2);
    EXPECT_EQ(screen.bClicks, 1);
}

} // namespace
