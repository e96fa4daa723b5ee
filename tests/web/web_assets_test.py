"""Checks the web page's folder as the build left it: every character of
every text the program can show has a drawn glyph in the face it is drawn
with, at the original face's width; the faces do not carry the original's
name; the icons and the manifest agree; and the service worker keeps exactly
the folder's files under the name their contents give.

    web_assets_test.py OUTPUT_DIR SOURCE_DIR FONT_DIR [PAGE_HTML...]

FONT_DIR holds the original faces, ipag.ttf and ipagp.ttf.
"""

import json
import pathlib
import re
import struct
import sys
import unittest

OUTPUT_DIR, SOURCE_DIR, IPA_FONT_DIR = (pathlib.Path(p) for p in sys.argv[1:4])
PAGE_HTML = sys.argv[4:]
sys.path.insert(0, str(SOURCE_DIR / "tools/web"))

from fontTools.ttLib import TTFont  # noqa: E402

import offline_files  # noqa: E402
import shown_texts  # noqa: E402
import web_fonts  # noqa: E402


def faces():
    """(original, subset) fonts by which characters they draw."""
    return {kind: (TTFont(IPA_FONT_DIR / original), TTFont(OUTPUT_DIR / "fonts" / subset))
            for original, subset, _, _, kind in web_fonts.FACES}


class ShownTextsTest(unittest.TestCase):
    def test_literals_are_read_as_the_compiler_reads_them(self):
        cases = [
            ('caption = "レベル １";', ["レベル １"]),
            ('// "コメント" is no text\nx = "ミス";', ["ミス"]),
            ('/* "ない" */ f("a\\"ゲ\\"b");', ['a"ゲ"b']),
            ("c = '\"'; s = \"ム\";", ["ム"]),
            ('s = u8"ラ" "ン";', ["ラ", "ン"]),
            ('s = R"x(生"の)x";', ['生"の']),
            ('s = "\\u30a2\\U00003042";', ["アあ"]),
            ("n = 1'000; s = \"数\";", ["数"]),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(shown_texts.literals(source), expected)

    def test_the_program_texts_are_found(self):
        # A caption the layouts hold and a text a handler writes: if either
        # went missing the reader would be blind to a whole folder.
        texts = shown_texts.program_texts(SOURCE_DIR)
        self.assertIn("START (&A)", texts)
        self.assertTrue(any("グレート" in text for text in texts))


class FontsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.faces = faces()
        texts = shown_texts.program_texts(SOURCE_DIR) + shown_texts.page_texts(PAGE_HTML)
        cls.characters = sorted(shown_texts.shown(texts) | shown_texts.PRINTABLE_ASCII)

    def check_face(self, kind, characters):
        original, subset = self.faces[kind]
        original_map, subset_map = original.getBestCmap(), subset.getBestCmap()
        glyphs = subset["glyf"]
        missing, blank, wider = [], [], []
        for c in characters:
            glyph = subset_map.get(ord(c))
            if glyph is None:
                missing.append(c)
                continue
            if not c.isspace() and glyphs[glyph].numberOfContours == 0:
                blank.append(c)
            if subset["hmtx"][glyph][0] != original["hmtx"][original_map[ord(c)]][0]:
                wider.append(c)
        self.assertEqual(missing, [], f"characters shown but not in the {kind} face")
        self.assertEqual(blank, [], f"characters with an empty glyph in the {kind} face")
        self.assertEqual(wider, [], f"characters wider or narrower than in the original {kind} face")

    def test_every_character_has_its_glyph_in_the_face_it_is_drawn_with(self):
        # Buttons draw everything in the proportional face, captions the
        # half-width characters in the fixed one.
        self.check_face("proportional", self.characters)
        self.check_face("fixed", [c for c in self.characters if c in shown_texts.HALF_WIDTH])

    def test_the_subsets_do_not_bear_the_original_names(self):
        for kind, (original, subset) in self.faces.items():
            original_names = {original["name"].getDebugName(i) for i in (1, 4, 6)}
            for record in subset["name"].names:
                if record.nameID in (1, 3, 4, 6):
                    with self.subTest(kind=kind, name_id=record.nameID):
                        self.assertFalse(any(name in record.toUnicode() for name in original_names))

    def test_the_licence_is_beside_them_in_both_languages(self):
        text = (OUTPUT_DIR / "fonts" / web_fonts.LICENSE_FILE).read_text(encoding="utf-8")
        self.assertTrue(text.startswith("IPAフォントライセンスv1.0\n"))
        self.assertIn("IPA Font License Agreement v1.0", text)
        self.assertIn("Article 3 (Restriction)", text)
        self.assertNotIn("\n .\n", text)


def png_size(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", f"{path} is no PNG"
    return struct.unpack(">II", data[16:24])


class OfflineTest(unittest.TestCase):
    def served_files(self):
        return sorted(str(p.relative_to(OUTPUT_DIR)) for p in OUTPUT_DIR.rglob("*")
                      if p.is_file() and p.name != offline_files.SERVICE_WORKER)

    def worker(self):
        text = (OUTPUT_DIR / offline_files.SERVICE_WORKER).read_text(encoding="utf-8")
        cache = re.search(r'^const CACHE = "([^"]+)";$', text, re.M).group(1)
        files = json.loads(re.search(r"^const FILES = (\[.*?\]);$", text, re.M | re.S).group(1))
        return cache, files

    def test_the_service_worker_keeps_every_file_of_the_folder(self):
        _, files = self.worker()
        expected = self.served_files()
        if "index.html" in expected:
            expected = ["./"] + expected
        self.assertEqual(sorted(files), sorted(expected))

    def test_the_cache_name_is_that_of_the_files_as_they_are(self):
        # A file rewritten after the worker was made would be served stale
        # to everyone who visited before.
        cache, _ = self.worker()
        self.assertEqual(cache, offline_files.cache_name(OUTPUT_DIR, self.served_files()))

    def test_the_manifest_names_icons_of_their_sizes(self):
        manifest = json.loads((OUTPUT_DIR / offline_files.MANIFEST).read_text(encoding="utf-8"))
        self.assertEqual((manifest["name"], manifest["start_url"], manifest["display"]),
                         ("テク・ラン", ".", "standalone"))
        self.assertRegex(manifest["background_color"], r"^#[0-9a-f]{6}$")
        sizes = set()
        for icon in manifest["icons"]:
            with self.subTest(icon=icon["src"]):
                width, height = png_size(OUTPUT_DIR / icon["src"])
                self.assertEqual(icon["sizes"], f"{width}x{height}")
                sizes.add(width)
        # What a browser asks of an installable app.
        self.assertLessEqual({192, 512}, sizes)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
