// Writes the program's icon, drawn as 16-colour grids in layouts/Icons.cpp, as
// PNGs for the freedesktop hicolor theme (the Windows .ico comes from
// tekuran-ico-export).
//
//   tekuran-icon-export OUTPUT_DIR NAME
//
// writes OUTPUT_DIR/hicolor/<N>x<N>/apps/NAME.png for N in 16, 32, 48, 128 and
// 256. The build runs it, so no generated picture is kept in the source tree.

#include "IconGrid.h"
#include "layouts/Icons.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

QList<QRgb> colorTable()
{
    QList<QRgb> table;
    for (const std::uint32_t rgb : app::kIconPalette)
        table.push_back(0xff000000u | rgb);
    return table;
}

enum class Grid { Small, Large };

std::optional<QImage> indexedImage(const app::IconImage& grid, int factor)
{
    const std::optional<tools::IndexedPicture> picture = tools::indexedPicture(grid, factor);
    if (!picture)
        return std::nullopt;
    QImage image(picture->size, picture->size, QImage::Format_Indexed8);
    image.setColorTable(colorTable());
    for (int y = 0; y < picture->size; ++y)
        for (int x = 0; x < picture->size; ++x)
            image.setPixel(x, y, picture->at(x, y));
    return image;
}

struct PngSize {
    int pixels;
    Grid grid;
    int factor;
};

// Each theme size comes from the grid that divides it, so no size mixes
// pixels of two designs.
constexpr std::array<PngSize, 5> kPngSizes = {{
    {16, Grid::Small, 1},
    {32, Grid::Large, 1},
    {48, Grid::Small, 3},
    {128, Grid::Large, 4},
    {256, Grid::Large, 8},
}};

int fail(const QString& message)
{
    std::fprintf(stderr, "tekuran-icon-export: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tekuran-icon-export OUTPUT_DIR NAME\n");
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);

    const std::optional<QImage> small = indexedImage(layouts::kTitleIcon.small, 1);
    const std::optional<QImage> large = indexedImage(layouts::kTitleIcon.large, 1);
    if (!small || small->width() != 16 || !large || large->width() != 32)
        return fail(QStringLiteral("the program icon is not a 16 and a 32 pixel grid of palette characters"));

    // The grids passed the check above, and scaling them cannot fail.
    for (const PngSize& png : kPngSizes) {
        const app::IconImage& grid = png.grid == Grid::Large ? layouts::kTitleIcon.large : layouts::kTitleIcon.small;
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(outputDir).arg(png.pixels);
        const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !indexedImage(grid, png.factor)->save(path, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
