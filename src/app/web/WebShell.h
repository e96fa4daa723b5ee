#pragma once

// The web shell: gives the frame's screens windows on a page (page.js
// draws them as elements) and turns the page's events into the frame's.
//
// - The page is the desktop: a screen's load makes its window (hidden),
//   its unload detaches it at once and removes it after the running event,
//   since the unload may come from a handler of a button in that very
//   window.
// - Keys: every key-down of the page, auto-repeats included, is a KeyDown
//   with the code the Windows program gets (page.js finds it), for the
//   frame's active screen.
// - Activation: the page grants every activation at once; a press into a
//   window is the player's choice of screen (the activation tracker).
// - Time: the frame runs on a clock that catches up with the page's
//   (app/CatchUp.h) at every animation frame and before every event, at
//   the event's own time stamp; a wake from a worker (wake.js) catches up
//   while the page gets no animation frames (a hidden tab), so that a
//   limit and the results still come on time.
// - Writes: labels write to the page at animation frames only, as the
//   repaint pacer says (WriteBatch).

#include "app/ActivationTracker.h"
#include "app/Application.h"
#include "app/CatchUp.h"
#include "app/Clock.h"
#include "app/Shell.h"
#include "app/web/PageWindow.h"
#include "app/web/WriteBatch.h"

#include <memory>
#include <optional>
#include <vector>

namespace webshell {

class WebShell final : public app::Shell {
public:
    // While the 1 ms timer runs, the fallback wake comes this often; an
    // animation frame usually catches up first.
    static constexpr std::int64_t kFallbackMs = 50;

    // Connects itself to app, whose clock is clock, the page's clock once
    // started.
    WebShell(app::Application& app, app::ManualClock& clock);
    ~WebShell();
    WebShell(const WebShell&) = delete;
    WebShell& operator=(const WebShell&) = delete;

    // The page's events, each at its time stamp on the page's clock (ms).
    void start(double atMs);
    void keyDown(int keyCode, int shift, double atMs);
    void click(int widget, double atMs);
    void pressed(int window, double atMs);
    void closeBox(int window, double atMs);
    // Returns whether the page must call again at its next animation frame.
    bool animationFrame(double atMs);
    void wake(double atMs);

    void screenLoaded(app::Screen& screen) override;
    void screenUnloading(app::Screen& screen) override;
    void screenShown(app::Screen& screen) override;
    void screenHidden(app::Screen& screen) override;
    void focusChanged(app::Screen& screen) override;
    void eventDelivered() override;
    void ended() override;

private:
    void catchUp(double atMs);
    void afterEvents();
    void requestActivation();
    void activate(const app::Screen* screen);
    void scheduleWake();
    PageWindow* findWindow(const app::Screen& screen) const;
    PageWindow* window(int handle) const;

    app::Application& m_app;
    app::ManualClock& m_clock;
    app::CatchUp m_catchUp;
    WriteBatch m_writes;
    app::ActivationTracker m_activation;
    std::vector<std::unique_ptr<PageWindow>> m_windows;  // one per loaded screen
    std::vector<std::unique_ptr<PageWindow>> m_unloaded; // detached, removed after the event
    const app::Screen* m_focused = nullptr;              // the window the page shows active
    std::optional<std::int64_t> m_wakeAtMs;              // the fallback wake asked for
    bool m_activationDue = false;                        // a Show happened in this event
};

} // namespace webshell
