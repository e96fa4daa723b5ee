#pragma once

// A waitable timer the message loop waits on together with input, set to
// the microsecond and able to repeat at a fixed period.
//
// The system's default timer resolution is about 15.6 ms, far coarser than
// the 1 ms timer it must serve. Where the system has high-resolution
// waitable timers, the timer is one of those; elsewhere the process asks
// for a 1 ms timer period for as long as the timer exists.

#include "app/TimeDriver.h"

#include <windows.h>

#include <chrono>

namespace win32shell {

class WakeTimer final : public app::WakeAlarm {
public:
    WakeTimer();
    ~WakeTimer() override;
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    // The period is cut to whole milliseconds: the system's timers take no finer.
    void setIn(std::chrono::microseconds delay, std::chrono::microseconds period) override;
    void cancel() override;

    HANDLE handle() const { return m_handle; }
    bool highResolution() const { return m_highResolution; }

private:
    HANDLE m_handle = nullptr;
    bool m_highResolution = false;
};

} // namespace win32shell
