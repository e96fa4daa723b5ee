#pragma once

// Twips (1/1440 inch) of the layouts to the toolkit's logical pixels, by
// the display's logical resolution (app/Geometry.h does the arithmetic).

#include "app/Description.h"

#include <QRect>

namespace qtshell {

// The primary display's logical dots per inch (96 when there is no display).
double logicalDpi();

// A widget's rectangle in its container, as app::widgetRect rounds it.
QRect widgetRect(const app::WidgetDesc& desc, double dpi);

// A window's client area on the display.
QRect clientRect(const app::ScreenDesc& desc, double dpi);

// The client area moved as little as needed to be whole inside the
// available part of the screen it is (mostly) on, without the panels and
// docks. The window manager's frame is not known before the window is
// shown; the manager keeps it on the screen.
QRect placedOnScreen(const QRect& client);

} // namespace qtshell
