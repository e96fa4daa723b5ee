#!/usr/bin/python3
"""The page's figures in headless Chromium (the web build's folder, served
on localhost as the end-to-end test serves it):

  - ticks per second reaching Form3.tim1_Timer on the ready screen with the
    keyboard window shown (the page's count of targets drawn, one a tick),
    and the CPU of all of Chromium's processes meanwhile, beside an idle
    page of the same browser in the same round;
  - start to the title painted (first contentful paint);
  - a key press to "OK" painted (its time stamp to the animation frame
    after the one that shows the label);
  - the download: every file of the folder, gzip-compressed.

Usage: bench/web_tick_rate.py WEB_FOLDER [seconds per window = 10] [rounds = 3]
Run it with Debian's /usr/bin/python3 (selenium).
"""

import gzip
import os
import pathlib
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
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


def window(page, seconds, draws=None):
    cpu0, wall0 = chromium_cpu_seconds(page.profile.name), time.monotonic()
    count0 = draws() if draws else 0
    time.sleep(seconds)
    count1 = draws() if draws else 0
    wall = time.monotonic() - wall0
    return (count1 - count0) / wall, 100 * (chromium_cpu_seconds(page.profile.name) - cpu0) / wall


def ready_with_keyboard(page):
    page.wait_active("Form1")
    for key in ("1", "q", "a"):
        page.alt(key)
    page.wait_active("Form4")
    page.alt("q")
    page.wait(lambda: page.red_keys() or None, "the keyboard window's red key")


WATCH_OK = """
    window.okPainted = null;
    addEventListener('keydown', (e) => { if (e.key !== 'Control') window.keyAt = e.timeStamp; });
    new MutationObserver(() => {
      const ok = document.querySelector('.window[data-screen="Form3"] [data-name="lbl3"]');
      if (ok && !ok.hidden && okPainted === null)
        requestAnimationFrame(() => requestAnimationFrame(() => { okPainted = performance.now(); }));
    }).observe(document.getElementById('desktop'), {subtree: true, attributes: true, childList: true});"""


def key_to_ok_ms(page):
    """Ctrl, the lit key, and the time from its key-down to the animation
    frame after the one that shows OK: by then OK has been painted."""
    page.wait_active("Form4")
    page.js("okPainted = null")
    page.ctrl()
    page.wait_active("Form3")
    caption = page.question_key()
    page.keys("0" if caption == "00" else caption.lower())
    page.wait(lambda: page.js("return okPainted !== null"), "OK painted")
    return page.js("return okPainted - keyAt")


def download_kb(folder):
    files = [f for f in pathlib.Path(folder).rglob("*") if f.is_file()]
    return sum(len(gzip.compress(f.read_bytes(), 9)) for f in files) / 1024, len(files)


def main():
    folder = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    print(f"cores: {os.cpu_count()}; load average: {' '.join(open('/proc/loadavg').read().split()[:3])}")
    server = Server(folder)
    page = Browser(server.url)
    try:
        page.wait_active("Form1")
        paint = page.js("const p = performance.getEntriesByName('first-contentful-paint')[0]; return p && p.startTime")
        print(f"start to the title painted (first contentful paint): {paint:.0f} ms")
        ready_with_keyboard(page)
        draws = lambda: page.js("return tekuranPage.targetDraws()")  # noqa: E731
        window(page, 1, draws)
        game, idle = [], []
        game_tab = page.driver.current_window_handle
        page.driver.switch_to.new_window("tab")
        page.driver.get(IDLE_PAGE)
        idle_tab = page.driver.current_window_handle
        for n in range(rounds):
            # Only the tab in front gets animation frames: each in turn.
            page.driver.switch_to.window(game_tab)
            page.js("document.title")
            check(page.js("return document.visibilityState") == "visible", "the game's tab is not in front")
            game.append(window(page, seconds, draws))
            page.driver.switch_to.window(idle_tab)
            idle.append(window(page, seconds))
            print(f"round {n + 1}: ready screen and keyboard {game[-1][0]:.0f} ticks/s, Chromium {game[-1][1]:.1f} % CPU;"
                  f" idle page {idle[-1][1]:.1f} % CPU")
        print(f"median: {statistics.median(g[0] for g in game):.0f} ticks/s at "
              f"{statistics.median(g[1] for g in game):.1f} % CPU; idle page {statistics.median(i[1] for i in idle):.1f} % CPU")
    finally:
        page.close()
    # A browser of its own, its one tab in front.
    page = Browser(server.url)
    try:
        ready_with_keyboard(page)
        page.js(WATCH_OK)
        latencies = [key_to_ok_ms(page) for _ in range(5)]
        print(f"key press to OK painted: {statistics.median(latencies):.0f} ms")
    finally:
        page.close()
        server.close()
    size, count = download_kb(folder)
    print(f"download: {count} files, {size:.0f} KB gzip-compressed")


if __name__ == "__main__":
    main()
