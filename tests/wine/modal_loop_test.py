#!/usr/bin/env python3
"""Time keeps running while Windows runs a modal loop of its own for one of
the program's windows: its system menu, its move by the keyboard (the loop
a held or dragged title bar runs), and its close box held down (a loop that
takes nothing but the mouse's messages). modal-loop.exe (modal_loop.cpp)
plays a level-3 game in the Win32 shell with the real screens and enters
each loop as the system does; it runs in Wine's virtual desktop, where
Wine's own user32 runs these loops (under a window manager the manager
moves the window and no loop runs in the program).

Checked, for each loop: targets are drawn inside it at no less than 90 % of
the rate of the shell's own loop, in stretches taking turns, and a
question's 1.7 s limit that falls inside it ends on time: no earlier than
1700 ms after Ctrl, no later than 1750 ms after Ctrl's event (which armed
the limit) was over. A run that misses only because the machine was busy
is run once more; a loop that stops time misses every time.

  modal_loop_test.py MODAL_LOOP_EXE
"""

import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from desktop import check, log, run_test  # noqa: E402
from wine_desktop import TOOLS, WineDesktop  # noqa: E402

LIMIT_MS = 1700
LATE_MS = 50
MIN_RATE_SHARE = 0.9
DPI = 96


def run_helper(desk, helper, mode):
    command = ["wine", "explorer", "/desktop=modal-loop,1024x768", helper, mode]
    done = subprocess.run(command, env=desk.env, capture_output=True, timeout=120)
    out = done.stdout.decode(errors="replace")
    check(done.returncode == 0 and "{" in out,
          f"modal-loop.exe {mode} failed ({done.returncode}): {out} {done.stderr.decode(errors='replace')[-2000:]}")
    return json.loads(out[out.index("{"):out.rindex("}") + 1])


def problems_of(figures):
    own, modal = figures["own_loop"], figures["modal_loop"]
    own_rate = own["draws"] * 1000 / own["ms"]
    modal_rate = modal["draws"] * 1000 / modal["ms"]
    question = figures["question_in_loop"]
    from_press, from_armed = question["limit_from_press_ms"], question["limit_from_event_end_ms"]
    log(f"targets a second: {own_rate:.0f} in the shell's loop, {modal_rate:.0f} in the system's "
        f"({modal_rate / own_rate:.0%}); limit inside the loop {from_press:.1f} ms after Ctrl, "
        f"{from_armed:.1f} ms after its event (without a loop: "
        f"{figures['question']['limit_from_press_ms']:.1f}, {figures['question']['limit_from_event_end_ms']:.1f}); "
        f"loop from {question['loop_from_ms']:.1f} to {question['loop_to_ms']:.1f} ms after Ctrl")
    problems = []
    if modal_rate < MIN_RATE_SHARE * own_rate:
        problems.append(f"{modal['draws']} targets in {modal['ms']:.0f} ms of the system's loop, "
                        f"{modal_rate / own_rate:.0%} of the {own_rate:.0f} a second of the shell's own")
    if from_press < 0 or from_press > question["loop_to_ms"]:
        problems.append("the limit did not end while the system's loop ran "
                        f"(loop {question['loop_from_ms']:.0f}-{question['loop_to_ms']:.0f} ms after Ctrl)")
    elif from_press < LIMIT_MS or from_armed > LIMIT_MS + LATE_MS:
        problems.append(f"the limit ended {from_press:.1f} ms after Ctrl, {from_armed:.1f} ms after its event")
    return problems


def play(desk, helper):
    desk.start_server()
    for mode in ("menu", "move", "close"):
        for attempt in (1, 2):
            log(f"the system's {mode} loop, run {attempt}")
            problems = problems_of(run_helper(desk, helper, mode))
            if not problems:
                break
            log("missed: " + "; ".join(problems))
        check(not problems, f"time in the system's {mode} loop: " + "; ".join(problems))


def main():
    return run_test("wine-modal-loop", "modal_loop_test.py MODAL_LOOP_EXE", DPI, play, desktop=WineDesktop,
                    tools=TOOLS)


if __name__ == "__main__":
    sys.exit(main())
