"""Makes the web page's fonts: subsets of Debian's IPA Gothic faces holding
every character テク・ラン can show, and beside them the licence and how to put
the original faces back.

    web_fonts.py OUTPUT_DIR SOURCE_DIR FONT_DIR COPYRIGHT_FILE [PAGE_FILE...]

The IPA Font License lets anyone redistribute a changed face (a subset is
one) under that licence, with the licence and a way back to the original,
but never under the original's name, as a font or as a file: so the subsets
carry names of their own.
"""

import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

import shown_texts

# original file, subset file, family name, PostScript name, which characters
FACES = (
    ("ipag.ttf", "tekuran-gothic.woff2", "TekuRan Gothic", "TekuRanGothic", "fixed"),
    ("ipagp.ttf", "tekuran-pgothic.woff2", "TekuRan PGothic", "TekuRanPGothic", "proportional"),
)
LICENSE_FILE = "IPA_Font_License_Agreement_v1.0.txt"

# Name records that name the face; the others (copyright, version, licence
# address) stay as the original has them.
FAMILY, UNIQUE_ID, FULL_NAME, POSTSCRIPT_NAME, DESCRIPTION = 1, 3, 4, 6, 10


def subset_options():
    options = subset.Options()
    # Keep the hinting and every name record: the subset should draw as the
    # original does, and the copyright and licence records go with it.
    options.hinting = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    return options


def rename(font, original, family, postscript):
    version = font["name"].getDebugName(5) or ""
    names = {
        FAMILY: family,
        FULL_NAME: family,
        UNIQUE_ID: f"{postscript} {version} subset",
        POSTSCRIPT_NAME: postscript,
    }
    table = font["name"]
    for record in table.names:
        if record.nameID in names:
            record.string = names[record.nameID]
    description = (f"A subset of {original} ({version}) holding the characters テク・ラン shows, "
                   "under the IPA Font License Agreement v1.0.")
    table.setName(description, DESCRIPTION, 3, 1, 0x409)


def make_subset(original_path, output_path, characters, family, postscript):
    # The original's time stamp, so that the same sources make the same bytes
    # and the service worker's cache name changes only with them.
    font = TTFont(original_path, recalcTimestamp=False)
    original = font["name"].getDebugName(FAMILY)
    subsetter = subset.Subsetter(subset_options())
    subsetter.populate(unicodes=sorted(ord(c) for c in characters))
    subsetter.subset(font)
    rename(font, original, family, postscript)
    font.flavor = "woff2"
    font.save(output_path, reorderTables=False)
    return original


def license_text(copyright_file):
    """The IPA licence's paragraph of a machine-readable Debian copyright file,
    as plain text: continuation lines lose their leading space, "." lines
    become blank."""
    lines = pathlib.Path(copyright_file).read_text(encoding="utf-8").splitlines()
    # The stand-alone paragraph, not a Files paragraph's "License:" line.
    starts = [i for i, line in enumerate(lines)
              if line == "License: IPA-1" and (i == 0 or not lines[i - 1].strip())]
    if not starts:
        sys.exit(f"web_fonts.py: {copyright_file} has no stand-alone IPA-1 licence paragraph")
    start = starts[0]
    text = []
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        body = line[1:]
        text.append("" if body.strip() == "." else body.rstrip())
    return "\n".join(text) + "\n"


def readme(faces):
    lines = [
        "These fonts are subsets of the IPA Fonts, made when this page was built",
        "(they hold only the characters the game shows), under the IPA Font License",
        f"Agreement v1.0 ({LICENSE_FILE}).",
        "",
        "To use the original fonts instead, point the page's @font-face rules at",
        "the original files:",
        "",
    ]
    lines += [f"  {file_name} ({family}): {original}" for file_name, family, original in faces]
    lines += [
        "",
        "The original IPA Fonts: https://moji.or.jp/ipafont/ (on Debian, the",
        "fonts-ipafont-gothic package).",
    ]
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    output_dir, source_dir, font_dir, copyright_file = map(pathlib.Path, argv[1:5])
    fixed, proportional = shown_texts.characters(source_dir, argv[5:])
    wanted = {"fixed": fixed, "proportional": proportional}
    output_dir.mkdir(parents=True, exist_ok=True)
    described = []
    for original_file, file_name, family, postscript, kind in FACES:
        original = make_subset(font_dir / original_file, output_dir / file_name, wanted[kind], family, postscript)
        described.append((file_name, family, f"{original} ({original_file})"))
    (output_dir / LICENSE_FILE).write_text(license_text(copyright_file), encoding="utf-8")
    (output_dir / "README.txt").write_text(readme(described), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
