#include "app/Placement.h"

#include <algorithm>

namespace app {

namespace {

// The start of a span of the given length, moved into [areaStart, areaEnd):
// first back from the far edge, then forward onto the near one, which so
// wins when the span is longer than the area.
int startInside(int start, int length, int areaStart, int areaEnd)
{
    return std::max(std::min(start, areaEnd - length), areaStart);
}

} // namespace

PixelRect placeInside(const PixelRect& window, const PixelRect& area)
{
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const int left = startInside(window.left, width, area.left, area.right);
    const int top = startInside(window.top, height, area.top, area.bottom);
    return {left, top, left + width, top + height};
}

} // namespace app
