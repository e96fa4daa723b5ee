#include "app/qt/Geometry.h"

#include "app/Geometry.h"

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
    return QRect(rect.left, rect.top, rect.width, rect.height);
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

} // namespace qtshell
