// A caption's lines and runs as both shells draw them, measured here with
// made-up whole-pixel advances: 5 px a half-width character (digits and
// Latin letters), 10 px any other.

#include "app/CaptionLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int advance(std::u16string_view run, bool halfWidth)
{
    return static_cast<int>(run.size()) * (halfWidth ? 5 : 10);
}

// One line's runs as "text@x" for half-width runs and "text#x" for the others.
std::vector<std::vector<std::u16string>> shown(std::u16string_view caption, int width, app::Align align)
{
    std::vector<std::vector<std::u16string>> lines;
    for (const app::CaptionLine& line : app::layOutCaption(caption, advance, width, align)) {
        std::vector<std::u16string> runs;
        for (const app::CaptionRun& run : line) {
            std::u16string x;
            for (const char c : std::to_string(run.x))
                x.push_back(static_cast<char16_t>(c));
            runs.push_back(run.text + (run.halfWidth ? u"@" : u"#") + x);
        }
        lines.push_back(runs);
    }
    return lines;
}

TEST(CaptionLayout, RunsOfEachFaceLinesAndAlignment)
{
    struct Row {
        const char* what;
        std::u16string_view caption;
        int width;
        app::Align align;
        std::vector<std::vector<std::u16string>> lines;
    };
    const Row rows[] = {
        {"letters and digits in the half-width face, the rest in the other", u"Ver 1.0", 100, app::Align::Left,
         {{u"Ver@0", u" #15", u"1@25", u".#30", u"0@40"}}},
        {"right-aligned to the box's edge", u"OK", 30, app::Align::Right, {{u"OK@20"}}},
        {"centred, the odd pixel to the right", u"OK", 31, app::Align::Center, {{u"OK@10"}}},
        {"each line aligned on its own", u"準備が出来たら", 30, app::Align::Center,
         {{u"準備が#0"}, {u"出来た#0"}, {u"ら#10"}}},
        {"a number wider than its box stays whole on one line", u"8.3333", 20, app::Align::Left,
         {{u"8@0", u".#5", u"3333@15"}}},
        {"spaces at a break go", u"ab cd", 12, app::Align::Right, {{u"ab@2"}, {u"cd@2"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(shown(row.caption, row.width, row.align), row.lines);
    }
}

} // namespace
