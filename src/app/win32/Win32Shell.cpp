#include "app/win32/Win32Shell.h"

#include "app/win32/WidgetWindows.h"

#include <imm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace win32shell {

namespace {

int displayFrameMs()
{
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    const DWORD hz = EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1
                         ? mode.dmDisplayFrequency
                         : 60;
    return static_cast<int>(std::ceil(1000.0 / hz));
}

bool isKeyMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

bool isMousePress(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

// The virtual-key code is the key code: letters 65-90 and main-row digits
// 48-57 whatever Shift, keypad digits 96-105, either Ctrl 17. A key that an
// input method switched on despite us took for itself arrives as
// VK_PROCESSKEY: the key pressed is the one the input method saw, or else
// the one at the key's scan code.
std::int16_t keyCodeOf(const MSG& msg)
{
    UINT key = static_cast<UINT>(msg.wParam);
    if (key == VK_PROCESSKEY) {
        key = ImmGetVirtualKey(msg.hwnd);
        if (key == VK_PROCESSKEY || key == 0)
            key = MapVirtualKeyW((static_cast<UINT>(msg.lParam) >> 16) & 0xFF, MAPVK_VSC_TO_VK);
    }
    return static_cast<std::int16_t>(key);
}

std::int16_t shiftMask()
{
    std::int16_t mask = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        mask |= app::kShiftKey;
    if (GetKeyState(VK_CONTROL) < 0)
        mask |= app::kCtrlKey;
    if (GetKeyState(VK_MENU) < 0)
        mask |= app::kAltKey;
    return mask;
}

} // namespace

Win32Shell::Win32Shell(app::Application& app, const app::Clock& clock, HICON fallbackIcon)
    : m_app(app)
    , m_fallbackIcon(fallbackIcon)
    , m_time(app, clock, m_timer)
    , m_repaints(clock, displayFrameMs())
    , m_pump(m_timer.handle(), displayFrameMs(), [this](bool timerRang) {
        runDue(timerRang);
        return m_time.repeatsEveryMs() && !m_app.ended();
    })
    , m_activation(app)
{
    static const bool registered = [] {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        ScreenWindow::registerClass(instance);
        registerWidgetClasses(instance);
        return true;
    }();
    (void)registered;
    m_app.setShell(this);
}

Win32Shell::~Win32Shell()
{
    if (m_app.shell() == this)
        m_app.setShell(nullptr);
    m_time.stop();
    m_windows.clear();
    m_unloaded.clear();
}

int Win32Shell::run()
{
    m_app.start();
    loop();
    return 0;
}

void Win32Shell::loop()
{
    m_quit = false;
    while (!m_quit && !m_app.ended()) {
        const std::optional<std::int64_t> repaintIn = m_repaints.dueInMs();
        const HANDLE timer = m_timer.handle();
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &timer, repaintIn ? static_cast<DWORD>(*repaintIn) : INFINITE,
                                                       QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!dispatchWaiting())
            break;
        deliverDue(woke == WAIT_OBJECT_0);
    }
}

bool Win32Shell::dispatchWaiting()
{
    // Keys and clicks first: every message waiting is taken before a tick.
    MSG msg;
    while (!m_app.ended() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            m_quit = true;
            return false;
        }
        if (!takeInput(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        destroyUnloaded();
    }
    return !m_app.ended();
}

void Win32Shell::deliverDue(bool timerSignalled)
{
    if (!timerSignalled)
        timerSignalled = WaitForSingleObject(m_timer.handle(), 0) == WAIT_OBJECT_0;
    runDue(timerSignalled);
    destroyUnloaded();
}

void Win32Shell::runDue(bool timerRang)
{
    if (timerRang && !m_app.ended())
        m_time.run();
    m_repaints.passOnIfDue();
}

void Win32Shell::destroyUnloaded()
{
    m_unloaded.clear();
}

HWND Win32Shell::windowOf(const app::Screen& screen) const
{
    const ScreenWindow* window = findWindow(screen);
    return window ? window->hwnd() : nullptr;
}

HWND Win32Shell::viewOf(const app::Widget& widget) const
{
    const ScreenWindow* window = findWindow(widget.screen());
    return window ? window->windowOf(widget) : nullptr;
}

ScreenWindow* Win32Shell::findWindow(const app::Screen& screen) const
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const auto& w) { return &w->screen() == &screen; });
    return it == m_windows.end() ? nullptr : it->get();
}

ScreenWindow* Win32Shell::ownerOf(HWND hwnd) const
{
    if (!hwnd)
        return nullptr;
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    for (const auto& list : {&m_windows, &m_unloaded}) {
        for (const auto& window : *list) {
            if (window->hwnd() == root)
                return window.get();
        }
    }
    return nullptr;
}

// --- What the frame tells us -------------------------------------------------

void Win32Shell::screenLoaded(app::Screen& screen)
{
    m_windows.push_back(std::make_unique<ScreenWindow>(screen, *this, m_repaints, m_fallbackIcon));
}

void Win32Shell::screenUnloading(app::Screen& screen)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const auto& w) { return &w->screen() == &screen; });
    if (it == m_windows.end())
        return;
    std::unique_ptr<ScreenWindow> window = std::move(*it);
    m_windows.erase(it);
    window->detach();
    m_changes.hidden(*window, screen);
    m_unloaded.push_back(std::move(window));
}

void Win32Shell::screenShown(app::Screen& screen)
{
    if (ScreenWindow* window = findWindow(screen))
        m_changes.shown(*window, screen);
}

void Win32Shell::screenHidden(app::Screen& screen)
{
    if (ScreenWindow* window = findWindow(screen))
        m_changes.hidden(*window, screen);
}

void Win32Shell::focusChanged(app::Screen& screen)
{
    if (ScreenWindow* window = findWindow(screen))
        window->mirrorFocus();
}

void Win32Shell::eventDelivered()
{
    m_changes.apply(
        m_app.active(),
        [](ScreenWindow& window) {
            ShowWindow(window.hwnd(), SW_SHOWNA);
            SetWindowPos(window.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            window.cameIntoSight();
        },
        [](ScreenWindow& window) {
            // Asked even when it is active already: a window manager that
            // focuses every newly shown window would otherwise leave the
            // keyboard with a window shown in the same event.
            SetForegroundWindow(window.hwnd());
            window.mirrorFocus();
        },
        [](ScreenWindow& window) { ShowWindow(window.hwnd(), SW_HIDE); });
    m_time.reschedule();
}

void Win32Shell::ended()
{
    m_changes.clear();
    m_time.stop();
    for (const auto& window : m_windows)
        ShowWindow(window->hwnd(), SW_HIDE);
    PostQuitMessage(0);
}

// --- Activation ----------------------------------------------------------------

void Win32Shell::activate(const app::Screen* screen)
{
    ScreenWindow* window = screen ? findWindow(*screen) : nullptr;
    if (window && IsWindowVisible(window->hwnd())) {
        SetWindowPos(window->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(window->hwnd());
    }
}

void Win32Shell::windowActivated(ScreenWindow& window)
{
    activate(m_activation.focusArrived(window.screen(), app::FocusCause::Unknown));
    if (m_app.active() == &window.screen())
        window.mirrorFocus();
}

void Win32Shell::windowDeactivated(ScreenWindow& window)
{
    m_activation.focusLeft(window.screen());
}

bool Win32Shell::mayActivate(const ScreenWindow& window) const
{
    // Only the window of the frame's active screen, while it is shown.
    const app::Screen* active = m_app.active();
    if (!active || active == &window.screen())
        return true;
    const ScreenWindow* activeWindow = findWindow(*active);
    return !activeWindow || !IsWindowVisible(activeWindow->hwnd());
}

void Win32Shell::mousePressed(ScreenWindow& window)
{
    // A click is the player choosing a window, whatever we asked for before.
    if (window.isAttached())
        activate(m_activation.clicked(window.screen()));
}

void Win32Shell::buttonClicked(ScreenWindow& window, ButtonWindow& button)
{
    button.clicked();
    // The system's button took the focus when the mouse pressed it; the
    // frame decides where the focus is.
    window.mirrorFocus();
}

void Win32Shell::modalLoopMayStart()
{
    m_pump.loopMayStart();
}

void Win32Shell::modalLoopEnded()
{
    m_pump.loopEnded();
}

// --- Input ---------------------------------------------------------------------

bool Win32Shell::takeInput(const MSG& msg)
{
    if (isMousePress(msg.message)) {
        if (ScreenWindow* window = ownerOf(msg.hwnd))
            mousePressed(*window);
        return false;
    }
    if (!isKeyMessage(msg.message))
        return false;
    ScreenWindow* window = ownerOf(msg.hwnd);
    if (!window)
        return false;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        keyPressed(*window, msg);
        // Alt+F4 is the close box's key: the system makes it a close request.
        if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4)
            return false;
    }
    return true;
}

void Win32Shell::keyPressed(ScreenWindow& window, const MSG& msg)
{
    // Each press, auto-repeats included, is one KeyDown; one that reaches a
    // window just hidden or unloaded is not lost.
    m_activation.keyArrived(window.isAttached() ? &window.screen() : nullptr, keyCodeOf(msg), shiftMask());
}

} // namespace win32shell
