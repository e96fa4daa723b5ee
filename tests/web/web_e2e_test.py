#!/usr/bin/python3
"""テク・ラン played in the browser, from the keyboard, as a player plays it.

The page (the web build's folder) is served on localhost and opened in
headless Chromium (browser.py); the test presses keys and reads the page:
which windows are shown and which looks active, label texts and colours.

  web_e2e_test.py WEB_FOLDER [game]

With "game", it plays a whole level-1 game to the results screen instead
(about 80 seconds, most of them the game's own 60).

What a player would notice, in one run:
  - the title window at its designed place and size, its buttons read as
    buttons and its labels as text by assistive technology;
  - the program gets the Windows program's key codes: Shift+digit is the
    digit, a keypad digit is not, a letter is its capital whatever Shift,
    either Ctrl is 17, and a Japanese keyboard or an input method does not
    change that;
  - Tab moves the focus ring, Space and Enter press the focused button;
  - F5 and Ctrl+R do not reach the browser while the game runs;
  - the whole desktop scaled down to fit a small window;
  - Alt+1, Alt+Q, Alt+A open the ready screen (and, the second time, clicks
    on the same buttons); Alt+Q there the keyboard window, with exactly one
    key lit red; dragged by its title bar it moves and becomes the active
    window, and a click into the ready screen makes that active again;
  - Ctrl opens a question; a keypad digit is no key of the game (not the
    main-row digit), a wrong key held down makes ミスタッチ show and counts a
    miss at every repeat, a burst of 50 wrong keys sent at once is 50
    misses and changes nothing else, the focus lost to another tab and
    regained leaves the question going on and the keys reaching it, Shift
    with the lit key is the key (OK shows), the ready screen comes back
    counting one hit and the misses;
  - a question left alone ends on the time-over window, on time though the
    player looks at another tab meanwhile; RE START returns to the title;
    a level-3 question left alone ends on it after its 1.7 s;
  - END leaves an empty page but for a way to start again, which starts a
    fresh program.
"""

import pathlib
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
from browser import Failure, Keys, check, log, run_test  # noqa: E402

DPI = 96
TITLE_AREA = (1215, 1530, 7095, 3435)  # twips
RED = "rgb(255, 0, 0)"
BURST = 50  # wrong keys sent at once during a question

KEYPAD = [Keys.NUMPAD0, Keys.NUMPAD1, Keys.NUMPAD2, Keys.NUMPAD3, Keys.NUMPAD4, Keys.NUMPAD5, Keys.NUMPAD6,
          Keys.NUMPAD7, Keys.NUMPAD8, Keys.NUMPAD9]

# Records, after the page has handled them, the key-downs and whether their
# default was prevented, and when the time-over window appears.
WATCH = """
window.watched = {keys: [], overAt: null, ctrlAt: null};
addEventListener('keydown', (e) => {
  watched.keys.push([e.code, e.defaultPrevented]);
  if (e.key === 'Control') watched.ctrlAt = e.timeStamp;
});
new MutationObserver(() => {
  const w = document.querySelector('.window[data-screen="Form7"]');
  if (w && !w.hidden && watched.overAt === null) watched.overAt = performance.now();
}).observe(document.getElementById('desktop'), {subtree: true, childList: true, attributes: true});
"""


def px(twips):
    return round(twips * DPI / 1440)


def key_of(caption):
    """The key that answers a lit cap: the "00" cap is the 0 key."""
    return "0" if caption == "00" else caption[0].lower()


def title_window(page):
    page.wait_active("Form1")
    place = page.js("""const w = document.querySelector('.window[data-screen="Form1"]'), c = w.querySelector('.client');
                       return [w.offsetLeft, w.offsetTop, c.offsetWidth, c.offsetHeight];""")
    designed = [px(TITLE_AREA[0]), px(TITLE_AREA[1]), px(TITLE_AREA[2]), px(TITLE_AREA[3])]
    check(place == designed, f"the title window is at {place}, designed at {designed}")
    roles = page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    named = {(n.get("role", {}).get("value"), n.get("name", {}).get("value", "").strip()) for n in roles}
    check(("button", "START (A)") in named, "the START button is not read as a button named by its caption")
    check(("StaticText", "テク・ラン  Ver 1.0") in named, "the title label is not read as text")
    log(f"title window at {place[:2]}, {place[2]}x{place[3]} as designed; buttons and labels read as such")
    page.driver.set_window_size(480, 360)
    page.wait(lambda: "scale(" in page.js("return document.getElementById('desktop').style.transform"),
              "the desktop scaled to a small window")
    box = page.js("const r = document.getElementById('desktop').getBoundingClientRect(); return [r.width, r.height]")
    inner = page.js("return [innerWidth, innerHeight]")
    check(box[0] <= inner[0] + 0.5 and box[1] <= inner[1] + 0.5, f"the scaled desktop {box} overflows {inner}")
    page.driver.set_window_size(1280, 900)
    page.wait(lambda: not page.js("return document.getElementById('desktop').style.transform"), "the desktop unscaled")
    log(f"in a {inner[0]}x{inner[1]} viewport the whole desktop scales to {box[0]:.0f}x{box[1]:.0f}")


# Keys pressed on the title screen, where none of them does anything, and
# the code the program must get for each: the Windows virtual-key code.
KEY_CODES = [
    # Shift is a key of its own (16), as on Windows.
    ("Shift+1", lambda page: page.keys("1", held=(Keys.SHIFT,)), [16, 49]),
    ("keypad 1", lambda page: page.keys(Keys.NUMPAD1), [97]),
    ("a", lambda page: page.keys("a"), [65]),
    ("Shift+a", lambda page: page.keys("a", held=(Keys.SHIFT,)), [16, 65]),
    ("Ctrl", lambda page: page.keys(Keys.CONTROL), [17]),
    # A Japanese keyboard's Shift+2 types '"'; its key is still the 2 key.
    ("JIS Shift+2", lambda page: page.dispatch_key('"', "Digit2", 50, shift=True), [50]),
    # A key an input method holds back reports keyCode 229: the key's place
    # tells which it is.
    ("a during composition", lambda page: page.dispatch_key("Process", "KeyA", 229), [65]),
    ("Ctrl, right", lambda page: page.dispatch_key("Control", "ControlRight", 17), [17]),
]


def key_codes(page):
    # The program's entry point, watched; emscripten's loader puts its own
    # function back in its place at the first call, so the watch does too.
    page.js("""window.passed = []; const key = Module._tekuran_key;
               const watch = (code, shift, at) => {
                 passed.push(code); key(code, shift, at); Module._tekuran_key = watch; };
               Module._tekuran_key = watch;""")
    for name, press, expected in KEY_CODES:
        before = len(page.js("return passed"))
        press(page)
        page.wait(lambda: len(page.js("return passed")) >= before + len(expected), f"the codes of {name}")
        passed = page.js("return passed")[before:]
        check(passed == expected, f"{name}: the program got {passed}, not {expected}")
    page.wait_active("Form1")
    log(f"key codes: {'; '.join(f'{name} {codes}' for name, _, codes in KEY_CODES)}")


def tab_space_enter(page):
    """The frame's focus keys: Tab moves the focus ring along the tab order,
    Space and Enter press the focused button; the browser's own focus stays
    off the buttons."""
    def focused():
        return page.js("const b = document.querySelector('.window[data-screen=\"Form1\"] .button.focused');"
                       "return b && b.dataset.name")

    def mode():
        return page.label("Form1", "lbl2")["text"]
    check(focused() == "cmd1", f"the title screen starts with the focus on {focused()}, not level 1")
    page.keys(Keys.TAB)
    page.wait(lambda: focused() == "cmd2", "Tab to level 2")
    check(page.js("return document.activeElement === document.body"), "a button took the browser's focus")
    before = mode()
    page.keys(Keys.SPACE)
    level_2 = page.wait(lambda: mode() != before and mode(), "Space pressing level 2")
    page.keys(Keys.TAB)
    page.wait(lambda: focused() == "cmd3", "Tab to level 3")
    page.keys(Keys.ENTER)
    level_3 = page.wait(lambda: mode() != level_2 and mode(), "Enter pressing level 3")
    log(f"Tab, Space, Enter: level 2 ({level_2}), then level 3 ({level_3}) chosen from the keyboard")


def browser_keys_kept_from_browser(page):
    page.keys(Keys.F5)
    page.keys("r", held=(Keys.CONTROL,))
    seen = page.js("return watched.keys")
    check(["F5", True] in seen and ["KeyR", True] in seen, f"F5 or Ctrl+R reached the browser: {seen}")
    check(page.js("return window.watched !== undefined"), "the page was reloaded")
    page.wait_active("Form1")
    log("F5 and Ctrl+R: default prevented, the title screen still up")


def start_level(page, level, by_clicks=False):
    page.wait_active("Form1")
    if by_clicks:
        for button in (f"cmd{level}", "cmdok", "cmd4"):
            page.click("Form1", button)
    else:
        for key in (str(level), "q", "a"):
            page.alt(key)
    page.wait_active("Form4")
    check("Form1" not in page.shown_windows(), "the title window is still shown beside the ready screen")
    how = "clicks on its level, OK and START" if by_clicks else f"Alt+{level}, Alt+Q, Alt+A"
    log(f"level {level}: {how} opened the ready screen")


def keyboard_window(page):
    page.alt("q")
    page.wait(lambda: "Form2" in page.shown_windows(), "the keyboard window")
    page.wait_active("Form4")
    lit = page.wait(lambda: page.red_keys() or None, "a red key on the keyboard window")
    check(len(lit) == 1, f"keys lit red: {lit}")
    log(f"keyboard window shown beside the ready screen, one key lit red ({lit[0]})")
    # Dragged by its title bar, the keyboard window moves, and the press
    # makes it the active window: the player chose it. A click into the
    # ready screen chooses that again, and Ctrl works there.
    before = page.js("const w = arguments[0]; return [w.offsetLeft, w.offsetTop]", page.element("Form2"))
    page.drag_title("Form2", -60, -40)
    page.wait_active("Form2")
    after = page.js("const w = arguments[0]; return [w.offsetLeft, w.offsetTop]", page.element("Form2"))
    check([after[0] - before[0], after[1] - before[1]] == [-60, -40], f"the keyboard window moved {before} -> {after}")
    page.click("Form4", "lbl1")
    page.wait_active("Form4")
    log(f"the keyboard window dragged by its title bar to {after}; a click gave the ready screen the keys again")


def question_miss_then_hit(page):
    page.ctrl()
    page.wait_active("Form3", timeout=5)
    target = key_of(page.question_key())
    # A keypad digit is no key of the game, not even when the question is
    # its main-row digit: judged as one, it would count a hit or a miss.
    digit = int(target) if target.isdigit() else 5
    page.keys(KEYPAD[digit])
    # A wrong key held down: every repeat is a key-down, and a miss.
    wrong = "x" if target != "x" else "z"
    page.hold(wrong, repeats=3)
    seen = page.js("return watched.keys.length")
    page.wait(lambda: page.label("Form3", "lbl4")["shown"], f"ミスタッチ after {wrong!r}")
    check(page.label("Form3", "lbl4")["background"] == RED, "ミスタッチ is not on red")
    # Its box is as wide as the word drawn with whole-pixel advances.
    check(page.lines("Form3", "lbl4") == 1, "ミスタッチ is broken into two lines, its last character out of sight")
    # A burst of wrong keys in one go: each a miss, nothing else changes.
    page.keys(*[wrong] * BURST)
    page.wait(lambda: page.js("return watched.keys.length") >= seen + BURST, "the burst's key-downs")
    check(page.active_window() == "Form3" and key_of(page.label("Form3", "lbl1")["text"]) == target
          and not page.label("Form3", "lbl3")["shown"], f"the burst of {BURST} {wrong!r} changed the question")
    # The focus lost to another tab and regained: the question goes on, and
    # the keys reach the game screen again.
    page.js("watched.blurred = false; addEventListener('blur', () => { watched.blurred = true; }, {once: true})")
    game = page.driver.current_window_handle
    page.driver.switch_to.new_window("tab")
    page.driver.close()
    page.driver.switch_to.window(game)
    page.wait(lambda: page.js("return document.hasFocus()"), "the page's focus again")
    check(page.js("return watched.blurred"), "the page never lost the focus to the other tab")
    check(page.active_window() == "Form3", f"after the focus came back: {page.active_window()} active")
    # With Shift the key is still the key: a letter's code, a main-row digit's.
    page.keys(target, held=(Keys.SHIFT,))
    page.wait(lambda: page.label("Form3", "lbl3")["shown"], f"OK after Shift+{target}")
    page.wait_active("Form4")
    def counts():
        return page.label("Form4", "Slbl")["text"], page.label("Form4", "Mlbl")["text"]
    try:
        page.wait(lambda: counts() == ("1", str(4 + BURST)), "the ready screen's counts", timeout=2)
    except Failure:
        raise Failure(f"the ready screen counts {counts()}, not one hit and {4 + BURST} misses")
    log(f"question for {target!r}: keypad {digit} not judged, {wrong!r} held for three repeats four misses, "
        f"a burst of {BURST} more each a miss, the focus lost to another tab and back, "
        f"Shift+{target} a hit; the ready screen counts 1 and {4 + BURST}")


def time_over(page, limit, away=False):
    """Ctrl, then nothing: the time-over window after the level's limit.
    Away, the player looks at another tab meanwhile, and the page gets no
    animation frames until the player is back."""
    page.js("watched.overAt = null; watched.ctrlAt = null; watched.hiddenAt = null;"
            "document.onvisibilitychange = () => { if (document.hidden) watched.hiddenAt = performance.now(); };")
    page.ctrl()
    if away:
        game = page.driver.current_window_handle
        page.driver.switch_to.new_window("tab")
        page.driver.get("data:text/html,<title>elsewhere</title>")
        time.sleep(limit + 1)  # the player's time away, not a wait for the page
        page.driver.close()
        page.driver.switch_to.window(game)
    page.wait_active("Form7", timeout=limit + 6)
    ctrl_at, over_at, hidden_at = page.js("return [watched.ctrlAt, watched.overAt, watched.hiddenAt]")
    if away:
        check(hidden_at is not None and hidden_at < over_at, "the page was not hidden when the limit ended")
    delay = (over_at - ctrl_at) / 1000
    where = ", the page hidden" if away else ""
    log(f"a question left alone{where}: the time-over window {delay * 1000:.0f} ms after Ctrl (limit {limit} s)")
    # Never before its limit; the upper bound leaves room for a busy machine.
    check(limit <= delay + 0.02 and delay <= limit + 4.3, f"the time-over came {delay:.3f} s after Ctrl")
    check(page.js("return !document.querySelector('.window[data-screen=\"Form7\"] .close')"),
          "the time-over window has a close box")


def restart(page):
    page.alt("r")
    page.wait_active("Form1")
    check(page.shown_windows() == ["Form1"], f"after RE START: {page.shown_windows()}")
    log("RE START: the title screen alone")


def end(page, shots):
    page.alt("e")
    page.wait(lambda: page.js("return !document.getElementById('ended').hidden"), "the page after END")
    windows = page.js("return document.querySelectorAll('.window').length")
    check(windows == 0, f"{windows} windows left after END")
    page.screenshot(shots / "web-ended.png")
    page.driver.find_element("id", "restart").click()
    page.wait_active("Form1")
    fresh = page.js("return document.querySelector('.window[data-screen=\"Form1\"] [data-name=cmd4]').disabled")
    check(fresh, "the restarted program's START is enabled: not a fresh title screen")
    log("END: an empty page with a way to start again, which starts a fresh program")


# Level 1 allows 5 s a question and counts the game's 60 seconds only while
# a question is open: answering 3.4 s after Ctrl keeps clear of the limit
# and of the seconds' ticks, so the game takes about 20 questions.
ANSWER_AFTER = 3.4
WRONG_KEYS = {2: 1, 4: 2}  # wrong keys before the right one, by question


def whole_game(page, shots):
    """A level-1 game played to the results screen, whose counts are the
    keys pressed and whose accuracy stays on one line, cut at the label's
    edge rather than broken inside the number."""
    start_level(page, 1)
    keyboard_window(page)
    hits = misses = 0
    for question in range(1, 41):
        page.wait_active("Form4")
        opened = time.monotonic()
        page.ctrl()
        page.wait_active("Form3")
        target = key_of(page.question_key())
        for _ in range(WRONG_KEYS.get(question, 0)):
            page.keys("x" if target != "x" else "z")
            misses += 1
        time.sleep(max(0.0, opened + ANSWER_AFTER - time.monotonic()))  # the player's pace
        if "Form6" in page.shown_windows():
            break  # the game's 60th second fell on this question
        page.keys(target)
        hits += 1
        page.wait(lambda: page.label("Form3", "lbl3")["shown"] or "Form6" in page.shown_windows(), "OK")
        if "Form6" in page.shown_windows():
            break
    page.wait_active("Form6")
    accuracy = f"{100 * hits / (hits + misses):.15g}"
    expected = {"Lbl6": str(hits), "Lbl7": str(misses), "Lbl8": accuracy}
    page.wait(lambda: all(page.label("Form6", n)["text"] == t for n, t in expected.items()), "the results' counts")
    lines = page.lines("Form6", "Lbl8")
    check(lines == 1, f"the accuracy {accuracy} is broken into {lines} lines")
    page.screenshot(shots / "web-results.png")
    log(f"a level-1 game of {question} questions: the results screen shows {hits} right, {misses} wrong, "
        f"{accuracy} %, on one line")


def scenario(page):
    shots = pathlib.Path.cwd()
    page.wait(lambda: page.js("return document.readyState === 'complete'"), "the page")
    page.js(WATCH)
    title_window(page)
    key_codes(page)
    tab_space_enter(page)
    browser_keys_kept_from_browser(page)
    start_level(page, 1)
    keyboard_window(page)
    page.screenshot(shots / "web-ready.png")
    question_miss_then_hit(page)
    time_over(page, 5.0, away=True)
    restart(page)
    start_level(page, 3, by_clicks=True)
    time_over(page, 1.7)
    page.screenshot(shots / "web-time-over.png")
    end(page, shots)


def game_scenario(page):
    page.wait(lambda: page.js("return document.readyState === 'complete'"), "the page")
    whole_game(page, pathlib.Path.cwd())


if __name__ == "__main__":
    sys.exit(run_test(sys.argv[1], game_scenario if sys.argv[2:] == ["game"] else scenario))
