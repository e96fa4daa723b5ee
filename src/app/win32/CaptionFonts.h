#pragma once

// A caption's two faces (Gdi.h, captionFaces) at one size and resolution,
// and what the caption layout (app/CaptionLayout.h) needs of them: each
// run's advance in whole pixels, and one baseline and line height for runs
// of both faces.

#include "app/CaptionLayout.h"

#include <windows.h>

#include <string_view>

namespace win32shell {

class CaptionFonts {
public:
    CaptionFonts(double pointSize, UINT dpi);
    ~CaptionFonts();
    CaptionFonts(const CaptionFonts&) = delete;
    CaptionFonts& operator=(const CaptionFonts&) = delete;

    HFONT font(bool halfWidth) const { return halfWidth ? m_halfWidth : m_other; }
    int ascent() const { return m_ascent; }
    int lineHeight() const { return m_lineHeight; }
    // Measures with dc, whose font it leaves as it was.
    app::RunAdvance runAdvance(HDC dc) const;

private:
    HFONT m_halfWidth;
    HFONT m_other;
    int m_ascent = 0;
    int m_lineHeight = 0;
};

} // namespace win32shell
