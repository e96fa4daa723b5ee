#pragma once

// The display resolution, asked of the newest interface the running Windows
// has. The program starts on Windows 7 SP1: the per-monitor interfaces of
// Windows 8.1 (shcore.dll) and Windows 10 (1607, 1703) are looked up when
// the program runs, never imported, and each falls back to its elder.

#include <windows.h>

namespace win32shell {

// Per-monitor v2 (Windows 10 1703), else per-monitor (8.1), else the
// system's resolution (Vista): windows are laid out in real pixels, never
// stretched by the system. The manifest asks the same of tekuran.exe; this
// is for a process started without it.
void becomeDpiAware();

// The resolution of the display the window is on: the window's own
// (Windows 10 1607), its monitor's (8.1), or the system's.
UINT dpiOf(HWND hwnd);

// The window rectangle around a client rectangle at a resolution: with the
// frame at that resolution where the system can tell (Windows 10 1607),
// else at the system's, which is what older systems draw anyway.
void adjustWindowRect(RECT& rect, DWORD style, UINT dpi);

} // namespace win32shell
