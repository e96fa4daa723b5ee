"""The characters テク・ラン can put on screen, read from its sources.

Every text the program shows is a string literal in the layouts, the game or
the screens (captions, and what the handlers write at run time); the page
may add a few of its own. Reading them from the sources at build time means
a new text is covered by the fonts the moment it is written.
"""

import pathlib
import re
import unicodedata

# The folders whose string literals are the program's texts.
TEXT_FOLDERS = ("src/layouts", "src/game", "src/screens")

# Half-width runs (digits and Latin letters) are drawn in the fixed-pitch
# face, everything else in the proportional one, as the desktop shells do.
HALF_WIDTH = frozenset("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")

# Any text may be a number or a key name, and a shell draws what it is given:
# both faces carry every printable ASCII character.
PRINTABLE_ASCII = frozenset(chr(c) for c in range(0x20, 0x7F))

# Comments are skipped, so that a note in a comment never widens the fonts;
# character literals are matched only so that a quote inside one does not
# start a string.
_TOKEN = re.compile(
    r"""
      //[^\n]*
    | /\*.*?\*/
    | (?:u8|[uUL])?R"(?P<delim>[^()\\\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"
    | (?:u8|[uUL])?"(?P<text>(?:\\.|[^"\\\n])*)"
    | (?:u8|[uUL])?'(?:\\.|[^'\\\n])*'
    """,
    re.S | re.X,
)

_ESCAPE = re.compile(r"\\(?:u([0-9A-Fa-f]{4})|U([0-9A-Fa-f]{8})|x[0-9A-Fa-f]+|[0-7]{1,3}|(.))", re.S)
_CONTROL_ESCAPES = {"a": "\a", "b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t", "v": "\v"}


def _unescape(body):
    """The characters of a literal's body. Numeric byte escapes stand for
    parts of characters that cannot be told apart here; the sources write
    their texts as UTF-8 instead."""
    def one(match):
        code = match.group(1) or match.group(2)
        if code:
            return chr(int(code, 16))
        simple = match.group(3)
        if simple is None:
            return ""
        return _CONTROL_ESCAPES.get(simple, simple)
    return _ESCAPE.sub(one, body)


def literals(source):
    """The string literals of C++ source text, unescaped, in order."""
    found = []
    for match in _TOKEN.finditer(source):
        if match.group("raw") is not None:
            found.append(match.group("raw"))
        elif match.group("text") is not None:
            found.append(_unescape(match.group("text")))
    return found


def source_files(source_dir):
    root = pathlib.Path(source_dir)
    for folder in TEXT_FOLDERS:
        yield from sorted(p for p in (root / folder).rglob("*") if p.suffix in (".cpp", ".h"))


def program_texts(source_dir):
    """Every string literal of the layouts, the game and the screens."""
    texts = []
    for path in source_files(source_dir):
        texts.extend(literals(path.read_text(encoding="utf-8")))
    return texts


def page_texts(page_files):
    """What a page file may show: all of it, markup included, since its
    letters are few and a stray tag costs nothing."""
    return [pathlib.Path(p).read_text(encoding="utf-8") for p in page_files]


def shown(texts):
    """The characters of texts that take a glyph: all but the controls (a
    line break, say); the ideographic space needs one, for its width."""
    return {c for text in texts for c in text if not unicodedata.category(c).startswith("C")}


def characters(source_dir, page_files=()):
    """(fixed, proportional): the characters each face must carry."""
    every = shown(program_texts(source_dir)) | shown(page_texts(page_files)) | PRINTABLE_ASCII
    return PRINTABLE_ASCII | (every & HALF_WIDTH), every
