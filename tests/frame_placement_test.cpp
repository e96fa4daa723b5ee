// Where a window goes on a display whose work area it would leave.

#include "app/Placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace app {

void PrintTo(const PixelRect& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ") - (" << r.right << ", " << r.bottom << ")";
}

} // namespace app

namespace {

using app::PixelRect;

TEST(Placement, AWindowMovesJustEnoughToBeWholeInsideTheWorkArea)
{
    // A 1920 x 1080 display at 150 % with a 48 px taskbar at its foot; the
    // keyboard window's designed place there, frame included, ends at 1081.
    constexpr PixelRect kArea{0, 0, 1920, 1032};
    struct Row {
        const char* meaning;
        PixelRect window;
        PixelRect placed;
    };
    const Row rows[] = {
        {"fits: stays", {200, 300, 900, 700}, {200, 300, 900, 700}},
        {"touches the edges: stays", {0, 0, 1920, 1032}, {0, 0, 1920, 1032}},
        {"under the taskbar: up by as much", {538, 820, 1573, 1081}, {538, 771, 1573, 1032}},
        {"past the right edge: left by as much", {1800, 100, 2100, 300}, {1620, 100, 1920, 300}},
        {"past the right and bottom edges", {1800, 1000, 2000, 1100}, {1720, 932, 1920, 1032}},
        {"above and left of the area", {-30, -10, 170, 90}, {0, 0, 200, 100}},
        {"wider than the area: its left edge in", {-50, 100, 2050, 300}, {0, 100, 2100, 300}},
        {"taller than the area, past its foot: its top edge in", {100, 500, 300, 1700}, {100, 0, 300, 1200}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.meaning);
        EXPECT_EQ(app::placeInside(row.window, kArea), row.placed);
    }
}

TEST(Placement, AWorkAreaAwayFromTheOriginIsTheOneFilled)
{
    // A second display left of the first, its taskbar along its top.
    constexpr PixelRect kArea{-1280, 40, 0, 1024};
    EXPECT_EQ(app::placeInside({-100, 0, 200, 200}, kArea), (PixelRect{-300, 40, 0, 240}));
    EXPECT_EQ(app::placeInside({-1000, 500, -800, 600}, kArea), (PixelRect{-1000, 500, -800, 600}));
}

} // namespace
