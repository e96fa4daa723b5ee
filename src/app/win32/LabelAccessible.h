#pragma once

// What assistive technology reads of a label window: static text named by
// its window text, which the label keeps equal to its caption. Everything
// else (place, state, parent) is the system's standard for the window. A
// screen reader asks through WM_GETOBJECT (UI Automation too, through its
// bridge to these objects).

#include <windows.h>

namespace win32shell {

// The label window's answer to WM_GETOBJECT: a reference to its accessible
// object when its client is asked for, else 0 (left to the system).
LRESULT answerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam);

} // namespace win32shell
