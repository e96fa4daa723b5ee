#pragma once

// Keeps the frame's time running while Windows runs a modal loop of its own
// for one of our windows: a title bar held or dragged, the system menu, a
// close box held down. Such a loop takes and dispatches the messages itself,
// so the shell's loop, which waits on the wake timer, does not run until it
// ends.
//
// While a loop may be running, a thread waits on the wake timer in the
// shell's place and sends a message to a window of its own when it rings
// (SendNotifyMessage, which waits for nothing); the system's loop lets it
// through, even one that takes nothing but the mouse's messages, and the
// shell runs the due ticks from there, as often as the timer rings (every
// millisecond for the 1 ms timer: the system's own timer messages come
// every 10 ms at best). While the timer repeats every millisecond, the
// shell's thread then waits for the next rings itself, until a message
// comes for the system's loop: the message between threads costs more than
// a tick. Meanwhile the thread leaves the timer alone. It also wakes once a
// display frame, so repaints waiting in the batch go out. At most one
// message is on its way at a time.

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

namespace win32shell {

class ModalPump {
public:
    // wake runs on the shell's thread, told whether the timer rang (else a
    // display frame passed without a ring); it answers whether the timer
    // now repeats every millisecond.
    ModalPump(HANDLE timer, int frameMs, std::function<bool(bool timerRang)> wake);
    ~ModalPump();
    ModalPump(const ModalPump&) = delete;
    ModalPump& operator=(const ModalPump&) = delete;

    // Around anything in which the system may run a loop of its own; the
    // pump runs while at least one such stretch is open.
    void loopMayStart();
    void loopEnded();

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void pump();
    void woken();

    HANDLE m_timer;
    DWORD m_frameMs;
    std::function<bool(bool)> m_wake;
    HWND m_window = nullptr;
    HANDLE m_wanted = nullptr;   // set while the thread is to pump
    HANDLE m_handedBack = nullptr; // the shell's thread has left the timer to the thread again
    int m_depth = 0;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_rang{false};
    std::thread m_thread;
};

} // namespace win32shell
