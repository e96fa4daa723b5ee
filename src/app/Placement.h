#pragma once

// Where a window goes on its display: at its designed place when it fits
// there, else moved just enough to be whole inside the display's work area
// (the part not taken by a taskbar or panel), so that no key of the
// keyboard window hides under a taskbar at a large text scale. Toolkit-free:
// each shell measures its window, frame included, and the work area in its
// own pixels.

namespace app {

// Edges in pixels: left and top inside, right and bottom just past.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

// The rectangle moved as little as possible to lie whole inside the area;
// one wider or taller than the area keeps its left or top edge inside it,
// where its caption and close box are.
PixelRect placeInside(const PixelRect& window, const PixelRect& area);

} // namespace app
