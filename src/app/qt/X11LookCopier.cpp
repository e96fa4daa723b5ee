#include "app/qt/X11LookCopier.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace qtshell {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Whether the server takes the backing store's 32-bit pixels (a word
// 0xAARRGGBB each, on a little-endian machine) as they are, for a window
// of depth and visual.
bool takesRgb32(const xcb_setup_t& setup, std::uint8_t depth, xcb_visualid_t visual)
{
    if (depth != 24 || setup.image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool pixelsOf32Bits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(&setup); f.rem; xcb_format_next(&f))
        pixelsOf32Bits |= f.data->depth == depth && f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!pixelsOf32Bits)
        return false;
    for (auto screen = xcb_setup_roots_iterator(&setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == visual)
                    return v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

// The formats whose pixel is one 32-bit word 0xAARRGGBB: the toolkit paints
// an opaque window into an image with an alpha byte, which it keeps at 0xff
// and the server ignores at depth 24.
bool isWordOfRgb(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

std::unique_ptr<X11LookCopier> X11LookCopier::forWindow(const QWidget& window)
{
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return nullptr;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    if (!connection || !id)
        return nullptr;
    // Asked once a window: the answers come back before the first batch
    // is put.
    const auto geometryCookie = xcb_get_geometry(connection, id);
    const auto attributesCookie = xcb_get_window_attributes(connection, id);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr),
                                                      &std::free);
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr), &std::free);
    if (!geometry || !attributes || !takesRgb32(*xcb_get_setup(connection), geometry->depth, attributes->visual))
        return nullptr;
    return std::unique_ptr<X11LookCopier>(new X11LookCopier(connection, id, geometry->depth));
}

X11LookCopier::X11LookCopier(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth)
    : m_connection(connection)
    , m_window(window)
    , m_depth(depth)
    , m_gc(xcb_generate_id(connection))
{
    // No exposure events for copies: the pixmaps are always whole.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(m_connection, m_gc, m_window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

X11LookCopier::~X11LookCopier()
{
    // The toolkit's connection goes with the application.
    if (!qGuiApp)
        return;
    for (const Kept& kept : m_kept) {
        for (const Uploaded& look : kept.looks) {
            if (look.pixmap)
                xcb_free_pixmap(m_connection, look.pixmap);
        }
    }
    xcb_free_gc(m_connection, m_gc);
    xcb_flush(m_connection);
}

std::uint32_t X11LookCopier::pixmapOf(int owner, const QImage& look)
{
    const auto index = static_cast<std::size_t>(owner);
    if (index >= m_kept.size())
        m_kept.resize(index + 1);
    Kept& kept = m_kept[index];
    for (const Uploaded& uploaded : kept.looks) {
        if (uploaded.pixmap && uploaded.key == look.cacheKey())
            return uploaded.pixmap;
    }
    const auto bytes = static_cast<std::uint64_t>(look.sizeInBytes());
    // The maximum request length counts 4-byte units, the request's own
    // header included: 24 bytes, 28 as a big request.
    const std::uint64_t maxBytes = std::uint64_t{xcb_get_maximum_request_length(m_connection)} * 4 - 28;
    if (!isWordOfRgb(look.format()) || look.bytesPerLine() != look.width() * 4 || bytes > maxBytes)
        return 0;
    Uploaded& slot = kept.looks[kept.older];
    kept.older = 1 - kept.older;
    if (slot.pixmap)
        xcb_free_pixmap(m_connection, slot.pixmap);
    slot = {look.cacheKey(), xcb_generate_id(m_connection)};
    const auto width = static_cast<std::uint16_t>(look.width());
    const auto height = static_cast<std::uint16_t>(look.height());
    xcb_create_pixmap(m_connection, m_depth, slot.pixmap, m_window, width, height);
    xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, slot.pixmap, m_gc, width, height, 0, 0, 0, m_depth,
                  static_cast<std::uint32_t>(bytes), look.constBits());
    return slot.pixmap;
}

bool X11LookCopier::put(int owner, const QImage& look, QPoint topLeft)
{
    const std::uint32_t pixmap = pixmapOf(owner, look);
    if (!pixmap)
        return false;
    xcb_copy_area(m_connection, pixmap, m_window, m_gc, 0, 0, static_cast<std::int16_t>(topLeft.x()),
                  static_cast<std::int16_t>(topLeft.y()), static_cast<std::uint16_t>(look.width()),
                  static_cast<std::uint16_t>(look.height()));
    return true;
}

void X11LookCopier::flush()
{
    xcb_flush(m_connection);
}

} // namespace qtshell
