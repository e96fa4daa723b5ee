#pragma once

// The Win32 shell: gives the frame's screens real windows on the plain
// Win32 API and turns the system's input into the frame's events.
//
// - A screen's load creates its window (hidden); its unload detaches the
//   window at once and destroys it after the running event, since the unload
//   may come from a handler of a button in that very window.
// - Keys: the message loop takes every key message addressed to one of our
//   windows before it is dispatched. A press (auto-repeats included) becomes
//   the frame's KeyDown with the virtual-key code as the key code; nothing
//   else of the keyboard reaches the windows, so a button never presses
//   itself for Space and Alt never opens the system menu. Alt+F4 still
//   reaches the system, which turns it into the close box.
// - Activation: the windows an event shows and hides reach the system once
//   it is over (app::WindowChanges): the shown ones without activation, then
//   the window of the frame's active screen is activated, then the hidden
//   ones go, so that hiding the active window never hands the keyboard to
//   another program. The frame's activation tracker judges each activation
//   the system reports: the player's choice makes its screen active, a
//   window manager's focusing of a window just shown is undone.
// - Focus follows the frame; a button the mouse pressed gives it back.
// - Time: one waitable timer, waited on by the message loop together with
//   input; the loop takes all waiting input before it delivers ticks. While
//   the system runs a modal loop of its own for one of our windows, the
//   modal pump waits on the timer instead and the ticks run from its
//   messages.
// - Repaints: label windows are invalidated at most once a display frame.

#include "app/ActivationTracker.h"
#include "app/Application.h"
#include "app/Clock.h"
#include "app/Shell.h"
#include "app/TimeDriver.h"
#include "app/WindowChanges.h"
#include "app/win32/ModalPump.h"
#include "app/win32/RepaintBatch.h"
#include "app/win32/ScreenWindow.h"
#include "app/win32/WakeTimer.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace win32shell {

class Win32Shell final : public app::Shell, public WindowOwner {
public:
    // Connects itself to app, whose clock is clock. fallbackIcon is for
    // screens without an icon of their own; it stays the caller's.
    Win32Shell(app::Application& app, const app::Clock& clock, HICON fallbackIcon);
    ~Win32Shell();
    Win32Shell(const Win32Shell&) = delete;
    Win32Shell& operator=(const Win32Shell&) = delete;

    // Starts the frame (shows the first screen) and runs the message loop
    // until the program ends; returns the exit code.
    int run();
    // Runs the message loop until the program ends or the thread is asked to
    // quit (WM_QUIT).
    void loop();

    // The window of a loaded screen, or nullptr.
    HWND windowOf(const app::Screen& screen) const;
    // The window of a loaded widget (none for timers), or nullptr.
    HWND viewOf(const app::Widget& widget) const;
    const WakeTimer& wakeTimer() const { return m_timer; }

    void screenLoaded(app::Screen& screen) override;
    void screenUnloading(app::Screen& screen) override;
    void screenShown(app::Screen& screen) override;
    void screenHidden(app::Screen& screen) override;
    void focusChanged(app::Screen& screen) override;
    void eventDelivered() override;
    void ended() override;

    void windowActivated(ScreenWindow& window) override;
    void windowDeactivated(ScreenWindow& window) override;
    bool mayActivate(const ScreenWindow& window) const override;
    void buttonClicked(ScreenWindow& window, ButtonWindow& button) override;
    void modalLoopMayStart() override;
    void modalLoopEnded() override;

private:
    ScreenWindow* findWindow(const app::Screen& screen) const;
    ScreenWindow* ownerOf(HWND hwnd) const;
    // Whether the message was input for our windows, handled here.
    bool takeInput(const MSG& msg);
    void keyPressed(ScreenWindow& window, const MSG& msg);
    void mousePressed(ScreenWindow& window);
    void activate(const app::Screen* screen);
    bool dispatchWaiting();
    void deliverDue(bool timerSignalled);
    // Ticks when the timer rang, and repaints when due; destroys nothing,
    // since it also runs inside the system's loops.
    void runDue(bool timerRang);
    void destroyUnloaded();

    app::Application& m_app;
    HICON m_fallbackIcon;
    WakeTimer m_timer;
    app::TimeDriver m_time;
    RepaintBatch m_repaints;
    ModalPump m_pump; // after the timer it waits on
    app::ActivationTracker m_activation;
    app::WindowChanges<ScreenWindow> m_changes{m_activation};
    std::vector<std::unique_ptr<ScreenWindow>> m_windows;  // one per loaded screen
    std::vector<std::unique_ptr<ScreenWindow>> m_unloaded; // detached, destroyed after the event
    bool m_quit = false;
};

} // namespace win32shell
