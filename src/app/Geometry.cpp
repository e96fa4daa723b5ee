/*
 * Converts twip layouts to display pixels, rounding to the nearest pixel; widget rectangles round
 * each edge, while a window's client area rounds its position and its size apart.
 */
#include "app/Geometry.h"

#include <cmath>

namespace app {

int twipsToPixels(int twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

PixelRect widgetRect(const WidgetDesc& desc, double dpi)
{
    const int left = twipsToPixels(desc.left, dpi);
    const int top = twipsToPixels(desc.top, dpi);
    return {left, top, twipsToPixels(desc.left + desc.width, dpi), twipsToPixels(desc.top + desc.height, dpi)};
}

PixelRect clientRect(const ScreenDesc& desc, double dpi)
{
    const int left = twipsToPixels(desc.left, dpi);
    const int top = twipsToPixels(desc.top, dpi);
    // The size is rounded on its own, so a window's pixel width does not change with where it
    // sits.
    return {left, top, left + twipsToPixels(desc.width, dpi), top + twipsToPixels(desc.height, dpi)};
}

} // namespace app
