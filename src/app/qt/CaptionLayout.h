#pragma once

// A label's caption as lines of runs (app/CaptionLayout.h) in the toolkit's
// strings, measured with the caption's two faces.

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
