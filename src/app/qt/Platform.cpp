/*
 * Chooses X11 over Wayland when the user has not set a platform, DISPLAY is set and an X server
 * accepts a connection; on Wayland it also ends the process before the toolkit's teardown.
 */
#include "app/qt/Platform.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

namespace qtshell {

bool xServerAnswers()
{
    // xcb_connect reads DISPLAY when given no name and returns a connection even on failure, so
    // the error is checked and the connection freed either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

void choosePlatform(bool (*xServerAnswers)())
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    if (xServerAnswers())
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}

void endBeforeToolkitTeardown(int status, QStringView platformName)
{
    if (platformName != u"wayland")
        return;
    // _Exit skips the flushing of C streams, so buffered output is written first.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace qtshell
