/*
 * Expands a character grid into a flat, row-major list of palette indexes, repeating each grid
 * cell factor times across and down.
 */
#include "IconGrid.h"

#include <string_view>

namespace tools {

std::optional<IndexedPicture> indexedPicture(const app::IconImage& grid, int factor)
{
    if (grid.size <= 0 || factor <= 0 || grid.rows.size() != static_cast<std::size_t>(grid.size))
        return std::nullopt;
    IndexedPicture picture;
    picture.size = grid.size * factor;
    picture.indexes.reserve(static_cast<std::size_t>(picture.size * picture.size));
    for (int y = 0; y < picture.size; ++y) {
        // Integer division maps output rows back to grid rows: with factor 2, output rows 0 and 1
        // both read grid row 0.
        const std::string_view row = grid.rows[static_cast<std::size_t>(y / factor)];
        if (row.size() != static_cast<std::size_t>(grid.size))
            return std::nullopt;
        for (int x = 0; x < picture.size; ++x) {
            const int index = app::iconPaletteIndex(row[static_cast<std::size_t>(x / factor)]);
            // A negative index marks a character outside the palette, which rejects the whole
            // picture.
            if (index < 0)
                return std::nullopt;
            picture.indexes.push_back(static_cast<std::uint8_t>(index));
        }
    }
    return picture;
}

} // namespace tools
