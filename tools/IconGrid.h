#pragma once

// A 16-colour icon grid as palette indexes, for the programs that write it
// out as picture files.

#include "app/Description.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tools {

struct IndexedPicture {
    int size = 0;
    std::vector<std::uint8_t> indexes; // size x size, rows top to bottom

    std::uint8_t at(int x, int y) const
    {
        return indexes[static_cast<std::size_t>(y * size + x)];
    }
};

// The grid with each designed pixel a factor x factor square, or nothing if
// it is not a size x size grid of palette characters: a malformed picture
// must stop the build, not ship. Whole-number nearest-neighbour scaling keeps
// the picture crisp; a smoothing filter would invent colours outside the 16.
std::optional<IndexedPicture> indexedPicture(const app::IconImage& grid, int factor);

} // namespace tools
