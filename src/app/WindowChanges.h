#pragma once

// The windows an event shows and hides, handed to the window system once
// the event is over, in the order that keeps the keyboard with the program.
//
// A handler that moves the player from one window to the next may hide the
// old one first (a screen hiding itself, then showing the next; a load
// handler hiding the game screen) or unload it. Done as it happens, hiding
// the active window makes the window system activate another, perhaps
// another program's, before the new one is even shown; a system that
// guards against focus stealing may then refuse ours. So a shell collects
// the event's shows and hides and applies them after it: every window shown
// (and raised, in the order shown), then the activation of the frame's
// active screen, then the hides. Only each window's last change counts: one
// hidden and shown again within the event stays as it is, without a flicker
// and without losing the keyboard.
//
// The activation tracker hears of the changes as they reach the window
// system: the hides first, since a screen whose window an unload replaced
// is hidden in its old window and shown in its new one, then the shows,
// then the request.

#include "app/ActivationTracker.h"
#include "app/Screen.h"

#include <algorithm>
#include <vector>

namespace app {

template <class Window>
class WindowChanges {
public:
    explicit WindowChanges(ActivationTracker& tracker)
        : m_tracker(tracker)
    {
    }

    // The frame showed the screen in its window.
    void shown(Window& window, const Screen& screen) { change(window, screen, true); }
    // The frame hid the screen, or unloaded it: its window goes from sight.
    void hidden(Window& window, const Screen& screen) { change(window, screen, false); }
    // Drops everything, as the program ends.
    void clear() { m_changes.clear(); }

    // Once the event is over. show(window) shows a window without activating
    // it and raises it above the others; activate(window) asks the window
    // system to activate it, which it does for the window of the frame's
    // active screen when that screen was shown in the event; hide(window)
    // takes a window from sight.
    template <class Show, class Activate, class Hide>
    void apply(const Screen* active, Show&& show, Activate&& activate, Hide&& hide)
    {
        for (const Change& c : m_changes) {
            if (!c.show)
                m_tracker.hidden(*c.screen);
        }
        Window* activated = nullptr;
        for (const Change& c : m_changes) {
            if (!c.show)
                continue;
            m_tracker.shown(*c.screen);
            show(*c.window);
            if (c.screen == active)
                activated = c.window;
        }
        if (activated) {
            m_tracker.requested(*active);
            activate(*activated);
        }
        for (const Change& c : m_changes) {
            if (!c.show)
                hide(*c.window);
        }
        m_changes.clear();
    }

private:
    struct Change {
        Window* window;
        const Screen* screen;
        bool show;
    };

    void change(Window& window, const Screen& screen, bool show)
    {
        std::erase_if(m_changes, [&](const Change& c) { return c.window == &window; });
        m_changes.push_back({&window, &screen, show});
    }

    ActivationTracker& m_tracker;
    std::vector<Change> m_changes;
};

} // namespace app
