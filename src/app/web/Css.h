#pragma once

// The page's units for the design's: CSS pixels at 96 dpi (the page scales
// the whole desktop itself), &H colours to CSS colours, the design's icons
// to RGBA pixels.

#include "app/Description.h"

#include <cstdint>
#include <string>
#include <vector>

namespace webshell {

inline constexpr double kDpi = 96.0;

// A font's size in CSS pixels; the default font is 9 points.
double fontPixels(double pointSize);

// "#rrggbb", or the CSS system colour a system colour index names.
std::string cssColor(app::Color color);

// size x size pixels, 4 bytes each, transparent where the picture has none.
std::vector<std::uint8_t> iconPixels(const app::IconImage& image);

} // namespace webshell
