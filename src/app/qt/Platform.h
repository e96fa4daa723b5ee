#pragma once

// Which of the toolkit's window-system platforms the program runs on.
//
// The screens are placed at absolute positions, and the keyboard is handed
// from one of the program's windows to another by the program itself. X11
// allows both; Wayland allows neither. So on Linux, when the user has not
// chosen a platform (QT_QPA_PLATFORM unset) and an X server answers, as
// XWayland does in most Wayland sessions, the program runs on X11. Without
// an X server the toolkit picks as usual, and a Wayland session stays
// playable through the shell's activation requests and key redirection.

#include <QStringView>

namespace qtshell {

// Whether the X server named by DISPLAY lets us in: the connection's
// handshake checks the address and the authorisation both.
bool xServerAnswers();

// Call before the QApplication is created; xServerAnswers is asked only
// when the choice is the program's to make.
void choosePlatform(bool (*xServerAnswers)() = &qtshell::xServerAnswers);

// Call once the windows are gone, before the QApplication is destroyed. On
// Wayland this ends the process at once with the given status: Qt 6.4's
// Wayland client can wait for ever in its own teardown, when one of its two
// event threads stops with a read prepared and the other waits for that read
// (seen about once in ten Ends under sway). The compositor lets go of
// everything when the connection closes; nothing of ours needs the teardown.
// platformName is the toolkit's (QGuiApplication::platformName()).
void endBeforeToolkitTeardown(int status, QStringView platformName);

} // namespace qtshell
