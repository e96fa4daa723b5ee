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
    return {left, top, twipsToPixels(desc.left + desc.width, dpi) - left,
            twipsToPixels(desc.top + desc.height, dpi) - top};
}

PixelRect clientRect(const ScreenDesc& desc, double dpi)
{
    return {twipsToPixels(desc.left, dpi), twipsToPixels(desc.top, dpi), twipsToPixels(desc.width, dpi),
            twipsToPixels(desc.height, dpi)};
}

} // namespace app
