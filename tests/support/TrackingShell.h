#pragma once

// A shell for tests in virtual time that does with the activation tracker
// what the real shells do, against a window system the test plays: the
// event's shows and hides reach it once the event is over, and it records
// what it was asked, in order.

#include "app/ActivationTracker.h"
#include "app/Application.h"
#include "app/Shell.h"
#include "app/WindowChanges.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The test's window system: which windows are shown, which one is active,
// and what the shell did to them, in order. Hiding the active window with
// none other activated hands the activation to some other program.
struct FakeWindow {
    std::string name;
    bool visible = false;
};

class FakeWindowSystem {
public:
    void show(FakeWindow& window)
    {
        window.visible = true;
        steps.push_back("show " + window.name);
    }
    void activate(FakeWindow& window)
    {
        active = &window;
        steps.push_back("activate " + window.name);
    }
    void hide(FakeWindow& window)
    {
        window.visible = false;
        steps.push_back("hide " + window.name);
        if (active == &window) {
            active = nullptr;
            handedToAnotherProgram = true;
        }
    }

    std::vector<std::string> steps;
    const FakeWindow* active = nullptr;
    bool handedToAnotherProgram = false;
};

// `asked` lists the windows the shell asked the window system to activate;
// the test grants them, or not, through the tracker.
class TrackingShell final : public app::Shell {
public:
    TrackingShell(app::Application& app, app::ActivationTracker& tracker)
        : m_app(app)
        , m_changes(tracker)
    {
    }

    FakeWindow* windowOf(const app::Screen& screen)
    {
        const auto it = m_loaded.find(&screen);
        return it == m_loaded.end() ? nullptr : it->second;
    }

    void screenLoaded(app::Screen& screen) override
    {
        // A reloaded screen gets a new window, as in the real shells.
        m_windows.push_back(std::make_unique<FakeWindow>(FakeWindow{std::string(screen.name())}));
        m_loaded[&screen] = m_windows.back().get();
    }
    void screenUnloading(app::Screen& screen) override
    {
        m_changes.hidden(*windowOf(screen), screen);
        m_loaded.erase(&screen);
    }
    void screenShown(app::Screen& screen) override { m_changes.shown(*windowOf(screen), screen); }
    void screenHidden(app::Screen& screen) override { m_changes.hidden(*windowOf(screen), screen); }
    void focusChanged(app::Screen&) override {}
    void eventDelivered() override
    {
        m_changes.apply(
            m_app.active(), [&](FakeWindow& w) { windows.show(w); },
            [&](FakeWindow& w) {
                windows.activate(w);
                asked.push_back(w.name);
            },
            [&](FakeWindow& w) { windows.hide(w); });
    }
    void ended() override { m_changes.clear(); }

    FakeWindowSystem windows;
    std::vector<std::string> asked;

private:
    app::Application& m_app;
    app::WindowChanges<FakeWindow> m_changes;
    std::map<const app::Screen*, FakeWindow*> m_loaded;
    std::vector<std::unique_ptr<FakeWindow>> m_windows;
};

} // namespace testing_support
