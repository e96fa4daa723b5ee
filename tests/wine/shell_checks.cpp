// What the Win32 shell gives the system beyond pixels, checked from inside
// the program's own process on the real screens: where each window is put
// in the display's work area, the names and roles assistive technology reads
// from the labels, no input method on any window, and a key an input method
// took for itself (VK_PROCESSKEY) judged as the key pressed. Prints one line
// a check ("ok ..." or "FAIL ...") and, for each window, whether it stayed
// at its designed place or was moved ("stays Form1", "moved Form2"), which
// the test that runs it compares with the display's size; exits 1 on a
// failure.
//
//   win32-shell-checks.exe

#include "app/Application.h"
#include "app/Clock.h"
#include "app/win32/Dpi.h"
#include "app/win32/Gdi.h"
#include "app/win32/Win32Shell.h"
#include "game/RandomSource.h"
#include "layouts/KeyTable.h"
#include "screens/Clicks.h"
#include "screens/Screens.h"

#include <windows.h>

#include <imm.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

class MiddleKey final : public game::RandomSource {
public:
    float next() override { return 0.5f; }
};

int failures = 0;

void report(bool ok, const std::string& what)
{
    std::printf("%s %s\n", ok ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
    failures += ok ? 0 : 1;
}

std::string narrow(const std::wstring& text)
{
    std::string result(static_cast<std::size_t>(
                           WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)),
                       '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    result.pop_back();
    return result;
}

std::string text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

bool inside(const RECT& r, const RECT& area)
{
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

// At its designed place when that is whole inside the work area; else
// inside it, touching each edge it had to move from, and where the design
// fitted on an axis, still there.
void checkPlacement(const app::Screen& screen, HWND hwnd)
{
    const UINT dpi = win32shell::dpiOf(hwnd);
    RECT designed = win32shell::clientRect(screen.desc(), dpi);
    win32shell::adjustWindowRect(designed, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), dpi);
    RECT placed;
    GetWindowRect(hwnd, &placed);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const std::string name(screen.name());
    const std::string what = "placement of " + name + ": designed " + text(designed) + ", placed " + text(placed) +
                             ", work area " + text(work);
    if (inside(designed, work)) {
        report(EqualRect(&designed, &placed), what);
        std::printf("stays %s\n", name.c_str());
        return;
    }
    const bool xFitted = designed.left >= work.left && designed.right <= work.right;
    const bool yFitted = designed.top >= work.top && designed.bottom <= work.bottom;
    const bool xRight = xFitted ? placed.left == designed.left
                                : (designed.left < work.left ? placed.left == work.left : placed.right == work.right);
    const bool yRight = yFitted ? placed.top == designed.top
                                : (designed.top < work.top ? placed.top == work.top : placed.bottom == work.bottom);
    const bool sameSize = placed.right - placed.left == designed.right - designed.left &&
                          placed.bottom - placed.top == designed.bottom - designed.top;
    report(inside(placed, work) && xRight && yRight && sameSize, what);
    std::printf("moved %s\n", name.c_str());
}

std::wstring windowText(HWND hwnd)
{
    std::wstring result(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    result.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, result.data(), static_cast<int>(result.size()))));
    return result;
}

// What a screen reader asks of a label's window: its role and its name.
void checkLabel(const app::Label& label, HWND hwnd)
{
    const std::string name = std::string(label.screen().name()) + "." + std::string(label.desc().name) +
                             (label.desc().index >= 0 ? "(" + std::to_string(label.desc().index) + ")" : "");
    const std::string caption = label.caption();
    report(narrow(windowText(hwnd)) == caption, "window text of " + name + " is \"" + caption + "\"");
    IAccessible* accessible = nullptr;
    const HRESULT got = AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&accessible));
    if (FAILED(got)) {
        char code[16];
        std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(got));
        report(false, "accessible object of " + name + " (" + code + ")");
        return;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    const bool isStatic = SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4 &&
                          role.lVal == ROLE_SYSTEM_STATICTEXT;
    report(isStatic, "role of " + name + " is static text (got " + std::to_string(role.vt == VT_I4 ? role.lVal : -1) +
                         ")");
    BSTR accName = nullptr;
    const bool named = SUCCEEDED(accessible->get_accName(self, &accName)) && accName &&
                       narrow(accName) == caption;
    report(named, "accessible name of " + name + " is \"" + caption + "\"");
    SysFreeString(accName);
    accessible->Release();
}

void checkScreen(win32shell::Win32Shell& shell, app::Screen& screen)
{
    const HWND hwnd = shell.windowOf(screen);
    checkPlacement(screen, hwnd);
    report(ImmGetContext(hwnd) == nullptr, "no input method on the window of " + std::string(screen.name()));
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        report(ImmGetContext(child) == nullptr, "no input method on a child of " + std::string(screen.name()));
    // A screen reader reads what is in sight.
    if (!screen.isVisible())
        return;
    for (const auto& widget : screen.widgets()) {
        if (widget->kind() != app::WidgetKind::Label)
            continue;
        const auto& label = static_cast<const app::Label&>(*widget);
        if (label.visible())
            checkLabel(label, shell.viewOf(label));
    }
}

} // namespace

int wmain()
{
    win32shell::becomeDpiAware();
    CoInitialize(nullptr);
    app::ManualClock clock;
    app::Application program(clock);
    MiddleKey key;
    screens::addAll(program, key);
    {
        win32shell::Win32Shell shell(program, clock, nullptr);
        program.start();
        screens::startGame(program, 1);
        screens::click(program, "Form4", "Command2");
        // Targets drawn on the hidden game screen, then Ctrl shows it.
        app::runFor(program, clock, 10);
        program.keyDown(17);
        for (const char* name : {"Form1", "Form2", "Form3", "Form4"})
            checkScreen(shell, program.screen(name));

        // The key the game screen asks for, as an input method that took it
        // reports it.
        const std::string target = program.screen("Form3").label("lbl1").caption();
        const int index = layouts::keyIndexOfCaption(target);
        const UINT scan = MapVirtualKeyW(static_cast<UINT>(layouts::kKeys[static_cast<std::size_t>(index)].keyCode),
                                         MAPVK_VK_TO_VSC);
        PostMessageW(shell.windowOf(program.screen("Form3")), WM_KEYDOWN, VK_PROCESSKEY,
                     static_cast<LPARAM>(1 | (scan << 16)));
        PostQuitMessage(0);
        shell.loop();
        app::Screen& ready = program.screen("Form4");
        report(ready.label("Slbl").caption() == "1" && ready.label("Mlbl").caption() == "0",
               "VK_PROCESSKEY at the scan code of " + target + " is a hit (hits " + ready.label("Slbl").caption() +
                   ", misses " + ready.label("Mlbl").caption() + ")");
    }
    CoUninitialize();
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
