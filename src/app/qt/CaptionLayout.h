#pragma once

// Where a label's caption breaks into lines: between words and between
// Japanese characters, never inside a run of Latin letters, digits and
// punctuation. A word wider than the label stays whole on its own line and
// is cut at the label's edge, so "8.33333333333333" shows as far as it fits
// instead of breaking after its decimal point.

#include "app/qt/Fonts.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qtshell {

QStringList captionLines(const QString& caption, const CaptionFont& font, int width);

// A piece of one line in one face, x from the left of the text area.
struct CaptionRun {
    QString text;
    bool halfWidth;
    int x;
};
using CaptionLine = std::vector<CaptionRun>;

// The caption broken into lines, each aligned on its own (left, right or
// centred within width), as runs ready to draw. Worked out once per caption,
// not at every paint.
std::vector<CaptionLine> layOutCaption(const QString& caption, const CaptionFont& font, int width, Qt::Alignment alignment);

} // namespace qtshell
