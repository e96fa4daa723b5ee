#include "app/qt/Fonts.h"

#include <QStringList>

#include <algorithm>

namespace qtshell {

QString designFace()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

void installFontSubstitutes()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(designFace(), {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
        return true;
    }();
    (void)installed;
}

QFont designFont(double pointSize)
{
    QFont font(designFace());
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // Whole-pixel advances for every glyph, as the design's own renderer
    // drew them: "ミスタッチ" at 20.25 pt is then 111 px, as wide as the miss
    // label's inside, where fractional advances add up to 112 and wrap "チ".
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

namespace {

// Where IPAGothic is missing, the design face's own substitute draws ASCII too.
QFont halfWidthFont(double pointSize)
{
    QFont font = designFont(pointSize);
    font.setFamilies({QStringLiteral("IPAGothic"), designFace()});
    return font;
}

} // namespace

CaptionFont::CaptionFont(double pointSize)
    : CaptionFont(halfWidthFont(pointSize), designFont(pointSize))
{
}

CaptionFont::CaptionFont(const QFont& font)
    : CaptionFont(font, font)
{
}

CaptionFont::CaptionFont(const QFont& halfWidth, const QFont& other)
    : m_halfWidth(halfWidth)
    , m_other(other)
    , m_halfWidthMetrics(halfWidth)
    , m_otherMetrics(other)
    , m_ascent(std::max(m_halfWidthMetrics.ascent(), m_otherMetrics.ascent()))
    , m_lineHeight(m_ascent + std::max(m_halfWidthMetrics.descent(), m_otherMetrics.descent()))
{
}

int CaptionFont::advance(QStringView text) const
{
    return app::captionAdvance(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())), runAdvance());
}

app::RunAdvance CaptionFont::runAdvance() const
{
    return [this](std::u16string_view run, bool halfWidth) {
        return (halfWidth ? m_halfWidthMetrics : m_otherMetrics)
            .horizontalAdvance(QString::fromUtf16(run.data(), static_cast<qsizetype>(run.size())));
    };
}

} // namespace qtshell
