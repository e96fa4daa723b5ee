/*
 * Converts the edge-based rectangles computed in app/Geometry.h into the toolkit's origin-and-size
 * rectangles, and shifts a window's client area so it lies inside a screen's available area.
 */
#include "app/qt/Geometry.h"

#include "app/Geometry.h"
#include "app/Placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace qtshell {

double logicalDpi()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInch();
    return 96.0;
}

namespace {

QRect toQRect(const app::PixelRect& rect)
{
    // Width and height are differences of edges: left 10 and right 50 give a width of 40.
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

} // namespace

QRect widgetRect(const app::WidgetDesc& desc, double dpi)
{
    return toQRect(app::widgetRect(desc, dpi));
}

QRect clientRect(const app::ScreenDesc& desc, double dpi)
{
    return toQRect(app::clientRect(desc, dpi));
}

QRect placedOnScreen(const QRect& client)
{
    // The screen under the area's centre decides, otherwise the primary screen; with no screen at
    // all, the area is returned unchanged.
    const QScreen* screen = QGuiApplication::screenAt(client.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return client;
    const QRect area = screen->availableGeometry();
    // QRect's right and bottom are its last pixels; the placement's edges
    // lie just past them.
    const app::PixelRect placed =
        app::placeInside({client.left(), client.top(), client.right() + 1, client.bottom() + 1},
                         {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    // Only the offset chosen by placeInside is applied, so the client's size is kept.
    return client.translated(placed.left - client.left(), placed.top - client.top());
}

} // namespace qtshell
