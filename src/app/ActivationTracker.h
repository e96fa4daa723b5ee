#pragma once

// Which screen a key is for while the keyboard focus travels between the
// program's windows, and which moves of that focus are the player's.
//
// The frame decides which screen is active; a shell asks its window system
// to activate that screen's window once each event is over, and the window
// system answers when and if it pleases. In between, keys are still typed.
// The rules here are what every shell needs, whatever its toolkit:
//
// - While an activation the shell asked for has not arrived, a key goes to
//   the frame's active screen, whichever of our windows the window system
//   hands it to, one just hidden included: no key is lost between windows.
// - A window system that focuses a window because the program has just
//   shown it, because the focused window has just been hidden, or because
//   the shell asked for that window a moment before the frame moved on, is
//   not the player choosing a screen: the tracker keeps the frame's choice
//   and tells the shell to ask for the activation again. Only within
//   kSettleMs of such a show, hide or request, and once each, can a focus
//   move be the window system's own doing.
// - A click, or any other focus move, is the player's choice: its screen
//   becomes the active one and keys follow it. An activation the window
//   system refused thus stops redirecting keys at the player's next click
//   or window switch, and a refusal never leaves anything behind.
//
// A shell tells the tracker what it shows and hides, what it asked for and
// where the focus went, and hands it every key press; the tracker makes
// screens active and delivers keys through the frame's own entry points
// (Application::activate, Application::keyDown). Time comes from the
// frame's clock, so tests run all of this in virtual time.

#include <cstdint>
#include <vector>

namespace app {

class Application;
class Screen;

// Why the window system's keyboard focus reached one of our windows.
enum class FocusCause {
    // Not known to the shell: the tracker judges by what it has seen shown
    // and hidden lately.
    Unknown,
    // The window system focused a window because it has just been shown.
    NewWindow,
    // The player chose the window: a click into it, or a switch the shell
    // knows to be the player's.
    PlayerChoice,
};

class ActivationTracker {
public:
    // How long after a window is shown, or the focused window hidden, the
    // window system may still move the focus on its own accord.
    static constexpr std::int64_t kSettleMs = 1500;

    explicit ActivationTracker(Application& app);

    // The shell showed the screen's window (again a no-op while it is shown).
    void shown(const Screen& screen);
    // The shell hid or destroyed the screen's window.
    void hidden(const Screen& screen);
    // The shell asked the window system to activate the screen's window.
    void requested(const Screen& screen);

    // The window system's focus arrived at the screen's window. Makes the
    // screen active when the player chose it; returns the screen whose
    // window the shell must ask the window system to activate (again), or
    // nullptr.
    const Screen* focusArrived(Screen& screen, FocusCause cause);
    // The focus left the screen's window.
    void focusLeft(const Screen& screen);
    // The player clicked into the screen's window, which makes it active.
    // Returns the screen when the shell must ask the window system to
    // activate its window, which a click does not always do.
    const Screen* clicked(Screen& screen);

    // The screen a key arriving at the window of `at` is for: nullptr when
    // `at` is no longer a screen's window. Makes that screen the active one
    // when the key follows the player's focus.
    Screen* keyTarget(Screen* at);
    // A key press that arrived at the window of `at`, delivered to the frame.
    void keyArrived(Screen* at, std::int16_t keyCode, std::int16_t shift);

    // An activation asked for has not arrived yet.
    bool awaiting() const { return m_wanted && !m_granted; }
    const Screen* wanted() const { return m_wanted; }

private:
    struct Shown {
        const Screen* screen;
        std::int64_t sinceMs;
        std::int64_t askedAtMs; // -1: no request since its last focus
        bool focusedSince;
    };

    Shown* findShown(const Screen& screen);
    bool recent(std::int64_t atMs) const;
    bool windowSystemsOwnMove(const Screen& screen, FocusCause cause);
    void choose(Screen& screen);

    Application& m_app;
    std::vector<Shown> m_shown;
    const Screen* m_wanted = nullptr;
    bool m_granted = true;
    const Screen* m_focused = nullptr;
    std::int64_t m_focusedHiddenAtMs = -1;
};

} // namespace app
