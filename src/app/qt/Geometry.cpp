#include "app/qt/Geometry.h"

#include "app/Placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace qtshell {

double logicalDpi()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInch();
    return 96.0;
}

int twipsToPixels(int twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

QRect widgetRect(const app::WidgetDesc& desc, double dpi)
{
    const int left = twipsToPixels(desc.left, dpi);
    const int top = twipsToPixels(desc.top, dpi);
    const int right = twipsToPixels(desc.left + desc.width, dpi);
    const int bottom = twipsToPixels(desc.top + desc.height, dpi);
    return QRect(left, top, right - left, bottom - top);
}

QRect clientRect(const app::ScreenDesc& desc, double dpi)
{
    return QRect(twipsToPixels(desc.left, dpi), twipsToPixels(desc.top, dpi), twipsToPixels(desc.width, dpi),
                 twipsToPixels(desc.height, dpi));
}

QRect placedOnScreen(const QRect& client)
{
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
    return client.translated(placed.left - client.left(), placed.top - client.top());
}

} // namespace qtshell
