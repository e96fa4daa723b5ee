#!/usr/bin/env python3
"""tekuran.exe played from end to end under Wine, the way a player plays it:
the same scenario as the Linux program's end-to-end test (tests/e2e), on an
X server of the test's own with a window manager and a Wine prefix of its
own. The results screen's counts are compared with the Windows program's
own drawing of that screen (render-counts.exe).

  wine_e2e_test.py TEKURAN_EXE RENDER_COUNTS_EXE
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop import run_test  # noqa: E402
from e2e_test import play  # noqa: E402
from game_view import DPI  # noqa: E402
from wine_desktop import WineDesktop  # noqa: E402


def main():
    return run_test("wine-e2e", "wine_e2e_test.py TEKURAN_EXE RENDER_COUNTS_EXE", DPI, play, desktop=WineDesktop,
                    tools=("Xvfb", "xdotool", "import", "openbox", "wine", "wineboot", "wineserver", "xprop"))


if __name__ == "__main__":
    sys.exit(main())
