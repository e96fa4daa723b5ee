// Draws the ready screen of a level-1 game showing given counts, or the
// results screen such a game ends on, exactly as tekuran.exe draws them, to
// a PPM file. The windows are never shown: the drawing is asked of them
// (WM_PRINTCLIENT), so a desktop where the real program runs is left alone. The
// Wine end-to-end test compares the real window's count labels with it.
//
//   render-counts.exe --results CORRECT MISSES OUT.ppm
//   render-counts.exe --ready CORRECT MISSES OUT.ppm

#include "app/Application.h"
#include "app/Shell.h"
#include "app/win32/Dpi.h"
#include "app/win32/ScreenWindow.h"
#include "game/RandomSource.h"
#include "screens/Clicks.h"
#include "screens/Screens.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class MiddleKey final : public game::RandomSource {
public:
    float next() override { return 0.5f; }
};

// Windows for the screens, hidden whatever the frame shows.
class HiddenShell final : public app::Shell, public win32shell::WindowOwner {
public:
    HiddenShell(app::Application& app, const app::Clock& clock)
        : m_app(app)
        , m_repaints(clock, 16)
    {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        win32shell::ScreenWindow::registerClass(instance);
        win32shell::registerWidgetClasses(instance);
        app.setShell(this);
    }
    ~HiddenShell() { m_app.setShell(nullptr); }

    HWND windowOf(const app::Screen& screen) const
    {
        for (const auto& window : m_windows) {
            if (&window->screen() == &screen)
                return window->hwnd();
        }
        return nullptr;
    }

    void screenLoaded(app::Screen& screen) override
    {
        m_windows.push_back(std::make_unique<win32shell::ScreenWindow>(screen, *this, m_repaints, nullptr));
    }
    void screenUnloading(app::Screen& screen) override
    {
        std::erase_if(m_windows, [&](const auto& w) { return &w->screen() == &screen; });
    }
    void screenShown(app::Screen&) override {}
    void screenHidden(app::Screen&) override {}
    void focusChanged(app::Screen&) override {}
    void eventDelivered() override {}
    void ended() override {}
    void windowActivated(win32shell::ScreenWindow&) override {}
    void windowDeactivated(win32shell::ScreenWindow&) override {}
    bool mayActivate(const win32shell::ScreenWindow&) const override { return false; }
    void buttonClicked(win32shell::ScreenWindow&, win32shell::ButtonWindow&) override {}
    void modalLoopMayStart() override {}
    void modalLoopEnded() override {}

private:
    app::Application& m_app;
    win32shell::RepaintBatch m_repaints;
    std::vector<std::unique_ptr<win32shell::ScreenWindow>> m_windows;
};

std::string narrow(const wchar_t* text)
{
    std::string result;
    for (; *text; ++text)
        result += static_cast<char>(*text);
    return result;
}

// The window and its shown children, each inside its own rectangle, those
// lower in the stacking order first: what the screen would show.
void print(HWND hwnd, HDC dc, POINT origin)
{
    RECT rect;
    GetClientRect(hwnd, &rect);
    const int saved = SaveDC(dc);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    IntersectClipRect(dc, 0, 0, rect.right, rect.bottom);
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    for (HWND child = GetWindow(GetWindow(hwnd, GW_CHILD), GW_HWNDLAST); child; child = GetWindow(child, GW_HWNDPREV)) {
        if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT placed;
        GetWindowRect(child, &placed);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&placed), 2);
        print(child, dc, POINT{origin.x + placed.left, origin.y + placed.top});
    }
    RestoreDC(dc, saved);
}

bool writePpm(HWND hwnd, const wchar_t* path)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = client.right;
    const int height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    print(hwnd, dc, POINT{0, 0});
    GdiFlush();
    bool ok = false;
    if (FILE* out = _wfopen(path, L"wb")) {
        std::fprintf(out, "P6\n%d %d\n255\n", width, height);
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int i = 0; i < width * height; ++i) {
            const std::uint32_t p = pixels[i];
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, out);
        }
        ok = std::fclose(out) == 0;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ok;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    win32shell::becomeDpiAware();
    const std::wstring mode = argc == 5 ? argv[1] : L"";
    if (mode != L"--results" && mode != L"--ready") {
        std::fprintf(stderr, "usage: render-counts.exe --results|--ready CORRECT MISSES OUT.ppm\n");
        return 2;
    }
    app::ManualClock clock;
    app::Application program(clock);
    MiddleKey key;
    screens::addAll(program, key);
    HiddenShell shell(program, clock);
    screens::startGame(program, 1);
    app::Screen& ready = program.screen("Form4");
    ready.label("Slbl").setCaption(narrow(argv[2]));
    ready.label("Mlbl").setCaption(narrow(argv[3]));
    app::Screen* shown = &ready;
    if (mode == L"--results") {
        shown = &program.screen("Form6");
        shown->Show();
    }
    if (!writePpm(shell.windowOf(*shown), argv[4])) {
        std::fprintf(stderr, "could not write the picture\n");
        return 1;
    }
    return 0;
}
