#pragma once

// The Windows program's own windows for the frame's screens, never shown,
// and their drawing asked of them (WM_PRINTCLIENT): what the test helpers
// compare or measure, leaving any desktop alone.

#include "app/Application.h"
#include "app/Shell.h"
#include "app/win32/ScreenWindow.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace winetest {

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

    // The window of a widget of a loaded screen, or nullptr.
    HWND windowOf(const app::Widget& widget) const
    {
        for (const auto& window : m_windows) {
            if (HWND hwnd = window->windowOf(widget))
                return hwnd;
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

// A 32-bit picture, top row first, and a device context drawing into it.
class Picture {
public:
    Picture(int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Picture()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    HDC dc() const { return m_dc; }
    // 0x00RRGGBB a pixel, once what was drawn has reached the picture.
    const std::uint32_t* pixels() const
    {
        GdiFlush();
        return static_cast<const std::uint32_t*>(m_bits);
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
};

// The window and its shown children, each inside its own rectangle, those
// lower in the stacking order first: what the screen would show.
inline void print(HWND hwnd, HDC dc, POINT origin)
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

} // namespace winetest
