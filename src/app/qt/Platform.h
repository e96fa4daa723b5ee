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

namespace qtshell {

// Call before the QApplication is created.
void choosePlatform();

} // namespace qtshell
