/*
 * Converts the design's units into the page's: point sizes into CSS pixels at kDpi, &H colour
 * values into CSS colour text, and icon pictures into RGBA byte arrays. The three functions share
 * no state.
 */
#include "app/web/Css.h"

#include <cstdio>

namespace webshell {

namespace {

constexpr double kDefaultPoints = 9.0;
constexpr app::Color kSystemColorBit = 0x80000000u;

} // namespace

double fontPixels(double pointSize)
{
    // The default-font sentinel becomes 9 points. Example: 9 * 96 / 72 = 12 CSS pixels, and a
    // 12-point font gives 16.
    return (pointSize == app::kDefaultFont ? kDefaultPoints : pointSize) * kDpi / 72.0;
}

std::string cssColor(app::Color color)
{
    // With the top bit set, the low byte picks a CSS system colour. Any byte not listed falls back
    // to ButtonFace.
    if (color & kSystemColorBit) {
        switch (color & 0xFFu) {
        case 0x05: return "Canvas";
        case 0x08: return "CanvasText";
        case 0x12: return "ButtonText";
        default: return "ButtonFace";
        }
    }
    char text[8];
    // The low byte is red, so 0x00336699 prints as "#996633". That is seven characters plus the
    // terminator, which exactly fills text.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFFu, (color >> 8) & 0xFFu, (color >> 16) & 0xFFu);
    return text;
}

std::vector<std::uint8_t> iconPixels(const app::IconImage& image)
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image.size * image.size) * 4);
    for (const std::string_view row : image.rows) {
        for (const char pixel : row) {
            const int index = app::iconPaletteIndex(pixel);
            // A character outside the palette gives a fully transparent black pixel. Any other
            // gives an opaque one, written red, green, blue, then alpha.
            const std::uint32_t rgb = index < 0 ? 0 : app::kIconPalette[static_cast<std::size_t>(index)];
            const auto alpha = static_cast<std::uint8_t>(index < 0 ? 0 : 255);
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                         static_cast<std::uint8_t>(rgb), alpha});
        }
    }
    return pixels;
}

} // namespace webshell
