#!/usr/bin/env python3
"""win32-shell-checks.exe under Wine, in a virtual desktop of 800 x 600:
small enough that the keyboard window's designed place runs past its foot
and right edge, while the other windows fit. The program checks from
inside (placement, label names and roles, no input method, VK_PROCESSKEY);
this test requires every check to pass and exactly the keyboard window to
have moved.

  shell_checks_test.py CHECKS_EXE
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from desktop import check, log, run_test  # noqa: E402
from game_view import DPI  # noqa: E402
from wine_desktop import TOOLS, WineDesktop  # noqa: E402

DESKTOP_SIZE = "800x600"
MOVED = {"Form2"}


def play(desk, checks):
    desk.start_server()
    done = subprocess.run(["wine", "explorer", f"/desktop=checks,{DESKTOP_SIZE}", checks], env=desk.env,
                          capture_output=True, timeout=120)
    lines = done.stdout.decode(errors="replace").splitlines()
    failures = [line for line in lines if line.startswith("FAIL")]
    passed = sum(line.startswith("ok ") for line in lines)
    check(not failures, "\n".join(failures))
    check(any(line == "0 failed" for line in lines), "the checks did not run to their end:\n" + "\n".join(lines[-20:]))
    moved = {line.split()[1] for line in lines if line.startswith("moved ")}
    stayed = {line.split()[1] for line in lines if line.startswith("stays ")}
    check(moved == MOVED, f"on {DESKTOP_SIZE} the windows moved were {sorted(moved)}, not {sorted(MOVED)}")
    log(f"{passed} checks passed; moved into the work area: {sorted(moved)}; at their designed place: {sorted(stayed)}")


def main():
    return run_test("wine-shell-checks", "shell_checks_test.py CHECKS_EXE", DPI, play, desktop=WineDesktop, tools=TOOLS)


if __name__ == "__main__":
    sys.exit(main())
