#!/usr/bin/python3
"""The page's six screens as designed (?layouts: each as its description
builds it, without any handler) against the Qt shell's offscreen render of
the same screens (render-screens, a build of the build machine's).

  web_layouts_test.py WEB_FOLDER RENDER_SCREENS

Each window's client area, screenshot in headless Chromium at one device
pixel per CSS pixel, must be the render's size, and each of its widgets
must look as the render's: Qt's FreeType and Chromium's Skia antialias text
differently, so both pictures are blurred a little and each widget's box
(a few pixels around it) scored by the share of its pixels that still
differ clearly. A wrong colour differs everywhere in the box; a widget
moved by a few pixels along its edges and through its text; a character
cut from a caption in its place.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True  # keep the source tree clean
from browser import check, log, run_test  # noqa: E402

SCREENS = ["Form1", "Form2", "Form3", "Form4", "Form6", "Form7"]
BLUR = 2          # px each side: the two text renderers' antialiasing averaged out
SHIFT = 3         # px a widget may have moved by, tried each way
MOST_GAIN = 2     # what a move may take away of a box's mean difference (grey levels, three channels summed)
MARGIN = 4        # px around a widget's box, where a moved edge shows
DIFFERENT = 40    # a channel apart by more than this, after the blur, differs clearly
MOST_DIFFERING = 0.10  # the share of a box's pixels that may differ so
MOST_MEAN = 10    # how far a box's mean colour may be off in a channel

# The other windows out of sight, so that none covers the one screenshot;
# no focus ring, as none is drawn in the render, where no window is active.
ONLY = """
for (const b of document.querySelectorAll('.button.focused'))
  b.classList.remove('focused');
for (const w of document.querySelectorAll('.window'))
  w.style.visibility = w.dataset.screen === arguments[0] ? '' : 'hidden';
const client = document.querySelector(`.window[data-screen="${arguments[0]}"] .client`).getBoundingClientRect();
return [...document.querySelectorAll(`.window[data-screen="${arguments[0]}"] .client [data-name]`)]
  .filter(e => e.offsetParent !== null)
  .map(e => { const r = e.getBoundingClientRect();
              return [e.dataset.name, Math.round(r.left - client.left), Math.round(r.top - client.top),
                      Math.round(r.width), Math.round(r.height)]; });
"""


def read_png(data):
    """(width, height, rows of RGB triples) of an 8-bit RGB or RGBA PNG, as
    Qt and Chromium write them."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and colour in (2, 6) and interlace == 0, f"PNG of depth {depth}, colour {colour}")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    step = 3 if colour == 2 else 4
    stride = width * step
    raw, rows, prior = zlib.decompress(idat), [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = prior[i], prior[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        prior = line
    return width, height, rows


def blurred(width, height, rows):
    """Each pixel the mean of the square of pixels BLUR around it, per
    channel (rows then columns, clipped at the edges)."""
    def along(line):
        out = []
        for i in range(len(line)):
            near = line[max(0, i - BLUR):i + BLUR + 1]
            out.append(tuple(sum(p[c] for p in near) / len(near) for c in range(3)))
        return out
    across = [along(row) for row in rows]
    columns = [along([across[y][x] for y in range(height)]) for x in range(width)]
    return [[columns[x][y] for x in range(width)] for y in range(height)]


def box_scores(page, render, box, width, height):
    """The share of the box's pixels that differ clearly, the largest
    difference of the box's mean colour in one channel, and the shift of
    the render (dx, dy) that matches the page's box best, with how much of
    the difference that shift takes away beyond a shift of a pixel."""
    x0, y0 = max(SHIFT, box[0] - MARGIN), max(SHIFT, box[1] - MARGIN)
    x1, y1 = min(width - SHIFT, box[0] + box[2] + MARGIN), min(height - SHIFT, box[1] + box[3] + MARGIN)
    if x1 <= x0 or y1 <= y0:
        return 0.0, 0.0, (0, 0), 0.0
    pairs = [(page[y][x], render[y][x]) for y in range(y0, y1) for x in range(x0, x1)]
    differing = sum(1 for p, r in pairs if max(abs(a - b) for a, b in zip(p, r)) > DIFFERENT)
    mean = max(abs(sum(p[c] - r[c] for p, r in pairs)) / len(pairs) for c in range(3))

    def distance(dx, dy):
        return sum(abs(sum(page[y][x]) - sum(render[y - dy][x - dx])) for y in range(y0, y1) for x in range(x0, x1))
    # The two renderers may place a caption a pixel apart; more is a move.
    near = min(distance(d * sx, d * sy) for d in (0, 1) for sx, sy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    far = {(d * sx, d * sy): distance(d * sx, d * sy)
           for d in range(2, SHIFT + 1) for sx, sy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
    best = min(far, key=far.get)
    return differing / len(pairs), mean, best, (near - far[best]) / len(pairs)


def compare(page, screen, render_path):
    with open(render_path, "rb") as f:
        rw, rh, render_rows = read_png(f.read())
    boxes = page.js(ONLY, screen)
    client = page.element(screen).find_element("css selector", ".client")
    shot = client.screenshot_as_png
    with open(f"web-layout-{screen.lower()}.png", "wb") as f:  # beside the render, for a failure's reader
        f.write(shot)
    pw, ph, page_rows = read_png(shot)
    check((pw, ph) == (rw, rh), f"{screen}: the page's client area is {pw}x{ph}, the render {rw}x{rh}")
    page_blur, render_blur = blurred(pw, ph, page_rows), blurred(rw, rh, render_rows)
    scores = {name: box_scores(page_blur, render_blur, box, pw, ph) for name, *box in boxes}
    log(f"{screen} {pw}x{ph}, per widget the share of pixels differing, the mean colour's difference, "
        f"the render's best shift and its gain: "
        + ", ".join(f"{name} {share:.3f} {mean:.1f} {dx},{dy} {gain:.1f}"
                    for name, (share, mean, (dx, dy), gain) in scores.items()))
    worst = max(scores, key=lambda name: scores[name][0])
    if scores[worst][0] > MOST_DIFFERING:
        return f"{screen}: {worst} differs from the render in {scores[worst][0]:.1%} of its box"
    worst = max(scores, key=lambda name: scores[name][1])
    if scores[worst][1] > MOST_MEAN:
        return f"{screen}: {worst}'s mean colour is {scores[worst][1]:.1f} off the render's"
    worst = max(scores, key=lambda name: scores[name][3])
    if scores[worst][3] > MOST_GAIN:
        return f"{screen}: {worst} is where the render has it moved by {scores[worst][2]}"
    return None


def scenario(render_screens):
    def play(page):
        page.wait(lambda: sorted(page.shown_windows()) == SCREENS, "the six screens as designed")
        check(page.js("return devicePixelRatio") == 1, "a device pixel ratio other than 1")
        with tempfile.TemporaryDirectory(prefix="tekuran-renders-") as renders:
            done = subprocess.run([render_screens, renders], capture_output=True, timeout=120,
                                  env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
            check(done.returncode == 0, f"render-screens failed: {done.stderr.decode(errors='replace')}")
            for screen in SCREENS:
                shutil.copy(os.path.join(renders, f"{screen.lower()}.png"), f"qt-layout-{screen.lower()}.png")
            faults = [compare(page, screen, os.path.join(renders, f"{screen.lower()}.png")) for screen in SCREENS]
        faults = [fault for fault in faults if fault]
        check(not faults, "; ".join(faults))
    return play


if __name__ == "__main__":
    sys.exit(run_test(sys.argv[1], scenario(sys.argv[2]), query="?layouts"))
