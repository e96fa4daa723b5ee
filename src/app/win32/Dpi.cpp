/*
 * Looks up the newer display-resolution functions by name at run time and calls each only when the
 * module and function are there. Each entry point tries the newest, then the older one, then the
 * plain system call. The function pointers are looked up once and kept in statics.
 */
#include "app/win32/Dpi.h"

namespace win32shell {

namespace {

// shcore.dll's names, from its header for Windows 8.1.
enum ProcessDpiAwareness { kPerMonitorDpiAware = 2 };
enum MonitorDpiType { kEffectiveDpi = 0 };

using SetProcessDpiAwarenessContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
using SetProcessDpiAwarenessFn = HRESULT(WINAPI*)(ProcessDpiAwareness);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, MonitorDpiType, UINT*, UINT*);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// The function of that name in the module, or nullptr where this Windows
// has none.
template <typename Function>
Function lookUp(HMODULE module, const char* name)
{
    // A module that failed to load yields null too, so every caller's fallback also covers a
    // missing shcore.dll.
    if (!module)
        return nullptr;
    // Through the generic function pointer type, which any other converts to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

HMODULE user32()
{
    // The handle is only looked up, with no reference added.
    static const HMODULE module = GetModuleHandleW(L"user32.dll");
    return module;
}

HMODULE shcore()
{
    // Only from the system's own folder, never from beside the program.
    static const HMODULE module = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module;
}

UINT systemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A failed query gives 96, the system's default resolution.
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

void becomeDpiAware()
{
    static const auto perMonitorV2 =
        lookUp<SetProcessDpiAwarenessContextFn>(user32(), "SetProcessDpiAwarenessContext");
    // Each call is tried in turn, and a failure of the newer one falls through to the older one.
    if (perMonitorV2 && perMonitorV2(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        return;
    if (const auto perMonitor = lookUp<SetProcessDpiAwarenessFn>(shcore(), "SetProcessDpiAwareness");
        perMonitor && SUCCEEDED(perMonitor(kPerMonitorDpiAware)))
        return;
    SetProcessDPIAware();
}

UINT dpiOf(HWND hwnd)
{
    static const auto forWindow = lookUp<GetDpiForWindowFn>(user32(), "GetDpiForWindow");
    if (forWindow) {
        // Zero means the call failed, so the monitor's resolution is tried next.
        if (const UINT dpi = forWindow(hwnd))
            return dpi;
    }
    static const auto forMonitor = lookUp<GetDpiForMonitorFn>(shcore(), "GetDpiForMonitor");
    UINT x = 0;
    UINT y = 0;
    // The vertical resolution is used, and zero counts as failure.
    if (forMonitor && SUCCEEDED(forMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y)) && y)
        return y;
    return systemDpi();
}

void adjustWindowRect(RECT& rect, DWORD style, UINT dpi)
{
    static const auto forDpi = lookUp<AdjustWindowRectExForDpiFn>(user32(), "AdjustWindowRectExForDpi");
    // Also used when the per-resolution call fails, in which case the frame is measured at the
    // system's resolution.
    if (!forDpi || !forDpi(&rect, style, FALSE, 0, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, 0);
}

} // namespace win32shell
