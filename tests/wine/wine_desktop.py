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
        # A fresh server now and then turns a client away although it has
        # just answered another (see Desktop.start_program): a few tries.
        log_path = os.path.join(self.workdir, "openbox.log")
        for attempt in (1, 2, 3):
            with open(log_path, "wb") as out:
                self.window_manager = subprocess.Popen(["openbox"], env=self.env, stdout=out,
                                                       stderr=subprocess.STDOUT)
            deadline = time.monotonic() + 20
            while self.window_manager.poll() is None and time.monotonic() < deadline:
                if "window id" in self._run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout.decode():
                    log("openbox manages the display")
                    return
                time.sleep(0.05)
            with open(log_path, encoding="utf-8", errors="replace") as f:
                log(f"openbox did not take the display (attempt {attempt}): {f.read().strip()}")
            if self.window_manager.poll() is None:
                self.window_manager.kill()
                self.window_manager.wait()
            time.sleep(0.5)
        raise Failure("openbox did not start")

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

    def wait_window_id(self, caption, size=None, timeout=10.0, interval=0.05):
        """As on a bare server, once the window manager has framed the window
        and it has come to rest: Wine and the window manager may move it a
        little after it first shows."""
        deadline = time.monotonic() + timeout
        window, geometry = super().wait_window_id(caption, size, timeout, interval)
        since = time.monotonic()
        while True:
            framed = "=" in self._run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").stdout.decode()
            now = self._geometry_or_none(window)
            if now != geometry or not framed:
                geometry, since = now, time.monotonic()
            elif time.monotonic() - since >= 0.2:
                return window, geometry
            check(geometry is not None and (size is None or geometry[2:] == size),
                  f"the window '{caption}' went while it settled")
            check(time.monotonic() < deadline, f"the window '{caption}' did not come to rest within {timeout} s")
            time.sleep(interval)

    def geometry(self, window):
        """Client area (x, y, width, height) on the screen. xdotool adds the
        window manager's frame offset to a framed window's place once too
        often; xwininfo's absolute corner is the client area's."""
        done = self._run("xwininfo", "-id", str(window))
        values = dict(line.strip().split(": ", 1) for line in done.stdout.decode().splitlines() if ": " in line)
        check("Width" in values, f"window {window} has gone")
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
                int(values["Height"]))

    def frame_hints(self, window):
        """The functions and decorations fields of the window's
        _MOTIF_WM_HINTS, which Wine derives from the window's style."""
        out = self._run("xprop", "-id", str(window), "_MOTIF_WM_HINTS").stdout.decode()
        check("=" in out, f"window {window} has no _MOTIF_WM_HINTS")
        fields = [int(v, 0) for v in out.split("=", 1)[1].split(",")]
        return fields[1], fields[2]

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
