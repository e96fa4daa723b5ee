#pragma once

// The design data in the system's own terms: twips to pixels at a window's
// resolution, colours, fonts, icons and texts.

#include "app/Description.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace win32shell {

// A widget's rectangle in its container, as app::widgetRect rounds it.
RECT widgetRect(const app::WidgetDesc& desc, UINT dpi);

// A window's client area on the display.
RECT clientRect(const app::ScreenDesc& desc, UINT dpi);

COLORREF toColorRef(app::Color color);

// The design face at a size in points (kDefaultFont: the buttons' default
// size) at the resolution given. The caller deletes it.
HFONT createFont(double pointSize, UINT dpi);

// The icon's picture at its size in pixels (16 or 32); the caller destroys it.
HICON createIcon(const app::IconImage& image);

std::wstring widen(std::string_view utf8);

} // namespace win32shell
