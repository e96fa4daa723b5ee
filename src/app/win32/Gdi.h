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

// The faces captions are drawn in (app/CaptionLayout.h), checked once
// against the fonts the system has. Proportional: the design face
// "ＭＳ Ｐゴシック", else the first of "MS PGothic" (its name on systems in
// other languages), "IPAPGothic", "Meiryo UI" and "Yu Gothic UI" the system
// has. Half width: the proportional face when its digits are half an em
// wide, as the design face's are, else the first of "ＭＳ ゴシック",
// "MS Gothic" and "IPAGothic" that the system has with such digits, else the
// proportional face.
struct CaptionFaces {
    std::wstring proportional;
    std::wstring halfWidth;
};
const CaptionFaces& captionFaces();

// A font's character height in pixels at a size in points (kDefaultFont:
// the buttons' default size): rounded down, so that a text that just fits
// its box at 100 %, where every design size is a whole number of pixels,
// is never drawn larger than its box grows at another scale.
int fontPixelHeight(double pointSize, UINT dpi);

// A face at a size in points at the resolution given; the caller deletes it.
HFONT createFont(const std::wstring& face, double pointSize, UINT dpi);

// The icon's picture at its size in pixels (16 or 32); the caller destroys it.
HICON createIcon(const app::IconImage& image);

std::wstring widen(std::string_view utf8);

} // namespace win32shell
