#include "app/win32/ModalPump.h"

#include <stdexcept>
#include <utility>

namespace win32shell {

namespace {

constexpr wchar_t kPumpClass[] = L"TekuranModalPump";
constexpr UINT kWakeMessage = WM_APP + 16;
// Long enough for the next ring of a timer repeating every millisecond.
constexpr DWORD kNextTickWaitMs = 2;

} // namespace

ModalPump::ModalPump(HANDLE timer, int frameMs, std::function<bool(bool)> wake)
    : m_timer(timer)
    , m_frameMs(static_cast<DWORD>(frameMs))
    , m_wake(std::move(wake))
{
    static const bool registered = [] {
        WNDCLASSW pumpClass{};
        pumpClass.lpfnWndProc = &ModalPump::proc;
        pumpClass.hInstance = GetModuleHandleW(nullptr);
        pumpClass.lpszClassName = kPumpClass;
        return RegisterClassW(&pumpClass) != 0;
    }();
    (void)registered;
    // A message-only window: a message to a window reaches it from any of
    // the system's loops, where one to the thread alone would be lost.
    m_window = CreateWindowExW(0, kPumpClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    m_wanted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_handedBack = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!m_window || !m_wanted || !m_handedBack)
        throw std::runtime_error("cannot set up the modal loop's time");
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_thread = std::thread([this] { pump(); });
}

ModalPump::~ModalPump()
{
    m_quit = true;
    SetEvent(m_wanted);
    SetEvent(m_handedBack);
    m_thread.join();
    DestroyWindow(m_window);
    CloseHandle(m_wanted);
    CloseHandle(m_handedBack);
}

void ModalPump::loopMayStart()
{
    if (m_depth++ == 0)
        SetEvent(m_wanted);
}

void ModalPump::loopEnded()
{
    if (m_depth > 0 && --m_depth == 0)
        ResetEvent(m_wanted);
}

void ModalPump::pump()
{
    while (WaitForSingleObject(m_wanted, INFINITE) == WAIT_OBJECT_0 && !m_quit) {
        // A ring taken here after the stretch ended is still passed on: the
        // shell's own loop lets the message through, so no tick is lost.
        m_rang = WaitForSingleObject(m_timer, m_frameMs) == WAIT_OBJECT_0;
        // Sent, not posted: a loop that takes only the mouse's messages (a
        // held close box) still lets sent ones through.
        SendNotifyMessageW(m_window, kWakeMessage, 0, 0);
        WaitForSingleObject(m_handedBack, INFINITE);
    }
}

void ModalPump::woken()
{
    const HANDLE timer = m_timer;
    bool rang = m_rang;
    while (m_wake(rang) && m_depth > 0 &&
           MsgWaitForMultipleObjectsEx(1, &timer, kNextTickWaitMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0)
        rang = true;
    SetEvent(m_handedBack);
}

LRESULT CALLBACK ModalPump::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<ModalPump*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message != kWakeMessage || !self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    self->woken();
    return 0;
}

} // namespace win32shell
