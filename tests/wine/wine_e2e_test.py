#!/usr/bin/env python3
"""tekuran.exe played from end to end under Wine, the way a player plays it:
the same scenario as the Linux program's end-to-end test (tests/e2e), on an
X server of the test's own with a window manager and a Wine prefix of its
own, then a question answered with Shift held after a keypad digit, which
must not be judged, and Alt+F4, which does what the close box does: nothing
on the time-over window, which has none, and the end on the title window.
The results screen's counts are compared with the Windows program's own
drawing of that screen (render-counts.exe). Every window the test waits for
must also offer the window manager a fixed window with a caption and no
minimise or maximise box, and a system menu (icon and close box) everywhere
but on the time-over window.

  wine_e2e_test.py TEKURAN_EXE RENDER_COUNTS_EXE
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from desktop import Failure, check, log, run_test  # noqa: E402
from e2e_test import play as play_linux_scenario, time_over  # noqa: E402
from input_storm_test import ReadyCounts  # noqa: E402
from game_view import (DPI, GAME_CAPTION, OK_FILL, OK_LABEL, TIME_OVER_CAPTION,  # noqa: E402
                       TITLE_CAPTION, TITLE_SIZE, READY_PX, choose_level_and_start, frozen_lit_key,
                       open_keyboard, wait_label)
from wine_desktop import TOOLS, WineDesktop  # noqa: E402

# What Wine tells the window manager of a window's style (_MOTIF_WM_HINTS):
# the functions allowed, and the decorations, where the window menu stands
# for the system menu with its icon and close box.
MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x2, 0x8, 0x10
MWM_DECOR_TITLE, MWM_DECOR_MENU = 0x8, 0x10


class FrameCheckingDesktop(WineDesktop):
    def wait_window_id(self, caption, size=None, timeout=10.0, interval=0.05):
        window, geometry = super().wait_window_id(caption, size, timeout, interval)
        functions, decorations = self.frame_hints(window)
        name = f"the window '{caption}'"
        check(not functions & (MWM_FUNC_RESIZE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE),
              f"{name} can be resized, minimised or maximised (functions {functions:#x})")
        check(decorations & MWM_DECOR_TITLE, f"{name} has no title bar (decorations {decorations:#x})")
        closable = caption != TIME_OVER_CAPTION
        check(bool(decorations & MWM_DECOR_MENU) == closable,
              f"{name} {'lacks' if closable else 'has'} a system menu (decorations {decorations:#x})")
        return window, geometry


def play_key_codes(desk, tekuran, render_counts):
    """Key codes are the keys' virtual-key codes: a keypad digit is none of
    the game's keys, so it is not judged at all (the game's digit keys are
    the main row's), and a key held with Shift is still its key. The ready
    screen's counts after the question tell: one right, none wrong."""
    counts = ReadyCounts(desk, render_counts)
    counts.prepare(1, 0)
    desk.start_program(tekuran)
    desk.wait_window(TITLE_CAPTION, TITLE_SIZE)
    choose_level_and_start(desk, 1)
    keyboard = open_keyboard(desk)
    desk.key("Control_L")
    game = desk.wait_focus(GAME_CAPTION, timeout=3)
    target = frozen_lit_key(desk, keyboard)
    # The keypad gives digits with Num Lock on, off on a fresh server.
    desk.key("Num_Lock")
    keypad = "KP_" + next(d for d in "5827" if d != target)
    desk.key(keypad)
    desk.key(f"shift+{target}")
    check(wait_label(desk, game, OK_LABEL, OK_FILL, 1.0) is not None,
          f"Shift+{target} was not judged the target {target!r}")
    counts.wait(1, 0, timeout=5)
    log(f"key codes: {keypad} was not judged, Shift+{target} hit the target")
    desk.wait_focus(TITLE_CAPTION, READY_PX)


def play_alt_f4(desk):
    """From the ready screen: Alt+F4 on the time-over window, which has no
    close box, does nothing; on the title window it ends the program."""
    time_over(desk, 1, 5.0)
    desk.key("alt+F4")
    # Keys are taken in order: RE START's access key answers on the
    # time-over window only while Alt+F4 has left it shown and active.
    desk.key("alt+r")
    desk.wait_window(TITLE_CAPTION, TITLE_SIZE)
    desk.wait_focus(TITLE_CAPTION, TITLE_SIZE)
    log("Alt+F4 on the time-over window did nothing: RE START after it brought the title back")
    desk.key("alt+F4")
    try:
        status = desk.program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("Alt+F4 on the title window did not end the program, as its close box does") from None
    check(status == 0, f"the program ended with status {status}")
    log("Alt+F4 on the title window: the program ended with status 0")


def play(desk, tekuran, render_counts):
    play_linux_scenario(desk, tekuran, render_counts, "full")
    play_key_codes(desk, tekuran, render_counts)
    play_alt_f4(desk)


def main():
    return run_test("wine-e2e", "wine_e2e_test.py TEKURAN_EXE RENDER_COUNTS_EXE", DPI, play, desktop=FrameCheckingDesktop,
                    tools=TOOLS)


if __name__ == "__main__":
    sys.exit(main())
