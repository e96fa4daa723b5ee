/*
 * Creates the wake timer, preferring a high-resolution waitable timer, else an ordinary one with a
 * 1 ms system timer period held until destruction. setIn turns microseconds into a relative due
 * time and a whole-millisecond period.
 */
#include "app/win32/WakeTimer.h"

#include <mmsystem.h>

#include <algorithm>
#include <stdexcept>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace win32shell {

WakeTimer::WakeTimer()
{
    // A system that does not take the flag fails this call, which leads to the fallback below.
    m_handle = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    m_highResolution = m_handle != nullptr;
    if (!m_handle) {
        m_handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        if (!m_handle)
            throw std::runtime_error("cannot create a waitable timer");
        // Only on the fallback path; the destructor matches it through m_highResolution being
        // false.
        timeBeginPeriod(1);
    }
}

WakeTimer::~WakeTimer()
{
    CancelWaitableTimer(m_handle);
    CloseHandle(m_handle);
    if (!m_highResolution)
        timeEndPeriod(1);
}

void WakeTimer::setIn(std::chrono::microseconds delay, std::chrono::microseconds period)
{
    // Negative: relative to now, in units of 100 ns.
    LARGE_INTEGER due;
    // 250 µs gives -2500; a delay of zero or less still gives -1, so the value stays negative and
    // relative.
    due.QuadPart = -std::max<LONGLONG>(1, static_cast<LONGLONG>(delay.count()) * 10);
    SetWaitableTimer(m_handle, &due, static_cast<LONG>(std::chrono::duration_cast<std::chrono::milliseconds>(period).count()), nullptr, nullptr, FALSE);
}

void WakeTimer::cancel()
{
    CancelWaitableTimer(m_handle);
}

} // namespace win32shell
