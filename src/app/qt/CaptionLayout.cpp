/*
 * Adapts the caption layout to the toolkit's strings and alignment. Each caption is viewed as
 * UTF-16 without copying and laid out with the font's per-run measure, and the resulting runs are
 * converted back to QString.
 */
#include "app/qt/CaptionLayout.h"

#include <string_view>
#include <utility>

namespace qtshell {

namespace {

std::u16string_view utf16(const QString& text)
{
    // The view borrows the QString's own buffer, so it lasts only as long as that string, here the
    // caption for the length of one call.
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString fromUtf16(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

app::Align alignOf(Qt::Alignment alignment)
{
    // Right wins over centre when both bits are set, and any other horizontal flag falls back to
    // Left.
    if (alignment & Qt::AlignRight)
        return app::Align::Right;
    return (alignment & Qt::AlignHCenter) ? app::Align::Center : app::Align::Left;
}

} // namespace

QStringList captionLines(const QString& caption, const CaptionFont& font, int width)
{
    QStringList lines;
    for (const std::u16string& line : app::captionLines(utf16(caption), font.runAdvance(), width))
        lines.push_back(fromUtf16(line));
    return lines;
}

std::vector<CaptionLine> layOutCaption(const QString& caption, const CaptionFont& font, int width, Qt::Alignment alignment)
{
    std::vector<CaptionLine> laidOut;
    for (const app::CaptionLine& line : app::layOutCaption(utf16(caption), font.runAdvance(), width, alignOf(alignment))) {
        CaptionLine runs;
        for (const app::CaptionRun& run : line)
            runs.push_back({fromUtf16(run.text), run.halfWidth, run.x});
        laidOut.push_back(std::move(runs));
    }
    return laidOut;
}

} // namespace qtshell
