#pragma once

// The layouts' twips (1/1440 inch) in a display's pixels, at its dots per
// inch: at 96, 15 twips are one pixel. Every shell places its windows and
// widgets by these.

#include "app/Description.h"
#include "app/Placement.h"

namespace app {

inline constexpr double kTwipsPerInch = 1440.0;

int twipsToPixels(int twips, double dpi);

// A widget's rectangle in its container. The edges are rounded rather than
// the width, so that neighbours sharing a border line in twips still share
// it in pixels at any resolution.
PixelRect widgetRect(const WidgetDesc& desc, double dpi);

// A window's client area on the display.
PixelRect clientRect(const ScreenDesc& desc, double dpi);

} // namespace app
