#!/usr/bin/env python3
"""On Wayland the program ends at END before the toolkit's own teardown, in
which Qt 6.4's Wayland client can wait for ever (about once in ten ends
under sway): a hang too rare for one run of the full game to catch.

The program runs on Wayland in a headless sway session (sessions.py) with
the Wayland client library's log of its requests (WAYLAND_DEBUG=client);
the ready screen's END must end it with status 0, and the log must stop
before the toolkit's teardown, which would destroy the window manager base
(xdg_wm_base) that the program bound at its start. About five seconds.

  wayland_end_test.py TEKURAN
"""

import re
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import check, log, run_test  # noqa: E402
from game_view import DPI, choose_level_and_start, end_with_alt_e  # noqa: E402
from sessions import SESSIONS, SwayDesktop  # noqa: E402

BOUND = re.compile(r'wl_registry@\d+\.bind\(\d+, "xdg_wm_base"')
TORN_DOWN = re.compile(r"-> xdg_wm_base@\d+\.destroy\(\)")


class LoggedWaylandDesktop(SwayDesktop):
    """The sway session, its program logging its Wayland requests."""

    def __init__(self, workdir, dpi):
        super().__init__(workdir, dpi, "wayland")

    def start_program(self, binary):
        session_env = self.env
        self.env = dict(session_env, WAYLAND_DEBUG="client")
        try:
            super().start_program(binary)
        finally:
            self.env = session_env


def play(desk, tekuran):
    desk.start_server()
    desk.start_program(tekuran)
    choose_level_and_start(desk, 1)
    end_with_alt_e(desk)
    requests = desk.program_output()
    check(BOUND.search(requests), "the program's log shows no xdg_wm_base bound: is WAYLAND_DEBUG logged?")
    check(not TORN_DOWN.search(requests), "the program ran the toolkit's teardown after END (xdg_wm_base destroyed)")
    log("END: the program ended before the toolkit's teardown")


def main():
    tools = SESSIONS["sway-wayland"][1]
    return run_test("wayland-end", "wayland_end_test.py TEKURAN", DPI, play, desktop=LoggedWaylandDesktop, tools=tools)


if __name__ == "__main__":
    sys.exit(main())
