#pragma once

// Where a label's caption breaks into lines and which face draws each piece,
// for every shell alike; the shells measure and draw.
//
// Lines break between words and between Japanese characters, never inside
// a run of Latin letters, digits and punctuation. A word wider than the
// label stays whole on its own line and is cut at the label's edge, so
// "8.33333333333333" shows as far as it fits instead of breaking after its
// decimal point.
//
// A caption is drawn in two faces a run each. The design face sets digits
// at half width (0.5 em), its period narrower, and its kana a little
// narrower than full width; a stand-in face seldom does all of that, so a
// shell may draw digits, and Latin letters with them, in a face of its own
// whose ASCII is half width (so that "Ver 1.0" stands in one height), and
// everything else, punctuation included, in the proportional face. Each
// run's advance is a whole number of pixels, as the design's renderer drew
// them.

#include "app/Description.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Whether c is drawn in the half-width face.
constexpr bool isHalfWidth(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Calls run(text, halfWidth) for each longest run of one face, in order.
template <typename Run>
void forEachRun(std::u16string_view text, Run&& run)
{
    std::size_t start = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || isHalfWidth(text[i]) != isHalfWidth(text[start])) {
            run(text.substr(start, i - start), isHalfWidth(text[start]));
            start = i;
        }
    }
}

// The shell's measure of a run of one face, in whole pixels.
using RunAdvance = std::function<int(std::u16string_view run, bool halfWidth)>;

// The width of a text of runs of both faces.
int captionAdvance(std::u16string_view text, const RunAdvance& advance);

std::vector<std::u16string> captionLines(std::u16string_view caption, const RunAdvance& advance, int width);

// A piece of one line in one face, x from the left of the text area.
struct CaptionRun {
    std::u16string text;
    bool halfWidth;
    int x;
};
using CaptionLine = std::vector<CaptionRun>;

// The caption broken into lines, each aligned on its own within width (a
// centred line's odd pixel goes to the right), as runs ready to draw; worked
// out once per caption, not at every paint.
std::vector<CaptionLine> layOutCaption(std::u16string_view caption, const RunAdvance& advance, int width, Align align);

} // namespace app
