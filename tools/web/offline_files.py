"""Writes what makes the web page an installable, offline app: the web app
manifest and the service worker that keeps the page's files.

    offline_files.py OUTPUT_DIR SOURCE_DIR FILE...

FILE... are the page's files relative to OUTPUT_DIR, the manifest and the
service worker excepted: both are written into OUTPUT_DIR. The service
worker's cache is named after the contents of every file it keeps, the
manifest's included, so any change to a served file makes browsers fetch
the page anew.
"""

import hashlib
import json
import pathlib
import re
import sys

NAME = "テク・ラン"
MANIFEST = "manifest.webmanifest"
SERVICE_WORKER = "sw.js"
CACHE_PREFIX = "tekuran-"
ICON = re.compile(r"icons/icon-(\d+)\.png")
TITLE_SCREEN = "src/layouts/Form1.cpp"


def title_background(source_dir):
    """The title screen's back colour as CSS: the first thing a player sees,
    so also what the browser shows while the page starts."""
    source = (pathlib.Path(source_dir) / TITLE_SCREEN).read_text(encoding="utf-8")
    match = re.search(r"ScreenDesc layouts::Form1 = \{.*?\.backColor = 0x([0-9A-Fa-f]{6}),", source, re.S)
    if not match:
        sys.exit(f"offline_files.py: no back colour for the title screen in {TITLE_SCREEN}")
    # The layouts write colours as 0xBBGGRR.
    bgr = int(match.group(1), 16)
    return "#{:02x}{:02x}{:02x}".format(bgr & 0xFF, (bgr >> 8) & 0xFF, bgr >> 16)


def manifest(files, background):
    icons = []
    for name in files:
        match = ICON.fullmatch(name)
        if match:
            size = int(match.group(1))
            icons.append((size, {"src": name, "sizes": f"{size}x{size}", "type": "image/png"}))
    return {
        "name": NAME,
        "short_name": NAME,
        "lang": "ja",
        "start_url": ".",
        "scope": ".",
        "display": "standalone",
        "background_color": background,
        "theme_color": background,
        "icons": [icon for _, icon in sorted(icons, key=lambda pair: pair[0])],
    }


def cache_name(output_dir, files):
    digest = hashlib.sha256()
    for name in sorted(files):
        content = (output_dir / name).read_bytes()
        for part in (name.encode(), len(content).to_bytes(8, "little"), content):
            digest.update(part)
    return CACHE_PREFIX + digest.hexdigest()[:16]


def service_worker(template, cache, files):
    # The start address "." is the folder, which a server answers with its
    # index page: keep that address too, or an installed app opened offline
    # finds nothing.
    urls = (["./"] if "index.html" in files else []) + sorted(files)
    return (template.replace("@CACHE_PREFIX@", CACHE_PREFIX)
            .replace("@CACHE_NAME@", cache)
            .replace("@FILES@", json.dumps(urls, ensure_ascii=False, indent=4)))


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    output_dir, source_dir = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    files = sorted(set(argv[3:]))
    for name in files:
        if not (output_dir / name).is_file():
            sys.exit(f"offline_files.py: {output_dir / name} does not exist")
    (output_dir / MANIFEST).write_text(
        json.dumps(manifest(files, title_background(source_dir)), ensure_ascii=False, indent=2) + "\n",
        encoding="utf-8")
    served = files + [MANIFEST]
    template = (source_dir / "packaging/web/sw.js.in").read_text(encoding="utf-8")
    (output_dir / SERVICE_WORKER).write_text(
        service_worker(template, cache_name(output_dir, served), served), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
