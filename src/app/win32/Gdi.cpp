#include "app/win32/Gdi.h"

#include "app/Geometry.h"

#include <cmath>
#include <cstdlib>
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

namespace {

int CALLBACK faceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool hasFace(HDC dc, const wchar_t* face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, &faceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// Whether the face's digits are half an em wide, measured at a size where a
// pixel more or less is plain.
bool hasHalfWidthDigits(HDC dc, const std::wstring& face)
{
    constexpr int kEm = 100;
    HFONT font = CreateFontW(-kEm, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    HGDIOBJ old = SelectObject(dc, font);
    SIZE digit{};
    GetTextExtentPoint32W(dc, L"0", 1, &digit);
    SelectObject(dc, old);
    DeleteObject(font);
    return std::abs(digit.cx - kEm / 2) <= 1;
}

CaptionFaces findCaptionFaces()
{
    constexpr const wchar_t* kProportional[] = {L"ＭＳ Ｐゴシック", L"MS PGothic", L"IPAPGothic", L"Meiryo UI",
                                                L"Yu Gothic UI"};
    constexpr const wchar_t* kHalfWidth[] = {L"ＭＳ ゴシック", L"MS Gothic", L"IPAGothic"};
    HDC dc = GetDC(nullptr);
    CaptionFaces faces{kProportional[0], L""};
    for (const wchar_t* face : kProportional) {
        if (hasFace(dc, face)) {
            faces.proportional = face;
            break;
        }
    }
    faces.halfWidth = faces.proportional;
    if (!hasHalfWidthDigits(dc, faces.proportional)) {
        for (const wchar_t* face : kHalfWidth) {
            if (hasFace(dc, face) && hasHalfWidthDigits(dc, face)) {
                faces.halfWidth = face;
                break;
            }
        }
    }
    ReleaseDC(nullptr, dc);
    return faces;
}

} // namespace

const CaptionFaces& captionFaces()
{
    static const CaptionFaces faces = findCaptionFaces();
    return faces;
}

int fontPixelHeight(double pointSize, UINT dpi)
{
    // A button without a font of its own gets the design face at the size
    // such programs had by default on Japanese systems: the system's message
    // font may have no Japanese glyphs at all.
    constexpr double kDefaultPointSize = 9.0;
    if (pointSize == app::kDefaultFont)
        pointSize = kDefaultPointSize;
    // The nudge keeps a whole size computed as 26.999... whole.
    return static_cast<int>(std::floor(pointSize * dpi / kPointsPerInch + 1e-6));
}

HFONT createFont(const std::wstring& face, double pointSize, UINT dpi)
{
    return CreateFontW(-fontPixelHeight(pointSize, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       face.c_str());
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
