#include "app/win32/Gdi.h"

#include "app/Geometry.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace win32shell {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr app::Color kSystemColorBit = 0x80000000u;

} // namespace

RECT widgetRect(const app::WidgetDesc& desc, UINT dpi)
{
    const app::PixelRect rect = app::widgetRect(desc, dpi);
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

RECT clientRect(const app::ScreenDesc& desc, UINT dpi)
{
    const app::PixelRect rect = app::clientRect(desc, dpi);
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

COLORREF toColorRef(app::Color color)
{
    // The layouts' colours are already the system's: blue-green-red with red
    // in the low byte, or a system colour's index under the top bit.
    if (color & kSystemColorBit)
        return GetSysColor(static_cast<int>(color & 0xFFu));
    return static_cast<COLORREF>(color & 0xFFFFFFu);
}

HFONT createFont(double pointSize, UINT dpi)
{
    // A button without a font of its own gets the design face at the size
    // such programs had by default on Japanese systems: the system's message
    // font may have no Japanese glyphs at all.
    constexpr double kDefaultPointSize = 9.0;
    if (pointSize == app::kDefaultFont)
        pointSize = kDefaultPointSize;
    const int height = -static_cast<int>(std::lround(pointSize * dpi / kPointsPerInch));
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
}

HICON createIcon(const app::IconImage& image)
{
    const int size = image.size;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!colour)
        return nullptr;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // One bit a pixel, rows padded to 16 bits: set where the icon is clear.
    const int maskStride = (size + 15) / 16 * 2;
    std::vector<BYTE> mask(static_cast<std::size_t>(maskStride * size), 0);
    for (int y = 0; y < size; ++y) {
        const std::string_view row =
            static_cast<std::size_t>(y) < image.rows.size() ? image.rows[static_cast<std::size_t>(y)] : "";
        for (int x = 0; x < size; ++x) {
            const int index = static_cast<std::size_t>(x) < row.size() ? app::iconPaletteIndex(row[static_cast<std::size_t>(x)]) : -1;
            const std::size_t at = static_cast<std::size_t>(y * size + x);
            if (index < 0) {
                pixels[at] = 0;
                mask[static_cast<std::size_t>(y * maskStride + x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
            } else {
                pixels[at] = 0xFF000000u | app::kIconPalette[static_cast<std::size_t>(index)];
            }
        }
    }
    HBITMAP maskBitmap = CreateBitmap(size, size, 1, 1, mask.data());
    ICONINFO icon{TRUE, 0, 0, maskBitmap, colour};
    HICON result = CreateIconIndirect(&icon);
    DeleteObject(maskBitmap);
    DeleteObject(colour);
    return result;
}

std::wstring widen(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(), length);
    return result;
}

} // namespace win32shell
