#pragma once

// Puts the looks of a panel's labels on its window through the X server's
// own copies of them. On X11 the toolkit sends a batch's changed pixels to
// the server in image requests, which cost the keyboard window about half
// of its batch (the client's share of the upload, measured on a bare X
// server). A look, once uploaded into a pixmap, is put on the window by a
// copy request of a few bytes instead.
//
// Only the window's pixels are put so: the caller still paints the same
// pixels into the toolkit's backing store, which keeps them for its own
// flushes (an expose, a repaint of its own).

#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace qtshell {

class X11LookCopier {
public:
    // A copier for window (a top-level widget with its native window), or
    // nullptr unless the toolkit draws on an X server that takes the pixels
    // of its backing store's images as they are (a 32-bit word a pixel,
    // red, green and blue from the high byte down, at depth 24).
    static std::unique_ptr<X11LookCopier> forWindow(const QWidget& window);
    ~X11LookCopier();
    X11LookCopier(const X11LookCopier&) = delete;
    X11LookCopier& operator=(const X11LookCopier&) = delete;

    // Puts look (opaque) at topLeft of the window, in its pixels; false if
    // its format is not the window's or it is too large for one upload.
    // owner numbers the label the look is of: the server keeps the last
    // two looks of each, as the label does.
    bool put(int owner, const QImage& look, QPoint topLeft);
    // Sends what was put.
    void flush();

private:
    X11LookCopier(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth);

    struct Uploaded {
        qint64 key = 0;
        std::uint32_t pixmap = 0;
    };
    struct Kept {
        std::array<Uploaded, 2> looks;
        std::size_t older = 0;
    };
    // The pixmap holding look, uploaded if it is new; 0 if it cannot be.
    std::uint32_t pixmapOf(int owner, const QImage& look);

    xcb_connection_t* m_connection;
    std::uint32_t m_window;
    std::uint8_t m_depth;
    std::uint32_t m_gc;
    std::vector<Kept> m_kept;
};

} // namespace qtshell
