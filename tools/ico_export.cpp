// Writes the program's icon, drawn as 16-colour grids in layouts/Icons.cpp,
// as the Windows .ico the resource script compiles into the program file:
// the 32 and the 16 pixel picture, 4 bits a pixel.
//
//   tekuran-ico-export OUTPUT_FILE
//
// Toolkit-free, so that a cross build can build it for the build machine and
// run it there (cmake/HostTools.cmake).

#include "IconGrid.h"
#include "layouts/Icons.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

using Bytes = std::string;

void putU16(Bytes& out, int value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void putU32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// Rows of a BMP are padded to whole 32-bit words.
int strideBytes(int bitsPerRow)
{
    return (bitsPerRow + 31) / 32 * 4;
}

// One icon image as Windows stores it in an .ico: a BITMAPINFOHEADER whose
// height counts the colour bitmap and the AND mask together, the 16-colour
// table as blue-green-red-zero quads, then the 4-bit colour rows and the 1-bit
// mask rows, both bottom row first. The mask is all zero: every pixel opaque.
Bytes icoImage(const tools::IndexedPicture& picture)
{
    const int size = picture.size;
    const int colorStride = strideBytes(size * 4);
    const int maskStride = strideBytes(size);
    Bytes out;
    putU32(out, 40); // biSize
    putU32(out, static_cast<std::uint32_t>(size));
    putU32(out, static_cast<std::uint32_t>(size * 2));
    putU16(out, 1); // biPlanes
    putU16(out, 4); // biBitCount
    putU32(out, 0); // biCompression: BI_RGB
    putU32(out, static_cast<std::uint32_t>((colorStride + maskStride) * size));
    putU32(out, 0); // biXPelsPerMeter
    putU32(out, 0); // biYPelsPerMeter
    putU32(out, 16); // biClrUsed
    putU32(out, 0); // biClrImportant
    for (const std::uint32_t rgb : app::kIconPalette) {
        out.push_back(static_cast<char>(rgb & 0xff));
        out.push_back(static_cast<char>((rgb >> 8) & 0xff));
        out.push_back(static_cast<char>((rgb >> 16) & 0xff));
        out.push_back('\0');
    }
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(colorStride), '\0');
        for (int x = 0; x < size; ++x) {
            const int index = picture.at(x, y);
            // The left pixel of each pair sits in the high nibble.
            char& pair = row[static_cast<std::size_t>(x / 2)];
            pair = static_cast<char>(pair | (x % 2 == 0 ? index << 4 : index));
        }
        out += row;
    }
    out.append(static_cast<std::size_t>(maskStride * size), '\0');
    return out;
}

// An ICONDIR, one ICONDIRENTRY per image, then the images.
Bytes icoFile(const std::array<tools::IndexedPicture, 2>& pictures)
{
    constexpr int kDirBytes = 6;
    constexpr int kEntryBytes = 16;
    Bytes header;
    Bytes body;
    putU16(header, 0); // reserved
    putU16(header, 1); // type: icon
    putU16(header, static_cast<int>(pictures.size()));
    std::uint32_t offset = kDirBytes + kEntryBytes * static_cast<std::uint32_t>(pictures.size());
    for (const tools::IndexedPicture& picture : pictures) {
        const Bytes data = icoImage(picture);
        header.push_back(static_cast<char>(picture.size)); // width
        header.push_back(static_cast<char>(picture.size)); // height
        header.push_back(static_cast<char>(16)); // colours in the table
        header.push_back('\0'); // reserved
        putU16(header, 1); // planes
        putU16(header, 4); // bits per pixel
        putU32(header, static_cast<std::uint32_t>(data.size()));
        putU32(header, offset);
        offset += static_cast<std::uint32_t>(data.size());
        body += data;
    }
    return header + body;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tekuran-ico-export OUTPUT_FILE\n");
        return 2;
    }
    const std::optional<tools::IndexedPicture> large = tools::indexedPicture(layouts::kTitleIcon.large, 1);
    const std::optional<tools::IndexedPicture> small = tools::indexedPicture(layouts::kTitleIcon.small, 1);
    if (!large || large->size != 32 || !small || small->size != 16) {
        std::fprintf(stderr, "tekuran-ico-export: the program icon is not a 32 and a 16 pixel grid of palette characters\n");
        return 1;
    }
    const Bytes ico = icoFile({*large, *small});
    std::ofstream file(argv[1], std::ios::binary);
    if (!file.write(ico.data(), static_cast<std::streamsize>(ico.size())) || !file.flush()) {
        std::fprintf(stderr, "tekuran-ico-export: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
