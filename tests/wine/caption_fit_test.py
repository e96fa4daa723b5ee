#!/usr/bin/env python3
"""Every caption of the Windows program stands whole in its box at 100, 125,
150, 175 and 200 % (96 to 192 dpi): caption-fit.exe (caption_fit.cpp) draws
each label of each screen, in the states of a game that show the game's own
captions, and measures its ink against a box four times as large. The
resolution is the Wine prefix's (LogPixels), set before each run. Then the
windows are told they moved to a display of the next scale (from 200 %
back to 100 %): each must be laid out at the new resolution, all of it to be
painted again, frames included, and every caption must stand whole in the
new fonts.

At every scale the design face "ＭＳ Ｐゴシック" stands as Wine's font
replacement maps it (to IPAPGothic); then, at 150 %, with the replacement
gone, the program's own fallback list must find a stand-in face.

  caption_fit_test.py CAPTION_FIT_EXE
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from desktop import check, log, run_test  # noqa: E402
from wine_desktop import FONT_REPLACEMENT, TOOLS, WineDesktop  # noqa: E402

SCALES_DPI = (96, 120, 144, 168, 192)
FALLBACK_DPI = 144


def wine_reg(desk, *arguments):
    done = subprocess.run(["wine", "reg", *arguments, "/f"], env=desk.env, capture_output=True, timeout=120)
    check(done.returncode == 0, f"wine reg {' '.join(arguments)} failed: {done.stderr.decode(errors='replace')}")


def fit(desk, helper, dpi, moved_dpi=None):
    """Runs the helper at dpi (and the move to moved_dpi); returns its
    report's last line."""
    wine_reg(desk, "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi))
    moved = [str(moved_dpi)] if moved_dpi else []
    done = subprocess.run(["wine", helper, *moved], env=desk.env, capture_output=True, timeout=120)
    report = done.stdout.decode(errors="replace").strip()
    check(report, f"caption-fit.exe said nothing at {dpi} dpi: {done.stderr.decode(errors='replace')[-2000:]}")
    summary = report.splitlines()[-1]
    log(summary)
    check(f"at {dpi} dpi" in summary, f"the program did not run at {dpi} dpi: {summary}")
    check(done.returncode == 0, f"captions cut at {dpi} dpi:\n{report}")
    return summary


def play(desk, helper):
    desk.start_server()
    for dpi, moved_dpi in zip(SCALES_DPI, SCALES_DPI[1:] + SCALES_DPI[:1]):
        fit(desk, helper, dpi, moved_dpi)
    face, stand_in = FONT_REPLACEMENT
    wine_reg(desk, "delete", r"HKCU\Software\Wine\Fonts\Replacements", "/v", face)
    summary = fit(desk, helper, FALLBACK_DPI)
    check(f"faces {stand_in} and" in summary, f"without {face}, the captions are not drawn in {stand_in}: {summary}")


def main():
    return run_test("wine-caption-fit", "caption_fit_test.py CAPTION_FIT_EXE", 96, play, desktop=WineDesktop,
                    tools=TOOLS)


if __name__ == "__main__":
    sys.exit(main())
