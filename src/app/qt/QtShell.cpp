#include "app/qt/QtShell.h"

#include "app/qt/Fonts.h"
#include "app/qt/Geometry.h"
#include "app/qt/KeyCodes.h"
#include "app/qt/LabelAccessible.h"
#include "app/qt/Platform.h"
#include "app/qt/ScreenWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace qtshell {

void QtShell::prepareToolkit()
{
    // On X the toolkit hands each repaint's pixels to the server through
    // shared memory, and before the next paint waits for the server to be
    // done with them: a round trip, and two thread wake-ups, per repaint.
    // Our windows are small, so sending the pixels in the request is the
    // cheaper way: half a per cent of a core less while the keyboard window
    // repaints 60 times a second.
    qputenv("QT_XCB_NO_MITSHM", "1");
    choosePlatform();
}

QtShell::QtShell(app::Application& app, const app::Clock& clock)
    : m_app(app)
    , m_alarm([this] { m_time.run(); })
    , m_time(app, clock, m_alarm)
    , m_repaints(clock)
    , m_activation(app)
    , m_keySource(keySourceOf(QGuiApplication::platformName()))
{
    Q_ASSERT(&clock == &app.clock());
    // Hiding every window is not the end of the program: a screen may be
    // shown again by a tick; only the frame's End ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    LabelAccessible::install();
    QCoreApplication::instance()->installEventFilter(this);
    // A window that is never mapped does not keep the one it replaces in
    // sight for long.
    m_hidesDue.setSingleShot(true);
    m_hidesDue.setInterval(static_cast<int>(app::ActivationTracker::kSettleMs));
    connect(&m_hidesDue, &QTimer::timeout, this, &QtShell::hideWaiting);
    m_app.setShell(this);
}

QtShell::~QtShell()
{
    if (m_app.shell() == this)
        m_app.setShell(nullptr);
    // No event may reach the filter while the windows go.
    QCoreApplication::instance()->removeEventFilter(this);
    m_time.stop();
    const std::vector<ScreenWindow*> loaded = std::exchange(m_windows, {});
    for (ScreenWindow* window : loaded)
        delete window;
    const std::vector<QPointer<ScreenWindow>> unloaded = std::exchange(m_unloaded, {});
    for (const QPointer<ScreenWindow>& window : unloaded)
        delete window.data();
}

int QtShell::run()
{
    m_app.start();
    // An End during the start has already asked the loop to exit, before
    // there was a loop to exit.
    if (m_app.ended())
        return 0;
    return QApplication::exec();
}

QWidget* QtShell::windowOf(const app::Screen& screen) const
{
    return findWindow(screen);
}

QWidget* QtShell::viewOf(const app::Widget& widget) const
{
    const ScreenWindow* window = findWindow(widget.screen());
    return window ? window->viewOf(&widget) : nullptr;
}

ScreenWindow* QtShell::findWindow(const app::Screen& screen) const
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const ScreenWindow* w) { return &w->screen() == &screen; });
    return it == m_windows.end() ? nullptr : *it;
}

// --- What the frame tells us -------------------------------------------------

void QtShell::screenLoaded(app::Screen& screen)
{
    auto* window = new ScreenWindow(screen, logicalDpi(), m_repaints);
    connect(window, &ScreenWindow::activatedByToolkit, this, &QtShell::windowActivated);
    connect(window, &ScreenWindow::deactivatedByToolkit, this, &QtShell::windowDeactivated);
    m_windows.push_back(window);
}

void QtShell::screenUnloading(app::Screen& screen)
{
    ScreenWindow* window = findWindow(screen);
    if (!window)
        return;
    std::erase(m_windows, window);
    window->detach();
    // Deleted once it is hidden, after the event.
    m_changes.hidden(*window, screen);
    std::erase_if(m_unloaded, [](const QPointer<ScreenWindow>& w) { return w.isNull(); });
    m_unloaded.emplace_back(window);
}

void QtShell::screenShown(app::Screen& screen)
{
    if (ScreenWindow* window = findWindow(screen))
        m_changes.shown(*window, screen);
}

void QtShell::screenHidden(app::Screen& screen)
{
    if (ScreenWindow* window = findWindow(screen))
        m_changes.hidden(*window, screen);
}

void QtShell::focusChanged(app::Screen& screen)
{
    if (ScreenWindow* window = findWindow(screen))
        window->mirrorFocus();
}

void QtShell::eventDelivered()
{
    ScreenWindow* activated = nullptr;
    m_changes.apply(
        m_app.active(),
        [this](ScreenWindow& window) {
            std::erase(m_hidesWaiting, &window);
            window.show();
            window.raise();
        },
        // Asked even when it is active already: a window manager (or
        // platform) that activates every newly shown window would otherwise
        // leave the keyboard with a window shown earlier in the same event.
        [&](ScreenWindow& window) {
            window.activateWindow();
            activated = &window;
        },
        [&](ScreenWindow& window) {
            // The toolkit asks for the activation of a window only once it
            // is mapped (on X11): until then the window going stays, so that
            // the window manager hears of the activation before the hide.
            if (activated && activated->windowHandle() && !activated->windowHandle()->isExposed()) {
                m_hidesWaiting.emplace_back(&window);
                m_awaitedExposure = activated;
                m_hidesDue.start();
            } else {
                hideNow(window);
            }
        });
    m_repaints.passOnIfDue();
    m_time.reschedule();
    m_repaints.setTicking(m_time.repeatsEveryMs());
}

void QtShell::hideNow(ScreenWindow& window)
{
    window.hide();
    if (!window.isAttached())
        window.deleteLater();
}

void QtShell::hideWaiting()
{
    m_hidesDue.stop();
    m_awaitedExposure = nullptr;
    for (const QPointer<ScreenWindow>& window : std::exchange(m_hidesWaiting, {})) {
        if (window)
            hideNow(*window);
    }
}

void QtShell::ended()
{
    m_changes.clear();
    hideWaiting();
    m_time.stop();
    for (ScreenWindow* window : m_windows)
        window->hide();
    QCoreApplication::exit(0);
}

// --- Activation ----------------------------------------------------------------

void QtShell::activate(const app::Screen* screen)
{
    ScreenWindow* window = screen ? findWindow(*screen) : nullptr;
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

void QtShell::windowActivated(ScreenWindow* window)
{
    activate(m_activation.focusArrived(window->screen(), app::FocusCause::Unknown));
}

void QtShell::windowDeactivated(ScreenWindow* window)
{
    m_activation.focusLeft(window->screen());
}

void QtShell::mousePressed(ScreenWindow& window)
{
    // A click is the player choosing a window, whatever we asked for before.
    // Without a window manager nothing else would activate it.
    if (window.isAttached())
        activate(m_activation.clicked(window.screen()));
}

// --- Input ---------------------------------------------------------------------

ScreenWindow* QtShell::windowOfToolkitWindow(const QObject* object) const
{
    if (!object->isWindowType())
        return nullptr;
    for (ScreenWindow* window : m_windows) {
        if (window->windowHandle() == object)
            return window;
    }
    for (const QPointer<ScreenWindow>& window : m_unloaded) {
        if (window && window->windowHandle() == object)
            return window.data();
    }
    return nullptr;
}

bool QtShell::isOurs(const QObject* object) const
{
    if (!object->isWidgetType())
        return false;
    const QWidget* top = static_cast<const QWidget*>(object)->window();
    return std::find(m_windows.begin(), m_windows.end(), top) != m_windows.end() ||
           std::find(m_unloaded.begin(), m_unloaded.end(), top) != m_unloaded.end();
}

void QtShell::keyPressed(ScreenWindow& window, const QKeyEvent& event)
{
    // Each press, auto-repeats included, is one KeyDown; one that reaches a
    // window just hidden or unloaded is not lost.
    app::Screen* at = window.isAttached() ? &window.screen() : nullptr;
    m_activation.keyArrived(at, keyCodeOf(event, m_keySource), shiftMaskOf(event));
}

bool QtShell::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Expose:
    case QEvent::WindowActivate:
        if (const QWindow* awaited = m_awaitedExposure ? m_awaitedExposure->windowHandle() : nullptr;
            watched == awaited && awaited->isExposed())
            hideWaiting();
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        break;
    case QEvent::MouseButtonPress:
        if (ScreenWindow* window = windowOfToolkitWindow(watched))
            mousePressed(*window);
        return false;
    default:
        return false;
    }
    ScreenWindow* window = windowOfToolkitWindow(watched);
    if (!window && !isOurs(watched))
        return false;
    // Accepting the override keeps the toolkit's shortcuts (and with them
    // the buttons' own access keys) out of the way.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // A press reaches the window first and is handled there, once; a key
    // addressed to one of our widgets directly is swallowed all the same.
    if (window && event->type() == QEvent::KeyPress)
        keyPressed(*window, static_cast<const QKeyEvent&>(*event));
    return true;
}

} // namespace qtshell
