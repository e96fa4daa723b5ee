"""The page in headless Chromium, driven as a player drives it: a static
server of the test's own on localhost, Debian's chromium and chromedriver
through python3-selenium (run with /usr/bin/python3), a fresh profile.
"""

import functools
import http.server
import pathlib
import sys
import tempfile
import threading
import time
import unicodedata

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# The desktop end-to-end tests' way of reporting.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))
from desktop import Failure, check, log  # noqa: E402,F401

CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-size=1280,900"]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    # Python's table may lack the type a browser needs to compile streamed wasm.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


class Server:
    """The page's folder served on a free port of localhost."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_port}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    def __init__(self, url):
        self.profile = tempfile.TemporaryDirectory(prefix="tekuran-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS + [f"--user-data-dir={self.profile.name}"]:
            options.add_argument(flag)
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.url = url
        self.driver.get(url)

    def close(self):
        self.driver.quit()
        self.profile.cleanup()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, condition, what, timeout=10):
        """Polls until condition() holds (returns what it returned)."""
        try:
            return WebDriverWait(self.driver, timeout, poll_frequency=0.02).until(lambda _: condition())
        except Exception as error:
            raise Failure(f"{what}: not within {timeout} s") from error

    # --- What a player sees ---------------------------------------------------

    def shown_windows(self):
        return self.js("return [...document.querySelectorAll('.window:not([hidden])')].map(w => w.dataset.screen)")

    def active_window(self):
        return self.js("const w = document.querySelector('.window.active'); return w && w.dataset.screen")

    def wait_active(self, screen, timeout=10):
        self.wait(lambda: self.active_window() == screen, f"{screen} active", timeout)

    def label(self, screen, name):
        """A widget's text, background and visibility as the page shows them."""
        return self.js("""
            const e = document.querySelector(`.window[data-screen="${arguments[0]}"] [data-name="${arguments[1]}"]`);
            if (!e) return null;
            return {text: e.textContent, background: getComputedStyle(e).backgroundColor,
                    shown: !e.hidden && e.offsetParent !== null};""", screen, name)

    def lines(self, screen, name):
        """How many lines a label's caption takes as the page lays it out."""
        return self.js("""
            const e = document.querySelector(`.window[data-screen="${arguments[0]}"] [data-name="${arguments[1]}"]`);
            const range = document.createRange(); range.selectNodeContents(e);
            return new Set([...range.getClientRects()].map(r => Math.round(r.top))).size;""", screen, name)

    def red_keys(self):
        """The keyboard window's caps lit red, read at one moment."""
        return self.js("""
            return [...document.querySelectorAll('.window[data-screen="Form2"] .label')]
                .filter(e => getComputedStyle(e).backgroundColor === 'rgb(255, 0, 0)').map(e => e.textContent);""")

    def question_key(self):
        """The key a question asks for, once the game screen shows it and
        the keyboard window lights it (and nothing else) for a tenth of a
        second: until then the page may still show a target drawn before
        the question opened. Its cap's text on the game screen."""
        def shown():
            # The keyboard window's 1 cap is a full-width "１".
            target = self.label("Form3", "lbl1")
            lit = [unicodedata.normalize("NFKC", cap) for cap in self.red_keys()]
            return target["text"] if target and lit == [target["text"]] else None

        def steady():
            before = shown()
            self.driver.execute_async_script("setTimeout(arguments[arguments.length - 1], 100)")
            return before if before and shown() == before else None
        return self.wait(steady, "the question's key, shown and lit")

    # --- What a player does ---------------------------------------------------

    def keys(self, *keys, held=()):
        """Presses keys one after another, with the modifiers in held down."""
        actions = ActionChains(self.driver)
        for modifier in held:
            actions.key_down(modifier)
        for key in keys:
            actions.key_down(key).key_up(key)
        for modifier in reversed(held):
            actions.key_up(modifier)
        actions.perform()

    def element(self, screen, name=None):
        """A window, or one of its widgets by name."""
        css = f'.window[data-screen="{screen}"]' + (f' [data-name="{name}"]' if name else "")
        return self.driver.find_element("css selector", css)

    def click(self, screen, name):
        self.element(screen, name).click()

    def drag_title(self, screen, dx, dy):
        title = self.element(screen).find_element("css selector", ".title .caption")
        ActionChains(self.driver).drag_and_drop_by_offset(title, dx, dy).perform()

    def dispatch_key(self, key, code, key_code, shift=False):
        """One key press as a keyboard of another layout sends it: key (what
        it types), code (where it sits) and keyCode given as they come."""
        event = {"key": key, "code": code, "windowsVirtualKeyCode": key_code, "modifiers": 8 if shift else 0}
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {**event, "type": "rawKeyDown"})
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {**event, "type": "keyUp"})

    def hold(self, letter, repeats):
        """A letter key held down until the keyboard has repeated it
        `repeats` times, then let go."""
        event = {"key": letter, "code": f"Key{letter.upper()}", "windowsVirtualKeyCode": ord(letter.upper()),
                 "text": letter}
        for n in range(1 + repeats):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {**event, "type": "keyDown", "autoRepeat": n > 0})
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {**event, "type": "keyUp"})

    def alt(self, key):
        self.keys(key, held=(Keys.ALT,))

    def ctrl(self):
        self.keys(Keys.CONTROL)

    def screenshot(self, path):
        self.driver.save_screenshot(str(path))


def run_test(folder, scenario, query=""):
    server = Server(folder)
    browser = None
    started = time.monotonic()
    try:
        browser = Browser(server.url + query)
        scenario(browser)
    except Failure as failure:
        log(f"FAIL: {failure}")
        return 1
    finally:
        if browser:
            browser.close()
        server.close()
    log(f"PASS in {time.monotonic() - started:.1f} s")
    return 0
