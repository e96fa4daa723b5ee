#include "app/CaptionLayout.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {

// Kana, CJK ideographs and full-width forms: a line may break around each.
bool breaksAround(char16_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The caption as words: runs of other characters, one word per Japanese
// character, each with the spaces that precede it.
std::vector<std::u16string> wordsOf(std::u16string_view caption)
{
    std::vector<std::u16string> words;
    std::u16string word;
    bool inRun = false; // the current word is a run of non-space characters
    for (const char16_t c : caption) {
        if (c == u' ') {
            if (inRun) {
                words.push_back(std::move(word));
                word.clear();
                inRun = false;
            }
            word.push_back(c);
            continue;
        }
        if (inRun && (breaksAround(c) || breaksAround(word.back()))) {
            words.push_back(std::move(word));
            word.clear();
        }
        word.push_back(c);
        inRun = true;
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

} // namespace

int captionAdvance(std::u16string_view text, const RunAdvance& advance)
{
    int width = 0;
    forEachRun(text, [&](std::u16string_view run, bool halfWidth) { width += advance(run, halfWidth); });
    return width;
}

std::vector<std::u16string> captionLines(std::u16string_view caption, const RunAdvance& advance, int width)
{
    std::vector<std::u16string> lines;
    std::u16string line;
    for (const std::u16string& word : wordsOf(caption)) {
        std::u16string longer = line + word;
        if (line.empty() || captionAdvance(longer, advance) <= width) {
            line = std::move(longer);
            continue;
        }
        lines.push_back(std::move(line));
        // Spaces at a break belong to neither line.
        line = word.substr(std::min(word.find_first_not_of(u' '), word.size()));
    }
    if (!line.empty() || lines.empty())
        lines.push_back(std::move(line));
    return lines;
}

std::vector<CaptionLine> layOutCaption(std::u16string_view caption, const RunAdvance& advance, int width, Align align)
{
    std::vector<CaptionLine> laidOut;
    for (const std::u16string& text : captionLines(caption, advance, width)) {
        CaptionLine line;
        int x = 0;
        forEachRun(text, [&](std::u16string_view run, bool halfWidth) {
            line.push_back({std::u16string(run), halfWidth, x});
            x += advance(run, halfWidth);
        });
        const int start = align == Align::Right ? width - x : align == Align::Center ? (width - x) / 2 : 0;
        for (CaptionRun& run : line)
            run.x += start;
        laidOut.push_back(std::move(line));
    }
    return laidOut;
}

} // namespace app
