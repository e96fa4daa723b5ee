#pragma once

// The one face the layouts name, and the faces that stand in for it here.

#include "app/CaptionLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringView>

namespace qtshell {

// The face every layout font names.
QString designFace();

// Makes the design face resolve to a Japanese face drawn to the same metrics
// (IPAPGothic, then Noto Sans CJK JP): the face itself is not installed here
// and fontconfig would otherwise pick a Latin face without Japanese glyphs.
// Safe to call more than once.
void installFontSubstitutes();

// The design face at pointSize points, regular weight, with whole-pixel
// glyph advances. Fractional sizes such as 20.25 are kept.
QFont designFont(double pointSize);

// A caption's font, drawn from two faces a run of text each
// (app/CaptionLayout.h): no one Debian face does all the design face does.
// IPAPGothic's kana are within a pixel of the design face's and its period is
// narrow, but its digits are 0.63 em, which cuts "00.0" in the results
// screen's accuracy label and the "00" key cap. So digits come from
// IPAGothic, whose ASCII is exactly half width, and Latin letters with them,
// so that "Ver 1.0" stands in one height and a "W" key cap keeps a margin
// (IPAPGothic's "W" at 24 pt is 30 px in a cap 31 px wide); everything else,
// punctuation included, comes from IPAPGothic. The two share their ascent
// and descent, so runs of both stand on one baseline.
class CaptionFont {
public:
    // The design face at pointSize points.
    explicit CaptionFont(double pointSize);
    // One face for every run: a label whose description gives no font.
    explicit CaptionFont(const QFont& font);

    const QFont& font(bool halfWidth) const { return halfWidth ? m_halfWidth : m_other; }
    int advance(QStringView text) const;
    // The measure the caption layout asks for: a run of one face.
    app::RunAdvance runAdvance() const;
    int ascent() const { return m_ascent; }
    int lineHeight() const { return m_lineHeight; }

private:
    CaptionFont(const QFont& halfWidth, const QFont& other);

    QFont m_halfWidth;
    QFont m_other;
    QFontMetrics m_halfWidthMetrics;
    QFontMetrics m_otherMetrics;
    int m_ascent;
    int m_lineHeight;
};

} // namespace qtshell
