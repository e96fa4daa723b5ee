#pragma once

// Twips (1/1440 inch) of the layouts to the toolkit's logical pixels, by
// the display's logical resolution: at 96 dots per inch 15 twips are one
// pixel.

#include "app/Description.h"

#include <QRect>

namespace qtshell {

inline constexpr double kTwipsPerInch = 1440.0;

// The primary display's logical dots per inch (96 when there is no display).
double logicalDpi();

int twipsToPixels(int twips, double dpi);

// A widget's rectangle in its container. The edges are rounded rather than
// the width, so that neighbours sharing a border line in twips still share
// it in pixels at any resolution.
QRect widgetRect(const app::WidgetDesc& desc, double dpi);

// A window's client area on the display.
QRect clientRect(const app::ScreenDesc& desc, double dpi);

// The client area moved as little as needed to be whole inside the
// available part of the screen it is (mostly) on, without the panels and
// docks. The window manager's frame is not known before the window is
// shown; the manager keeps it on the screen.
QRect placedOnScreen(const QRect& client);

} // namespace qtshell
