#!/usr/bin/python3
"""Cut the game's two faces down to the glyphs its texts use.

Run by the build (CMakeLists.txt), with Debian's python3-fonttools:

  /usr/bin/python3 tools/font_subsets.py OUT_DIR SONG_TTC SANS_TTC TEXT_FILE...

Every text the game shows is fixed when it is built: the window
definitions, face lists, menus, box texts and fatal-error texts are string
literals in its C++ sources, the information texts are resources/texts
(code page 936), and the toolkit's own words in the game's boxes are listed
below. This collects every character of the TEXT_FILEs (a file ending in
.txt is read as code page 936, the rest as UTF-8), adds printable ASCII and
the characters FreeType's automatic hinter measures a face by, and writes

  OUT_DIR/song.ttf  "Dorvessa Song", from face 0 of SONG_TTC (AR PL UMing CN)
  OUT_DIR/sans.ttf  "Dorvessa Sans", from face 0 of SANS_TTC (WenQuanYi Micro Hei)

with just those glyphs (and what the layout tables reach from them). The
outlines, metrics, hinting instructions and embedded bitmaps of the kept
glyphs are the originals', so the subsets draw exactly as their sources do:
the bitmaps stay because the toolkit takes a face's line metrics from them
when it has them. The new names keep the subsets apart from the installed
faces, which stay the fallback for any other text. The output depends only
on the inputs, so builds are reproducible.
"""

import logging
import os
import sys
import unicodedata

from fontTools import subset

# The toolkit's own words in the game's message boxes (the OK button, in
# Qt's Simplified Chinese translation).
TOOLKIT_TEXTS = "确定"

# FreeType's automatic hinter (used for faces without hinting instructions,
# as AR PL UMing is) sizes its alignment zones and stem widths from these
# characters of the face; without their glyphs it would fit every other
# glyph differently.
HINTER_TEXTS = (
    "田囗"
    "他们你來們到和地对對就席我时時會来為能舰說说这這齊"
    "军同已愿既星是景民照现現理用置要軍那配里開雷露面顾"
    "个为人他以们你來個們到和大对對就我时時有来為要說说"
    "主些因它想意理生當看着置者自著裡过还进進過道還里面"
)

FACES = (
    # (output file, family, source description)
    ("song.ttf", "Dorvessa Song", "AR PL UMing CN (Debian package fonts-arphic-uming)"),
    ("sans.ttf", "Dorvessa Sans", "WenQuanYi Micro Hei (Debian package fonts-wqy-microhei)"),
)


def characters(paths):
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(TOOLKIT_TEXTS) | set(HINTER_TEXTS)
    for path in paths:
        encoding = "gb18030" if path.endswith(".txt") else "utf-8"
        with open(path, encoding=encoding) as f:
            chars |= set(f.read())
    # Everything but control characters (line breaks): spaces, the
    # ideographic one included, take their advance from the face too.
    return "".join(sorted(c for c in chars if not unicodedata.category(c).startswith("C")))


def subset_of(source, text, **more):
    """The first face of `source` (a path or a file) cut to the glyphs of
    `text`, its bitmaps kept, and the options it was cut with; `more` sets
    other options."""
    options = subset.Options()
    options.font_number = 0            # the first face of the collection
    options.layout_features = ["*"]    # shaping as with the whole face
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables = [t for t in options.drop_tables if t not in ("EBDT", "EBLC")]
    for name, value in more.items():
        setattr(options, name, value)
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font, options


def cut(source, out, family, origin, text):
    font, options = subset_of(source, text)
    style = font["name"].getDebugName(2) or "Regular"
    postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
    names = {1: family, 3: f"{family} {style} (subset)", 4: f"{family} {style}", 6: postscript, 16: family,
             # How the file was changed, as the licences ask.
             10: f"A subset of {origin}, cut by Dorvessa's build (tools/font_subsets.py) "
                 "to the glyphs of the game's texts and renamed; the kept glyphs are unchanged."}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in (1, 3, 4, 6, 16, 17, 18):
            table.removeNames(nameID=record.nameID)
    for name_id, value in names.items():
        table.setName(value, name_id, 3, 1, 0x409)  # Windows, Unicode BMP, English
    subset.save_font(font, out, options)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    out_dir, song, sans, texts = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    os.makedirs(out_dir, exist_ok=True)
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # not the tables it leaves out
    text = characters(texts)
    for (name, family, origin), source in zip(FACES, (song, sans)):
        cut(source, os.path.join(out_dir, name), family, origin, text)


if __name__ == "__main__":
    main()
