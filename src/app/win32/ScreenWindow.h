#pragma once

// The top-level window of one loaded screen: a fixed border, a caption and
// an icon, no minimise or maximise box (and, where the screen has no close
// box, no system menu at all); its client area at the described place and
// size at the resolution of the display it is on; a child window for every
// widget but the timers, created in description order inside its container.
//
// Like its widgets, the window is detached at its screen's unload and
// destroyed after the running event.

#include "app/Screen.h"
#include "app/win32/RepaintBatch.h"
#include "app/win32/WidgetWindows.h"

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

namespace win32shell {

class ScreenWindow;

// Posted to a screen window that the system has activated or deactivated.
inline constexpr UINT kActivatedMessage = WM_APP + 1;
inline constexpr UINT kDeactivatedMessage = WM_APP + 2;

// Who hears what happens to the screen windows: the shell.
class WindowOwner {
public:
    // The system activated the window, and it still is active.
    virtual void windowActivated(ScreenWindow& window) = 0;
    virtual void windowDeactivated(ScreenWindow& window) = 0;
    // Whether the system may activate the window when it asks (a click into
    // it, or a window manager offering it the focus).
    virtual bool mayActivate(const ScreenWindow& window) const = 0;
    virtual void buttonClicked(ScreenWindow& window, ButtonWindow& button) = 0;
    // Around a stretch in which the system may run a modal loop of its own
    // for the window (moving it, its system menu, a held close box);
    // stretches nest.
    virtual void modalLoopMayStart() = 0;
    virtual void modalLoopEnded() = 0;

protected:
    ~WindowOwner() = default;
};

class ScreenWindow {
public:
    ScreenWindow(app::Screen& screen, WindowOwner& owner, RepaintBatch& repaints, HICON fallbackIcon);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    static void registerClass(HINSTANCE instance);

    app::Screen& screen() const { return m_screen; }
    HWND hwnd() const { return m_hwnd; }
    bool isAttached() const { return m_attached; }
    void detach();

    // The child window of one of the screen's widgets; none for timers.
    HWND windowOf(const app::Widget& widget) const;

    // Gives the system's focus to the button the frame has focused (or to
    // the window itself when none has it), now when the window is active,
    // else when it next is.
    void mirrorFocus();

    // The shell has shown the window: the names of labels written while it
    // was out of sight catch up.
    void cameIntoSight();

private:
    struct Child {
        const app::Widget* widget;
        HWND hwnd;
    };

    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void createChildren(RepaintBatch& repaints);
    void layout(UINT dpi, const RECT* suggested);
    HFONT fontOf(double pointSize);
    const CaptionFonts& captionFontsOf(double pointSize);
    void paint(HDC dc) const;

    app::Screen& m_screen;
    WindowOwner& m_owner;
    HWND m_hwnd = nullptr;
    DWORD m_style;
    HICON m_smallIcon = nullptr;
    HICON m_largeIcon = nullptr;
    std::vector<Child> m_children;
    std::vector<std::unique_ptr<LabelWindow>> m_labels;
    std::vector<std::unique_ptr<ButtonWindow>> m_buttons;
    // At the window's resolution, by point size: the buttons' fonts and the
    // labels' caption faces.
    std::map<double, HFONT> m_fonts;
    std::map<double, std::unique_ptr<CaptionFonts>> m_captionFonts;
    UINT m_dpi = 0;
    HWND m_focusTarget = nullptr;
    bool m_attached = true;
};

} // namespace win32shell
