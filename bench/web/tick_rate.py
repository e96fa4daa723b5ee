#!/usr/bin/python3
"""Ticks per second reaching tim1_Timer on the ready screen, and the CPU of
all of Chromium's processes, under the web page's two wake designs, beside
an idle page: each in a headless Chromium of its own, the three in turn in
every round so that all see the same load of the machine.

    bench/web/tick_rate.py PAGE_DIR [SECONDS [ROUNDS]]

PAGE_DIR is the folder the emscripten build makes (build-web/bench/web/page).
It is served from here with the cross-origin isolation headers the Atomics
design needs, sent to every design alike. Prints each window and the median
of the rounds; asserts nothing. Needs Debian's chromium, chromium-driver and
python3-selenium; run it with /usr/bin/python3.
"""

import functools
import http.server
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

DESIGNS = ("idle", "catch-up", "atomics")
CHROMIUM_FLAGS = ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync")
SETTLE_SECONDS = 2  # start-up work of the browser's processes, left out of the window
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


IsolatedHandler.extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                                  ".wasm": "application/wasm", ".js": "text/javascript"}


def serve(page_dir):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(IsolatedHandler, directory=str(page_dir)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def descendants(root):
    """The processes below root, by their parent links in /proc."""
    children = {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(stat.parent.name))
    found, queue = [], [root]
    while queue:
        for child in children.get(queue.pop(), []):
            found.append(child)
            queue.append(child)
    return found


def browser_cpu(driver_pid):
    """CPU seconds so far of every browser process (all below chromedriver),
    by pid."""
    used = {}
    for pid in descendants(driver_pid):
        try:
            fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        used[pid] = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime
    return used


def cpu_between(before, after):
    # A process that started within the window counts from zero; one that
    # ended within it is lost, which the browser does not do on a page left
    # alone.
    return sum(seconds - before.get(pid, 0.0) for pid, seconds in after.items())


def page_state(browser):
    return browser.execute_script("return window.bench.state;")


def sample(browser):
    return browser.execute_script(
        "return {...window.bench.sample(), jumps: window.bench.jumps ? window.bench.jumps() : 0};")


def measure(url, design, seconds):
    profile = tempfile.mkdtemp(prefix="tick-rate-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in CHROMIUM_FLAGS + (f"--user-data-dir={profile}",):
        options.add_argument(flag)
    service = Service("/usr/bin/chromedriver")
    browser = webdriver.Chrome(service=service, options=options)
    try:
        browser.get(f"{url}?wake={design}")
        deadline = time.monotonic() + 30
        while (state := page_state(browser)) == "starting" and time.monotonic() < deadline:
            time.sleep(0.05)
        if state != "running":
            sys.exit(f"{design}: the page did not start ({state})")
        time.sleep(SETTLE_SECONDS)
        driver_pid = service.process.pid
        first = sample(browser)
        cpu0, wall0 = browser_cpu(driver_pid), time.monotonic()
        time.sleep(seconds)
        cpu1, wall1 = browser_cpu(driver_pid), time.monotonic()
        last = sample(browser)
        page_seconds = (last["now"] - first["now"]) / 1000
        ticks = last["ticks"] - first["ticks"]
        return {
            "ticks": ticks / page_seconds,
            "wakes": (last["wakes"] - first["wakes"]) / page_seconds,
            "late": (last["lateMsSum"] - first["lateMsSum"]) / ticks if ticks else 0.0,
            "latest": last["latestMs"],
            "cpu": 100 * cpu_between(cpu0, cpu1) / (wall1 - wall0),
            "jumps": last["jumps"] - first["jumps"],
        }
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    page_dir = pathlib.Path(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    server = serve(page_dir)
    url = f"http://127.0.0.1:{server.server_address[1]}/tick_rate.html"
    print(f"{os.cpu_count()} CPUs, load average {os.getloadavg()[0]:.2f} at the start; "
          f"{seconds:g} s windows, {rounds} rounds, the designs in turn")
    results = {design: [] for design in DESIGNS}
    for round_number in range(1, rounds + 1):
        # Each round in another order, so no design always follows the same one.
        order = DESIGNS[round_number % 3:] + DESIGNS[:round_number % 3]
        for design in order:
            result = measure(url, design, seconds)
            results[design].append(result)
            print(f"round {round_number} {design:9} ticks/s {result['ticks']:7.1f}  wakes/s {result['wakes']:6.1f}  "
                  f"late mean {result['late']:4.1f} ms, at most {result['latest']:5.1f}  "
                  f"browser CPU {result['cpu']:5.1f} %  clock jumps {result['jumps']}  "
                  f"(load {os.getloadavg()[0]:.2f})", flush=True)
    server.shutdown()
    print(f"\nmedian of {rounds} rounds (browser CPU in % of one core, all of Chromium's processes):")
    median = lambda design, key: statistics.median(r[key] for r in results[design])  # noqa: E731
    idle_cpu = median("idle", "cpu")
    print(f"  {'idle':9} browser CPU {idle_cpu:5.1f} %")
    for design in DESIGNS[1:]:
        cpu = median(design, "cpu")
        print(f"  {design:9} browser CPU {cpu:5.1f} % ({cpu - idle_cpu:+5.1f} over the idle page)  "
              f"ticks/s {median(design, 'ticks'):7.1f}  wakes/s {median(design, 'wakes'):6.1f}  "
              f"late mean {median(design, 'late'):4.1f} ms, at most {median(design, 'latest'):5.1f}")

if __name__ == "__main__":
    main()
