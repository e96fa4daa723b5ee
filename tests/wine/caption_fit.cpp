// Every label caption of the Windows program, measured against its box at
// the system's resolution: the design captions, and those the game writes
// (the level's names and messages, the targets, the counts, the accuracy,
// the ratings), each in the state of a game that shows it. A caption is
// whole when its label shows as much of it as in a box four times as large:
// no line wrapped out of sight, nothing cut at an edge.
//
// Given a second resolution, the windows are then shown and told they moved
// to a display of that resolution (WM_DPICHANGED, as the system tells them):
// each must take its size and its widgets' places at the new resolution,
// have all of itself and of every widget to paint again, and show every
// caption whole in the new fonts.
//
// Prints each fault and exits with 1 when there is one.
//
//   caption-fit.exe [MOVED_DPI]

#include "HiddenShell.h"
#include "app/Application.h"
#include "app/win32/Dpi.h"
#include "app/win32/Gdi.h"
#include "game/RandomSource.h"
#include "screens/Clicks.h"
#include "screens/Screens.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kLarger = 4;

// Pixels inside the label's border darker than its fill at (1, 1): the
// caption's ink, even only a glyph's anti-aliased edge.
int inkOf(HWND label, int width, int height)
{
    const winetest::Picture picture(width, height);
    SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.dc()), PRF_CLIENT);
    const std::uint32_t* pixels = picture.pixels();
    const auto grey = [](std::uint32_t p) { return ((p >> 16 & 0xFF) * 30 + (p >> 8 & 0xFF) * 59 + (p & 0xFF) * 11) / 100; };
    const std::uint32_t fill = grey(pixels[width + 1]);
    int ink = 0;
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x)
            ink += grey(pixels[y * width + x]) + 16 < fill ? 1 : 0;
    }
    return ink;
}

// The caption's ink its box cuts off or wraps out of sight.
int inkCut(HWND label)
{
    RECT box;
    GetClientRect(label, &box);
    const int shown = inkOf(label, box.right, box.bottom);
    SetWindowPos(label, nullptr, 0, 0, box.right * kLarger, box.bottom * kLarger,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    const int whole = inkOf(label, box.right * kLarger, box.bottom * kLarger);
    SetWindowPos(label, nullptr, 0, 0, box.right, box.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    return whole - shown;
}

std::string utf8(const std::wstring& text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr, nullptr);
    return result;
}

class Checker {
public:
    Checker(app::Application& program, const winetest::HiddenShell& shell)
        : m_program(program)
        , m_shell(shell)
    {
    }

    // Every label of every loaded screen, as the game now has it.
    void checkAll(const char* state)
    {
        for (const auto& screen : m_program.screens()) {
            if (!screen->isLoaded())
                continue;
            for (const auto& widget : screen->widgets()) {
                if (widget->kind() == app::WidgetKind::Label)
                    check(state, *screen, static_cast<const app::Label&>(*widget));
            }
        }
    }

    void check(const char* state, const app::Screen& screen, const app::Label& label)
    {
        ++m_checked;
        HWND hwnd = m_shell.windowOf(label);
        const int cut = hwnd ? inkCut(hwnd) : -1;
        if (cut == 0)
            return;
        ++m_faults;
        // Each label and caption once, whatever state shows it again.
        const std::string key = std::string(screen.name()) + "." + std::string(label.desc().name) + "=" + label.caption();
        if (!m_reported.insert(key).second)
            return;
        RECT box{};
        GetClientRect(hwnd, &box);
        std::printf("%s: %.*s.%.*s \"%s\" in %ld x %ld px: %d px of ink cut\n", state,
                    static_cast<int>(screen.name().size()), screen.name().data(),
                    static_cast<int>(label.desc().name.size()), label.desc().name.data(), label.caption().c_str(),
                    box.right, box.bottom, cut);
    }

    // A window not laid out or not to be painted again after its move.
    void fault(const std::string& what)
    {
        ++m_faults;
        std::printf("moved: %s\n", what.c_str());
    }

    int checked() const { return m_checked; }
    int faults() const { return m_faults; }

private:
    app::Application& m_program;
    const winetest::HiddenShell& m_shell;
    int m_checked = 0;
    int m_faults = 0;
    std::set<std::string> m_reported;
};

// Whether the window has all of itself to paint again: all that asking it
// to paint in full would have it paint (its parent and the display may
// hide part of it).
bool wholeToPaint(HWND hwnd)
{
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    HRGN whole = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(hwnd, update, FALSE);
    ValidateRect(hwnd, nullptr);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    GetUpdateRgn(hwnd, whole, FALSE);
    const bool covered = EqualRgn(update, whole);
    DeleteObject(update);
    DeleteObject(whole);
    return covered;
}

std::string nameOf(const app::Screen& screen, const app::Widget* widget = nullptr)
{
    std::string name(screen.name());
    if (widget)
        name += "." + std::string(widget->desc().name) + (widget->desc().index >= 0 ? "(" + std::to_string(widget->desc().index) + ")" : "");
    return name;
}

void checkMove(app::Application& program, const winetest::HiddenShell& shell, Checker& checker, UINT dpi)
{
    std::vector<const app::Screen*> shown;
    for (const auto& screen : program.screens()) {
        if (HWND hwnd = screen->isLoaded() ? shell.windowOf(*screen) : nullptr) {
            ShowWindow(hwnd, SW_SHOWNA);
            RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            shown.push_back(screen.get());
        }
    }
    for (const app::Screen* screen : shown) {
        HWND hwnd = shell.windowOf(*screen);
        RECT suggested;
        GetWindowRect(hwnd, &suggested);
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT client;
        GetClientRect(hwnd, &client);
        const RECT wanted = win32shell::clientRect(screen->desc(), dpi);
        if (client.right != wanted.right - wanted.left || client.bottom != wanted.bottom - wanted.top)
            checker.fault(nameOf(*screen) + " is " + std::to_string(client.right) + " x " + std::to_string(client.bottom) +
                          " px, not " + std::to_string(wanted.right - wanted.left) + " x " +
                          std::to_string(wanted.bottom - wanted.top));
        if (!wholeToPaint(hwnd))
            checker.fault(nameOf(*screen) + " is not all to be painted again");
        for (const auto& widget : screen->widgets()) {
            HWND child = shell.windowOf(*widget);
            if (!child)
                continue;
            RECT placed;
            GetWindowRect(child, &placed);
            MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&placed), 2);
            const RECT designed = win32shell::widgetRect(widget->desc(), dpi);
            if (!EqualRect(&placed, &designed))
                checker.fault(nameOf(*screen, widget.get()) + " is not at its place at the new resolution");
            if (IsWindowVisible(child) && !wholeToPaint(child))
                checker.fault(nameOf(*screen, widget.get()) + " is not all to be painted again");
        }
    }
    checker.checkAll("moved");
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    win32shell::becomeDpiAware();
    app::ManualClock clock;
    app::Application program(clock);
    game::UnseededRandom random;
    screens::addAll(program, random);
    winetest::HiddenShell shell(program, clock);
    Checker checker(program, shell);

    // Every screen with its design captions.
    for (const auto& screen : program.screens())
        (void)screen->keyPreview(); // a reference loads the screen
    checker.checkAll("design");

    // Each level's names on the title and ready screens and its message in
    // the question; then its limit ends it.
    for (int level = 1; level <= 3; ++level) {
        screens::startGame(program, level);
        checker.checkAll("ready");
        program.keyDown(17);
        checker.checkAll("question");
        app::runFor(program, clock, 6000);
        screens::click(program, "Form7", "ReCmd");
    }

    // Every key as the target and the key pressed.
    app::Screen& game = program.screen("Form3");
    for (app::Label* key : program.screen("Form2").labels("Label1")) {
        for (const char* name : {"lbl1", "lbl9"}) {
            game.label(name).setCaption(key->caption());
            checker.check("target", game, game.label(name));
        }
    }

    // The results of games from perfect to poor, with counts of two and
    // three digits.
    const int results[][2] = {{150, 0}, {99, 1}, {70, 30}, {40, 60}, {10, 90}, {0, 0}};
    for (const auto& [correct, misses] : results) {
        app::Screen& ready = program.screen("Form4");
        ready.label("Slbl").setCaption(std::to_string(correct));
        ready.label("Mlbl").setCaption(std::to_string(misses));
        checker.checkAll("counts");
        program.screen("Form6").Unload();
        program.screen("Form6").Show();
        checker.checkAll("results");
    }

    if (argc == 2)
        checkMove(program, shell, checker, static_cast<UINT>(_wtoi(argv[1])));

    const win32shell::CaptionFaces& faces = win32shell::captionFaces();
    std::printf("%d captions checked at %u dpi in the faces %s and, half width, %s: %d faults\n", checker.checked(),
                win32shell::dpiOf(shell.windowOf(program.screen("Form1"))), utf8(faces.proportional).c_str(),
                utf8(faces.halfWidth).c_str(), checker.faults());
    return checker.faults() == 0 ? 0 : 1;
}
