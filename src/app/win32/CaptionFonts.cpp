/*
 * Opens both caption fonts and measures them once on the screen's device context. Ascent and
 * descent are each the larger of the two faces', so one baseline fits runs in either face.
 * runAdvance returns a measurer that borrows this object and dc, so both must outlive it.
 */
#include "app/win32/CaptionFonts.h"

#include "app/win32/Gdi.h"

#include <algorithm>

namespace win32shell {

CaptionFonts::CaptionFonts(double pointSize, UINT dpi)
    : m_halfWidth(createFont(captionFaces().halfWidth, pointSize, dpi))
    , m_other(createFont(captionFaces().proportional, pointSize, dpi))
{
    HDC dc = GetDC(nullptr);
    int descent = 0;
    for (HFONT font : {m_halfWidth, m_other}) {
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        m_ascent = std::max(m_ascent, static_cast<int>(metrics.tmAscent));
        // Ascent and descent are maxed separately: ascents 12 and 11 with descents 3 and 4 give a
        // line height of 12 + 4 = 16.
        descent = std::max(descent, static_cast<int>(metrics.tmDescent));
    }
    ReleaseDC(nullptr, dc);
    m_lineHeight = m_ascent + descent;
}

CaptionFonts::~CaptionFonts()
{
    DeleteObject(m_halfWidth);
    DeleteObject(m_other);
}

app::RunAdvance CaptionFonts::runAdvance(HDC dc) const
{
    return [this, dc](std::u16string_view run, bool halfWidth) {
        HGDIOBJ old = SelectObject(dc, font(halfWidth));
        SIZE size{};
        // The run's UTF-16 units are passed as wchar_t, which is 16 bits on Windows.
        GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(run.data()), static_cast<int>(run.size()), &size);
        SelectObject(dc, old);
        return static_cast<int>(size.cx);
    };
}

} // namespace win32shell
