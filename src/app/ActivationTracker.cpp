/*
 * Decides from what the shell reports (shown, hidden, requested and focused windows) whether a
 * focus move is the player's or the window system's own, then makes screens active and routes keys
 * through the Application, with times taken from the frame's clock.
 */
#include "app/ActivationTracker.h"

#include "app/Application.h"
#include "app/Screen.h"

#include <algorithm>

namespace app {

ActivationTracker::ActivationTracker(Application& app)
    : m_app(app)
{
}

ActivationTracker::Shown* ActivationTracker::findShown(const Screen& screen)
{
    const auto it = std::find_if(m_shown.begin(), m_shown.end(), [&](const Shown& s) { return s.screen == &screen; });
    return it == m_shown.end() ? nullptr : &*it;
}

void ActivationTracker::shown(const Screen& screen)
{
    // A screen shown again while tracked keeps its first sinceMs, so its settle window does not
    // restart.
    if (!findShown(screen))
        m_shown.push_back({&screen, m_app.clock().nowMs(), -1, false});
}

void ActivationTracker::hidden(const Screen& screen)
{
    std::erase_if(m_shown, [&](const Shown& s) { return s.screen == &screen; });
    // The hide time lets the next focus arrival within kSettleMs count as the window system's
    // move.
    if (m_focused == &screen) {
        m_focused = nullptr;
        m_focusedHiddenAtMs = m_app.clock().nowMs();
    }
    if (m_wanted == &screen) {
        m_wanted = nullptr;
        // A hidden screen can no longer be waited for, so awaiting() ends.
        m_granted = true;
    }
}

void ActivationTracker::requested(const Screen& screen)
{
    m_wanted = &screen;
    m_granted = m_focused == &screen;
    if (Shown* shown = findShown(screen))
        shown->askedAtMs = m_app.clock().nowMs();
}

bool ActivationTracker::recent(std::int64_t atMs) const
{
    // -1 is never recent. With kSettleMs at 1500, a window hidden at 1000 ms makes a focus at 2500
    // ms recent, but not one at 2501 ms.
    return atMs >= 0 && m_app.clock().nowMs() - atMs <= kSettleMs;
}

bool ActivationTracker::windowSystemsOwnMove(const Screen& screen, FocusCause cause)
{
    bool own = cause == FocusCause::NewWindow || recent(m_focusedHiddenAtMs);
    if (Shown* shown = findShown(screen)) {
        // Each show and each request explains one focus move, no more.
        own = own || (!shown->focusedSince && recent(shown->sinceMs)) || recent(shown->askedAtMs);
        // The show, the request and the hide stamp are used up here, so none of them excuses a
        // second move.
        shown->focusedSince = true;
        shown->askedAtMs = -1;
    }
    m_focusedHiddenAtMs = -1;
    return own;
}

const Screen* ActivationTracker::focusArrived(Screen& screen, FocusCause cause)
{
    if (!screen.isVisible()) {
        // A late answer to a request for a window hidden since: the frame
        // has moved on.
        return awaiting() ? m_wanted : nullptr;
    }
    const bool windowSystems = windowSystemsOwnMove(screen, cause);
    m_focused = &screen;
    if (&screen == m_wanted) {
        m_granted = true;
        return nullptr;
    }
    // A move the window system made while another screen is wanted is undone by asking for that
    // screen again.
    if (cause != FocusCause::PlayerChoice && windowSystems && m_wanted) {
        m_granted = false;
        return m_wanted;
    }
    choose(screen);
    return nullptr;
}

const Screen* ActivationTracker::clicked(Screen& screen)
{
    if (!screen.isVisible())
        return nullptr;
    choose(screen);
    // The click made the screen active, but when the focus is not yet there the shell must ask for
    // it.
    return m_focused == &screen ? nullptr : &screen;
}

void ActivationTracker::choose(Screen& screen)
{
    m_wanted = &screen;
    m_granted = m_focused == &screen;
    if (m_app.active() != &screen)
        m_app.activate(screen);
}

void ActivationTracker::focusLeft(const Screen& screen)
{
    if (m_focused == &screen)
        m_focused = nullptr;
}

Screen* ActivationTracker::keyTarget(Screen* at)
{
    // While an activation is pending, or the window is gone, the key goes to the active screen.
    if (awaiting() || !at || !at->isVisible())
        return m_app.active();
    // The focus is where the player put it, though no move was reported:
    // the key follows it.
    m_focused = at;
    if (m_app.active() != at)
        choose(*at);
    return at;
}

void ActivationTracker::keyArrived(Screen* at, std::int16_t keyCode, std::int16_t shift)
{
    keyTarget(at);
    m_app.keyDown(keyCode, shift);
}

} // namespace app
