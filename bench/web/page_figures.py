#!/usr/bin/python3
"""The page's figures in headless Chromium (the web build's folder, served
on localhost as the end-to-end test serves it):

  - ticks per second reaching Form3.tim1_Timer on the ready screen with the
    keyboard window shown (the page's count of targets drawn, one a tick),
    and the CPU of all of the game's Chromium processes meanwhile, beside
    those of a second browser showing an idle page, in the same windows of
    time; then the same with another tab in front of the game's (no
    animation frames: the fallback wake alone), and with the keyboard
    window closed (tim1 goes on; nothing shown changes);
  - start to the title painted (first contentful paint);
  - a key press to "OK" painted (its time stamp to the animation frame
    that writes the label, and to the next one);
  - the download: every file of the folder, gzip-compressed.

Usage: bench/web/page_figures.py WEB_FOLDER [seconds per window = 10] [rounds = 3]
Run it with Debian's /usr/bin/python3 (selenium).
"""

import gzip
import os
import pathlib
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
from browser import Browser, Server, check  # noqa: E402

IDLE_PAGE = "data:text/html,<title>idle</title><p>idle"
TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def chromium_cpu_seconds(profile):
    """User and system time of every process of this browser (its profile
    directory is on each one's command line)."""
    total = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            cmdline = pathlib.Path(f"/proc/{pid}/cmdline").read_bytes()
            if profile.encode() not in cmdline:
                continue
            fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            continue
    return total / TICKS_PER_SECOND


def window(seconds, game, idle):
    """One window of time: the ticks the game's page got, and the CPU of
    the game's browser and of the idle page's, side by side."""
    profiles = [game.profile.name, idle.profile.name]
    cpu0, wall0 = [chromium_cpu_seconds(p) for p in profiles], time.monotonic()
    count0 = draws(game)
    time.sleep(seconds)
    count1 = draws(game)
    wall = time.monotonic() - wall0
    cpu = [100 * (chromium_cpu_seconds(p) - c) / wall for p, c in zip(profiles, cpu0)]
    return (count1 - count0) / wall, cpu[0], cpu[1]


def hidden_window(seconds, game):
    """The same with another tab of the game's browser in front (the count
    read just before and just after)."""
    tab = game.driver.current_window_handle
    cpu0, wall0, count0 = chromium_cpu_seconds(game.profile.name), time.monotonic(), draws(game)
    game.driver.switch_to.new_window("tab")
    game.driver.get(IDLE_PAGE)
    time.sleep(seconds)
    game.driver.close()
    game.driver.switch_to.window(tab)
    count1 = draws(game)
    wall = time.monotonic() - wall0
    return (count1 - count0) / wall, 100 * (chromium_cpu_seconds(game.profile.name) - cpu0) / wall


def draws(page):
    return page.js("return tekuranPage.targetDraws()")


def ready_with_keyboard(page):
    page.wait_active("Form1")
    for key in ("1", "q", "a"):
        page.alt(key)
    page.wait_active("Form4")
    page.alt("q")
    page.wait(lambda: page.red_keys() or None, "the keyboard window's red key")


WATCH_OK = """
    window.okTimes = null;
    addEventListener('keydown', (e) => { if (e.key !== 'Control') okTimes = {key: e.timeStamp, written: null}; });
    new MutationObserver(() => {
      const ok = document.querySelector('.window[data-screen="Form3"] [data-name="lbl3"]');
      if (ok && !ok.hidden && okTimes && okTimes.written === null) {
        okTimes.written = performance.now();
        requestAnimationFrame(() => { okTimes.nextFrame = performance.now(); });
      }
    }).observe(document.getElementById('desktop'), {subtree: true, attributes: true, childList: true});"""


def key_to_ok_ms(page):
    """Ctrl, the lit key, and the times from its key-down to the animation
    frame that writes OK (painted as that frame ends) and to the next one
    (by which it has been painted)."""
    page.wait_active("Form4")
    page.ctrl()
    page.wait_active("Form3")
    caption = page.question_key()
    page.keys("0" if caption == "00" else caption.lower())
    page.wait(lambda: page.js("return okTimes !== null && okTimes.nextFrame !== undefined"), "OK painted")
    times = page.js("return okTimes")
    return times["written"] - times["key"], times["nextFrame"] - times["key"]


def download_kb(folder):
    files = [f for f in pathlib.Path(folder).rglob("*") if f.is_file()]
    return sum(len(gzip.compress(f.read_bytes(), 9)) for f in files) / 1024, len(files)


def main():
    folder = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    print(f"cores: {os.cpu_count()}; load average: {' '.join(open('/proc/loadavg').read().split()[:3])}")
    server = Server(folder)
    # Two browsers at once, a window each: the game, and an idle page.
    game, idle = Browser(server.url), Browser(IDLE_PAGE)
    try:
        game.wait_active("Form1")
        paint = game.js("const p = performance.getEntriesByName('first-contentful-paint')[0]; return p && p.startTime")
        print(f"start to the title painted (first contentful paint): {paint:.0f} ms")
        ready_with_keyboard(game)
        shown, hidden, closed = [], [], []
        for n in range(rounds):
            check(game.js("return document.visibilityState") == "visible", "the game's tab is not in front")
            shown.append(window(seconds, game, idle))
            # Another tab in front: the game gets no animation frames, only
            # its fallback wake.
            hidden.append(hidden_window(seconds, game))
            # The keyboard window closed by its close box: tim1 goes on,
            # nothing shown changes.
            game.js("arguments[0].click()", game.element("Form2").find_element("css selector", ".close"))
            game.wait(lambda: "Form2" not in game.shown_windows(), "the keyboard window closed")
            closed.append(window(seconds, game, idle))
            game.alt("q")
            game.wait(lambda: game.red_keys() or None, "the keyboard window's red key")
            print(f"round {n + 1}: ready screen and keyboard {shown[-1][0]:.0f} ticks/s, its Chromium "
                  f"{shown[-1][1]:.1f} % CPU, the idle page's {shown[-1][2]:.1f} %; "
                  f"the game's tab hidden {hidden[-1][0]:.0f} ticks/s at {hidden[-1][1]:.1f} %; "
                  f"keyboard closed {closed[-1][0]:.0f} ticks/s at {closed[-1][1]:.1f} % (idle {closed[-1][2]:.1f} %)")

        def median(windows, i):
            return statistics.median(w[i] for w in windows)
        print(f"median: {median(shown, 0):.0f} ticks/s at {median(shown, 1):.1f} % CPU; idle page "
              f"{median(shown, 2):.1f} % CPU; hidden {median(hidden, 0):.0f} ticks/s at {median(hidden, 1):.1f} %; "
              f"keyboard closed {median(closed, 0):.0f} ticks/s at {median(closed, 1):.1f} %")
    finally:
        game.close()
        idle.close()
    # A browser of its own, its one tab in front.
    page = Browser(server.url)
    try:
        ready_with_keyboard(page)
        page.js(WATCH_OK)
        latencies = [key_to_ok_ms(page) for _ in range(7)]
        print(f"key press to OK written, painted as that frame ends: median "
              f"{statistics.median(w for w, _ in latencies):.0f} ms; to the next frame: "
              f"{statistics.median(n for _, n in latencies):.0f} ms ({len(latencies)} questions)")
    finally:
        page.close()
        server.close()
    size, count = download_kb(folder)
    print(f"download: {count} files, {size:.0f} KB gzip-compressed")


if __name__ == "__main__":
    main()
