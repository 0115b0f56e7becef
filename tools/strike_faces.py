#!/usr/bin/python3
"""The Song face's bitmap strikes as outline faces, for the browser.

Used by tools/web_site.py while it builds the site:

  import strike_faces
  cut = strike_faces.base(SOURCE, TEXT)               # the glyphs wanted
  strike_faces.sizes(cut)                             # the strikes' sizes
  strike_faces.traced(cut, PPEM)                      # TrueType bytes

AR PL UMing carries a 1-bit bitmap of each glyph for 11 to 16 pixels per
em (its EBDT/EBLC tables), and FreeType draws those rather than the
outlines at those sizes: the Linux and Windows programs' Song captions are
those bitmaps, their one-pixel strokes solid. A browser never draws a web
font's bitmaps, and the outlines at those sizes draw some strokes a third
of a pixel wide. traced() makes a TrueType face whose glyphs are the
strike's pixels as squares (each run of pixels a rectangle, runs alike in
consecutive rows one taller rectangle), with one pixel a whole number of
font units, so that drawn at exactly `ppem` device pixels on whole pixels
every square covers one device pixel whole. Its line is the strike's
ascender and descender, by which the desktop's toolkit centres a caption.

Only the regular weight: the desktop draws bold Song captions from the
outlines, emboldened (its toolkit turns a face's bitmaps off where it makes
the bold itself), so the page draws them in the outline face as well.
"""

import io

from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

import font_subsets  # the desktop's subsets, cut the same way

# One pixel of a strike in font units.
UNITS_PER_PIXEL = 64


def _strike(font, ppem):
    for i, strike in enumerate(font["EBLC"].strikes):
        if strike.bitmapSizeTable.ppemX == ppem and strike.bitmapSizeTable.bitDepth == 1:
            return i, strike
    raise SystemExit(f"strike_faces.py: the face has no 1-bit strike of {ppem} pixels")


def sizes(cut):
    font = TTFont(io.BytesIO(cut))
    return sorted(s.bitmapSizeTable.ppemX for s in font["EBLC"].strikes if s.bitmapSizeTable.bitDepth == 1)


def _bitmap(font, index, strike, name):
    """(rows of 0/1, left bearing, top bearing, advance) of a glyph in the
    strike, in pixels; None where the strike has no bitmap for it."""
    for sub in strike.indexSubTables:
        if name in sub.names:
            break
    else:
        return None
    glyph = font["EBDT"].strikeData[index][name]
    fields = vars(glyph)
    if "data" in fields:
        glyph.decompile()
        fields = vars(glyph)
    metrics = fields.get("metrics") or sub.metrics
    if sub.imageFormat not in (5, 7):
        raise SystemExit(f"strike_faces.py: bitmap format {sub.imageFormat} of {name} is not bit-aligned")
    data = fields["imageData"]
    w, h = metrics.width, metrics.height
    bit = lambda n: (data[n >> 3] >> (7 - (n & 7))) & 1  # noqa: E731
    rows = [[bit(r * w + x) for x in range(w)] for r in range(h)]
    return rows, metrics.horiBearingX, metrics.horiBearingY, metrics.horiAdvance


def _rectangles(rows):
    """The pixels that are on as rectangles (x0, r0, x1, r1), rows down."""
    done = []
    open_ = {}  # (x0, x1) -> first row of a rectangle still growing
    for r, row in enumerate(rows + [[]]):
        runs = set()
        x = 0
        while x < len(row):
            if row[x]:
                start = x
                while x < len(row) and row[x]:
                    x += 1
                runs.add((start, x))
            else:
                x += 1
        for run in list(open_):
            if run not in runs:
                done.append((run[0], open_.pop(run), run[1], r))
        for run in runs:
            open_.setdefault(run, r)
    return sorted(done)


def _outline(bitmap, glyph_set, unit):
    rows, left, top, _ = bitmap
    pen = TTGlyphPen(glyph_set)
    for x0, r0, x1, r1 in _rectangles(rows):
        ax, bx = (left + x0) * unit, (left + x1) * unit
        ty, by = (top - r0) * unit, (top - r1) * unit
        # Clockwise, as TrueType's filled contours run.
        pen.moveTo((ax, by))
        pen.lineTo((ax, ty))
        pen.lineTo((bx, ty))
        pen.lineTo((bx, by))
        pen.closePath()
    return pen.glyph()


def base(source, text):
    """The first face of `source` cut to the glyphs of `text`, its strikes
    kept, as TrueType bytes: what traced() traces from (loading the whole
    collection once)."""
    font, _ = font_subsets.subset_of(source, text, hinting=False)
    font.recalcTimestamp = False  # the source's dates: the same bytes from the same inputs
    buf = io.BytesIO()
    font.save(buf)
    return buf.getvalue()


def traced(cut, ppem):
    """TrueType bytes of the face traced from the strike of `ppem` pixels of
    `cut` (what base() returns)."""
    font = TTFont(io.BytesIO(cut), lazy=False, recalcTimestamp=False)
    index, strike = _strike(font, ppem)
    bitmaps = {name: _bitmap(font, index, strike, name) for name in font.getGlyphOrder()}
    for tag in ("EBDT", "EBLC", "BDF ", "gasp", "FFTM", "GPOS", "vhea", "vmtx", "VORG"):
        if tag in font:
            del font[tag]
    old_upem = font["head"].unitsPerEm
    unit = UNITS_PER_PIXEL
    upem = ppem * unit
    scale = lambda v: round(v * upem / old_upem)  # noqa: E731
    glyf, hmtx = font["glyf"], font["hmtx"]
    glyph_set = font.getGlyphSet()
    for name in font.getGlyphOrder():
        bitmap = bitmaps.get(name)
        advance, lsb = hmtx[name]
        if bitmap is None:
            # No bitmap in the strike (or a glyph the layout reaches): the
            # outline, scaled.
            g = glyf[name]
            if g.numberOfContours:
                g.expand(glyf)
                if g.isComposite():
                    for comp in g.components:
                        comp.x, comp.y = scale(comp.x), scale(comp.y)
                else:
                    g.coordinates.scale((upem / old_upem, upem / old_upem))
                    g.coordinates.toInt()
            hmtx[name] = (scale(advance), scale(lsb))
            continue
        glyf[name] = _outline(bitmap, glyph_set, unit)
        glyf[name].recalcBounds(glyf)
        hmtx[name] = (bitmap[3] * unit, getattr(glyf[name], "xMin", 0))
    font["head"].unitsPerEm = upem
    hhea, os2 = font["hhea"], font["OS/2"]
    for field in ("sxHeight", "sCapHeight", "yStrikeoutSize", "yStrikeoutPosition", "ySubscriptXSize",
                  "ySubscriptYSize", "ySubscriptYOffset", "ySubscriptXOffset", "ySuperscriptXSize",
                  "ySuperscriptYSize", "ySuperscriptYOffset", "ySuperscriptXOffset"):
        if hasattr(os2, field):
            setattr(os2, field, scale(getattr(os2, field)))
    # The line: the strike's ascender and descender, as FreeType gives the
    # desktop's toolkit, which centres a caption's line in its box by them.
    ascender, descender = strike.bitmapSizeTable.hori.ascender, strike.bitmapSizeTable.hori.descender
    hhea.ascent, hhea.descent, hhea.lineGap = ascender * unit, descender * unit, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascender * unit, descender * unit, 0
    os2.usWinAscent, os2.usWinDescent = ascender * unit, -descender * unit
    post = font["post"]
    post.underlinePosition, post.underlineThickness = scale(post.underlinePosition), scale(post.underlineThickness)
    font["head"].recalcBBoxes = True
    buf = io.BytesIO()
    font.save(buf)
    return buf.getvalue()
