"""The Windows program's desktop: the test's own X server under openbox
(tests/e2e/sessions.py), with a Wine prefix of the test's own in which the
program runs.

A window manager, because Wine leaves the keyboard focus of windows with a
title bar to one, as Windows' own shell has it; Wine's font replacement
maps the design face "ＭＳ Ｐゴシック" to IPAPGothic in the prefix. On
Windows Alt+F4 reaches the program, and the system makes it the close box;
openbox's own Alt+F4 would close the window before Wine saw the key, so the
test's openbox runs without that one binding.
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.dont_write_bytecode = True  # keep the source tree clean
from desktop import Failure, check, log  # noqa: E402
from sessions import WindowManagerDesktop  # noqa: E402

FONT_REPLACEMENT = ("ＭＳ Ｐゴシック", "IPAPGothic")
OPENBOX_CONFIG = "/etc/xdg/openbox/rc.xml"
TOOLS = ("Xvfb", "xdotool", "import", "dbus-daemon", "openbox", "wine", "wineboot", "wineserver", "xprop", "xwininfo")


class WineDesktop(WindowManagerDesktop):
    def __init__(self, workdir, dpi):
        super().__init__(workdir, dpi, "openbox")

    def start_server(self):
        super().start_server()
        self.env["WINEPREFIX"] = os.path.join(self.workdir, "wine")
        self.env["WINEDEBUG"] = "-all"
        # No downloads of Wine's .NET and HTML engines during the prefix's
        # creation; the program needs neither.
        self.env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
        since = time.monotonic()
        done = subprocess.run(["wineboot", "-i"], env=self.env, capture_output=True, timeout=300)
        check(done.returncode == 0, f"wineboot -i failed: {done.stderr.decode(errors='replace')[-2000:]}")
        face, replacement = FONT_REPLACEMENT
        done = subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", face, "/t",
                               "REG_SZ", "/d", replacement, "/f"], env=self.env, capture_output=True, timeout=120)
        check(done.returncode == 0, f"the font replacement could not be set: {done.stderr.decode(errors='replace')}")
        log(f"Wine prefix ready after {time.monotonic() - since:.1f} s; {face} shows as {replacement}")

    def manager_command(self):
        with open(OPENBOX_CONFIG, encoding="utf-8") as f:
            config = f.read()
        without, removed = re.subn(r'<keybind key="A-F4">.*?</keybind>', "", config, flags=re.S)
        check(removed == 1, f"{OPENBOX_CONFIG} has no Alt+F4 binding to leave out")
        path = os.path.join(self.workdir, "openbox-rc.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(without)
        return ["openbox", "--config-file", path]

    def program_command(self, binary):
        return ["wine", binary]

    def program_env(self):
        return dict(self.env)

    def tool_command(self, tool):
        return ["wine", tool], dict(self.env)

    def _turned_away(self):
        # Wine reports no refused connection the way the toolkit does; a
        # program that cannot start fails the first look for its window.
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

    def stop(self):
        super().stop()
        if self.env and "WINEPREFIX" in self.env:
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)
