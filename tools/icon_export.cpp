// Writes the program's icon, drawn as 16-colour grids in layouts/Icons.cpp, as
// PNGs (the Windows .ico comes from tekuran-ico-export).
//
//   tekuran-icon-export OUTPUT_DIR NAME
//
// writes OUTPUT_DIR/hicolor/<N>x<N>/apps/NAME.png for N in 16, 32, 48, 128 and
// 256, for the freedesktop hicolor theme;
//
//   tekuran-icon-export --png FILE N
//
// writes one N x N picture to FILE (the web page's icons). N must be a
// multiple of 16. The build runs it, so no generated picture is kept in the
// source tree.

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
#include <cstring>
#include <optional>

namespace {

QList<QRgb> colorTable()
{
    QList<QRgb> table;
    for (const std::uint32_t rgb : app::kIconPalette)
        table.push_back(0xff000000u | rgb);
    return table;
}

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

// Each size comes from the grid that divides it, the larger design first, so
// no picture mixes pixels of two designs: 16 and 48 from the 16-pixel grid,
// 32, 128, 192, 256 and 512 from the 32-pixel one.
std::optional<QImage> iconImage(int pixels)
{
    if (pixels > 0 && pixels % 32 == 0)
        return indexedImage(layouts::kTitleIcon.large, pixels / 32);
    if (pixels > 0 && pixels % 16 == 0)
        return indexedImage(layouts::kTitleIcon.small, pixels / 16);
    return std::nullopt;
}

constexpr std::array<int, 5> kThemeSizes = {16, 32, 48, 128, 256};

int fail(const QString& message)
{
    std::fprintf(stderr, "tekuran-icon-export: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool onePicture = argc == 4 && std::strcmp(argv[1], "--png") == 0;
    if (argc != 3 && !onePicture) {
        std::fprintf(stderr, "usage: tekuran-icon-export OUTPUT_DIR NAME\n"
                             "       tekuran-icon-export --png FILE SIZE\n");
        return 2;
    }

    const std::optional<QImage> small = indexedImage(layouts::kTitleIcon.small, 1);
    const std::optional<QImage> large = indexedImage(layouts::kTitleIcon.large, 1);
    if (!small || small->width() != 16 || !large || large->width() != 32)
        return fail(QStringLiteral("the program icon is not a 16 and a 32 pixel grid of palette characters"));

    // The grids passed the check above, so a size that is a multiple of 16
    // always scales.
    if (onePicture) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        bool isNumber = false;
        const std::optional<QImage> picture = iconImage(QString::fromLocal8Bit(argv[3]).toInt(&isNumber));
        if (!isNumber || !picture)
            return fail(QStringLiteral("%1 is not a multiple of 16 pixels").arg(QString::fromLocal8Bit(argv[3])));
        if (!picture->save(path, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(path));
        return 0;
    }

    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int pixels : kThemeSizes) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(outputDir).arg(pixels);
        const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !iconImage(pixels)->save(path, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
