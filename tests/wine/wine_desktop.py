"""The test's own X server with a window manager (openbox), and a Wine
prefix of the test's own in which the Windows program runs.

A window manager, because Wine leaves the keyboard focus of windows with a
title bar to one, as Windows' own shell has it; Wine's font replacement
maps the design face "ＭＳ Ｐゴシック" to IPAPGothic in the prefix.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import Desktop, Failure, check, log  # noqa: E402

FONT_REPLACEMENT = ("ＭＳ Ｐゴシック", "IPAPGothic")


class WineDesktop(Desktop):
    def __init__(self, workdir, dpi):
        super().__init__(workdir, dpi)
        self.window_manager = None

    def start_server(self):
        super().start_server()
        self.env["WINEPREFIX"] = os.path.join(self.workdir, "wine")
        self.env["WINEDEBUG"] = "-all"
        # No downloads of Wine's .NET and HTML engines during the prefix's
        # creation; the program needs neither.
        self.env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
        self._start_window_manager()
        self._make_prefix()

    def _start_window_manager(self):
        self.window_manager = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while "window id" not in self._run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout.decode():
            check(self.window_manager.poll() is None, "openbox did not start")
            check(time.monotonic() < deadline, "openbox did not take the display within 20 s")
            time.sleep(0.05)
        log("openbox manages the display")

    def _make_prefix(self):
        since = time.monotonic()
        done = subprocess.run(["wineboot", "-i"], env=self.env, capture_output=True, timeout=300)
        check(done.returncode == 0, f"wineboot -i failed: {done.stderr.decode(errors='replace')[-2000:]}")
        face, replacement = FONT_REPLACEMENT
        done = subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", face, "/t",
                               "REG_SZ", "/d", replacement, "/f"], env=self.env, capture_output=True, timeout=120)
        check(done.returncode == 0, f"the font replacement could not be set: {done.stderr.decode(errors='replace')}")
        log(f"Wine prefix ready after {time.monotonic() - since:.1f} s; {face} shows as {replacement}")

    def program_command(self, binary):
        return ["wine", binary]

    def program_env(self):
        return dict(self.env)

    def tool_command(self, tool):
        return ["wine", tool], dict(self.env)

    def _turned_away(self):
        return False

    def check_placed(self, geometry, designed):
        """The program asks for its client area at the designed place; a
        window manager may put its own frame there instead, the client area
        inside it."""
        frame = self._frame_extents(geometry)
        framed = (designed[0] + frame[0], designed[1] + frame[1])
        check(geometry[:2] in (designed, framed),
              f"the window's client area is at {geometry[0]},{geometry[1]}; designed at {designed[0]},{designed[1]}"
              f" (or {framed[0]},{framed[1]} inside the window manager's frame)")

    def _frame_extents(self, geometry):
        for window in self._windows_at(geometry):
            out = self._run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").stdout.decode()
            if "=" in out:
                left, _, top, _ = (int(v) for v in out.split("=", 1)[1].split(","))
                return left, top
        return 0, 0

    def _windows_at(self, geometry):
        windows = [int(w) for w in self._run("xdotool", "search", "--onlyvisible", "--name", ".").stdout.split()]
        return [w for w in windows if self._geometry_or_none(w) == geometry]

    def _geometry_or_none(self, window):
        try:
            return self.geometry(window)
        except Failure:
            return None

    def wait_active(self, caption, size=None, timeout=10.0):
        """Keys typed before the window manager has given the window the
        keyboard are lost, as a player's would be: wait for it, as a player
        waits to see the window."""
        deadline = time.monotonic() + timeout
        while True:
            self.check_running()
            done = self._run("xdotool", "getactivewindow")
            if done.returncode == 0:
                window = int(done.stdout.split()[0])
                name = self._run("xdotool", "getwindowname", str(window)).stdout.decode().rstrip("\n")
                if name == caption and (size is None or self._geometry_or_none(window)[2:] == size):
                    return
            check(time.monotonic() < deadline, f"the window '{caption}' did not get the keyboard within {timeout} s")
            time.sleep(0.03)

    def stop(self):
        super().stop()
        if self.env and "WINEPREFIX" in self.env:
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)
        if self.window_manager and self.window_manager.poll() is None:
            self.window_manager.terminate()
            self.window_manager.wait(timeout=10)
