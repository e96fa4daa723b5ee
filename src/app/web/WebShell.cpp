/*
 * Carries the page's events into the frame and the frame's screens onto the page. Each page event
 * first catches the frame's clock up to its own time stamp, then hands the event to the frame,
 * then runs afterEvents. afterEvents drops windows detached during the event, settles which window
 * the page shows active, asks for an animation frame and plans a fallback wake. The Shell
 * callbacks keep m_windows one to one with loaded screens. m_focused and m_activationDue carry the
 * activation state between an event and the next afterEvents or eventDelivered.
 */
#include "app/web/WebShell.h"

#include "app/Geometry.h"
#include "app/web/Css.h"
#include "app/web/Page.h"

#include <algorithm>
#include <cmath>

namespace webshell {

namespace {

// Rounds down, so the frame's clock never passes the page's stamp: 12.3456 ms gives 12345 µs.
std::int64_t toUs(double ms)
{
    return static_cast<std::int64_t>(std::floor(ms * 1000.0));
}

// The desktop the designs were laid out on: room for every screen's window.
void describeDesktop(const app::Application& app)
{
    // Starts at zero, so with no screens the desktop is 0 by 0; otherwise it is the largest right
    // and bottom edges, e.g. clients ending at 640 and 800 give 800.
    int right = 0;
    int bottom = 0;
    for (const auto& screen : app.screens()) {
        const app::PixelRect client = app::clientRect(screen->desc(), kDpi);
        right = std::max(right, client.right);
        bottom = std::max(bottom, client.bottom);
    }
    tekuran_page_desktop(right, bottom);
}

} // namespace

WebShell::WebShell(app::Application& app, app::ManualClock& clock)
    : m_app(app)
    , m_clock(clock)
    , m_catchUp(app, clock)
    , m_writes(clock)
    , m_activation(app)
{
    // From here on, the app's screen and focus callbacks come to this object.
    m_app.setShell(this);
}

WebShell::~WebShell()
{
    // Unregisters only while still the app's shell, so a shell set since then stays connected.
    if (m_app.shell() == this)
        m_app.setShell(nullptr);
    // Both lists go here, while m_writes, which the windows were given, is still alive.
    m_windows.clear();
    m_unloaded.clear();
}

void WebShell::start(double atMs)
{
    // The clock is set before the app starts, so everything the start schedules counts from the
    // page's time, and the desktop goes out before any window the start loads.
    m_clock.setUs(toUs(atMs));
    describeDesktop(m_app);
    m_app.start();
    afterEvents();
}

void WebShell::catchUp(double atMs)
{
    // Windows detached while timers ran during the catch-up are destroyed once it returns.
    m_catchUp.to(toUs(atMs));
    m_unloaded.clear();
}

void WebShell::keyDown(int keyCode, int shift, double atMs)
{
    catchUp(atMs);
    // Once the app has ended, keys are dropped without afterEvents.
    if (m_app.ended())
        return;
    // The key is typed into the window the page shows active.
    PageWindow* focused = m_focused ? findWindow(*m_focused) : nullptr;
    // With no window shown active the key goes out with no screen; code and shift are narrowed to
    // 16 bits.
    m_activation.keyArrived(focused ? &focused->screen() : nullptr, static_cast<std::int16_t>(keyCode),
                            static_cast<std::int16_t>(shift));
    afterEvents();
}

void WebShell::click(int widget, double atMs)
{
    catchUp(atMs);
    // A handle no window knows, e.g. one in a window already unloaded, is ignored.
    for (const auto& w : m_windows) {
        if (app::Widget* target = w->widget(widget)) {
            // The handler may unload the widget's screen; nothing here
            // touches the window after it.
            m_app.click(*target);
            // The break also keeps the loop off m_windows, which screenUnloading may have erased
            // from during the click.
            break;
        }
    }
    afterEvents();
}

void WebShell::pressed(int handle, double atMs)
{
    catchUp(atMs);
    // The tracker picks the screen the press stands for; activate accepts a null screen and does
    // nothing.
    if (PageWindow* w = window(handle))
        activate(m_activation.clicked(w->screen()));
    afterEvents();
}

void WebShell::closeBox(int handle, double atMs)
{
    catchUp(atMs);
    // The frame decides what a close request does, and it may unload the screen.
    if (PageWindow* w = window(handle))
        m_app.closeRequested(w->screen());
    afterEvents();
}

bool WebShell::animationFrame(double atMs)
{
    catchUp(atMs);
    afterEvents();
    // Writes come after afterEvents, so labels changed while catching up reach the page in this
    // same frame.
    const bool writesWait = m_writes.writeIfDue();
    // Frames keep coming while writes wait or a timer is due, and stop once the app has ended.
    return !m_app.ended() && (writesWait || m_app.nextDue());
}

void WebShell::wake(double atMs)
{
    // Forgotten first, so scheduleWake asks for a new wake instead of counting on the one that
    // just fired.
    m_wakeAtMs.reset();
    catchUp(atMs);
    afterEvents();
}

void WebShell::afterEvents()
{
    // Windows detached during the event are destroyed here, now that none of their handlers can
    // still be running.
    m_unloaded.clear();
    if (m_app.ended())
        return;
    requestActivation();
    // An animation frame is asked for whenever a timer is due.
    if (m_app.nextDue())
        tekuran_page_frame_wanted();
    scheduleWake();
}

void WebShell::scheduleWake()
{
    const std::optional<std::int64_t> due = m_app.nextDue();
    if (!due)
        return;
    // The wake is a fallback: no sooner than kFallbackMs from now, and a
    // wake already asked for that comes earlier stands.
    const std::int64_t at = std::max(*due, m_clock.nowMs() + kFallbackMs);
    // E.g. a timer due at 1001 ms at 1000 ms gives 1050; a wake already asked for at 1030 stands,
    // one at 1100 is replaced.
    if (m_wakeAtMs && *m_wakeAtMs <= at)
        return;
    m_wakeAtMs = at;
    // The delay keeps the clock's fraction of a millisecond: at 1000.4 ms a wake at 1050 is 49.6
    // ms away.
    tekuran_page_wake_in(static_cast<double>(at) - static_cast<double>(m_clock.nowUs()) / 1000.0);
}

PageWindow* WebShell::findWindow(const app::Screen& screen) const
{
    // A linear search by screen identity; null when the screen has no window.
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const auto& w) { return &w->screen() == &screen; });
    return it == m_windows.end() ? nullptr : it->get();
}

PageWindow* WebShell::window(int handle) const
{
    // A linear search by page handle; null when no window has it.
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const auto& w) { return w->handle() == handle; });
    return it == m_windows.end() ? nullptr : it->get();
}

// --- What the frame tells us -------------------------------------------------

void WebShell::screenLoaded(app::Screen& screen)
{
    // A window is made for every load, in load order.
    m_windows.push_back(std::make_unique<PageWindow>(screen, m_writes));
}

void WebShell::screenUnloading(app::Screen& screen)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const auto& w) { return &w->screen() == &screen; });
    if (it == m_windows.end())
        return;
    // Moved out before the erase, so findWindow no longer sees the window while it is hidden
    // below.
    std::unique_ptr<PageWindow> unloaded = std::move(*it);
    m_windows.erase(it);
    unloaded->detach();
    screenHidden(screen);
    // screenHidden can no longer find the window, so it is hidden here through the handle the
    // window kept.
    tekuran_page_window_shown(unloaded->handle(), 0);
    // The window stays alive until the next afterEvents or catchUp, since the unload may come from
    // a handler of its own button.
    m_unloaded.push_back(std::move(unloaded));
}

void WebShell::screenShown(app::Screen& screen)
{
    PageWindow* w = findWindow(screen);
    if (!w)
        return;
    tekuran_page_window_shown(w->handle(), 1);
    // Setting the flag makes requestActivation act even when the frame's active screen already
    // equals m_focused.
    m_activation.shown(screen);
    m_activationDue = true;
}

void WebShell::screenHidden(app::Screen& screen)
{
    m_activation.hidden(screen);
    // Focus is cleared only when the hidden screen is the one the page shows active; the page gets
    // -1 in place of a handle.
    if (m_focused == &screen) {
        m_focused = nullptr;
        tekuran_page_window_active(-1);
    }
    if (PageWindow* w = findWindow(screen))
        tekuran_page_window_shown(w->handle(), 0);
}

void WebShell::focusChanged(app::Screen& screen)
{
    if (PageWindow* w = findWindow(screen))
        w->mirrorFocus();
}

void WebShell::eventDelivered()
{
    // Activation is checked again after each event the frame delivers, not only at the end of the
    // page's event.
    requestActivation();
}

void WebShell::ended()
{
    // Focus and the pending wake are forgotten, and the page is passed -1 in place of a wake
    // delay.
    m_focused = nullptr;
    m_wakeAtMs.reset();
    tekuran_page_wake_in(-1);
    tekuran_page_ended();
}

// --- Activation ----------------------------------------------------------------

void WebShell::requestActivation()
{
    // Also when the frame made another screen active without showing it.
    const app::Screen* active = m_app.active();
    // With no Show since the last check and the page already matching the frame, nothing is asked.
    if (!m_activationDue && active == m_focused)
        return;
    m_activationDue = false;
    // The flag is cleared even when the active screen can't be shown, so one Show gives one check.
    if (!active || !active->isVisible() || !findWindow(*active))
        return;
    // The tracker hears of the request before activate grants it.
    m_activation.requested(*active);
    activate(active);
}

void WebShell::activate(const app::Screen* screen)
{
    // The page is its own window system: what is asked for is granted.
    PageWindow* w = screen ? findWindow(*screen) : nullptr;
    // A null screen, one without a window or a hidden one changes nothing.
    if (!w || !screen->isVisible())
        return;
    m_focused = screen;
    tekuran_page_window_active(w->handle());
    // Told with an unknown cause, then the window's buttons show the frame's focus.
    m_activation.focusArrived(w->screen(), app::FocusCause::Unknown);
    w->mirrorFocus();
}

} // namespace webshell
