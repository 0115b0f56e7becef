#!/usr/bin/python3
"""Build the browser game's site: a folder of static files to serve.

Run by the build (app/web/CMakeLists.txt, target `site`), with Debian's
fontTools, Pillow and brotli:

  /usr/bin/python3 tools/web_site.py --out DIR --source REPO --program PREFIX
      --cp936 TABLE --facts COMMAND... -- [--minify MINIFIER... --]
      --texts TEXT_FILE...

PREFIX.js and PREFIX.wasm are the program; COMMAND runs
app/web/site_facts.cpp, which prints what only the program knows: the start
window's pictures with the sizes it shows them at, and the texts it can
show in each face. MINIFIER (emscripten's acorn-optimizer.js, run under
Node.js), given a file and "minifyWhitespace", prints it without comments
and spaces: the page's layer is served so. The site gets

  index.html             the page: its CSS inline, the start window as the
                         program makes it (tools/start_window.py runs the
                         built site once in headless chromium and takes it),
                         and what loads the rest
  page.HASH.js           the page's layer (app/web/page/page.js), which
                         takes the start window over before the first paint
  dorvessa.HASH.js/.wasm the program
  cp936.HASH.bin         glibc's code page 936 table (TABLE), which only a
                         browser whose own decoder makes another table
                         downloads (app/web/cp936.js)
  song-*.HASH.woff2,     the two faces as WOFF2, in subsets: what the start
  sans-*.HASH.woff2      window shows, loaded at once; for the Song face,
                         what its results draw from (the face lists); and the
                         rest of the game's texts (the TEXT_FILEs, as for the
                         desktop's subsets). The browser loads the others
                         only when it draws one of their characters
  NAME-Nx.HASH.jpg/.webp each picture at 1x, 2x and 3x of its shown size, the
                         modern format only where it is smaller
  icon-N.HASH.png        the icons; manifest.webmanifest; sw.js, the service
                         worker that precaches every file

Every file but index.html, sw.js and the manifest is named by a hash of its
content, so it can be cached for good; beside every file that compresses
lie FILE.br and FILE.gz, compressed ahead for the server to send as they
are. The output
depends only on the inputs.
"""

import argparse
import gzip
import hashlib
import io
import json
import logging
import os
import re
import shutil
import subprocess
import sys
from html import escape

import brotli
from fontTools import subset
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import font_subsets  # noqa: E402  (the desktop's subsets: the same faces, texts and checks)
import strike_faces  # noqa: E402
import serve_site  # noqa: E402  (the site's policy, as the hosts send it)
import start_window  # noqa: E402

SONG_FONT = "/usr/share/fonts/truetype/arphic/uming.ttc"
SANS_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

# The page's own words (the boxes' button, the close buttons' names, the
# button that starts the game again): in the default GUI font, never on the
# start window.
PAGE_TEXTS = "确定关闭重新开始×"

# JPEG and WebP qualities by the picture's scale: a screen with more device
# pixels shows each one smaller, so it needs less of each.
QUALITY = {1: (84, 82), 2: (72, 70), 3: (62, 60)}

ICONS = (16, 32, 48, 192, 512)
PAGE_ICON = 32
MASKABLE = "maskable-512.png"


class Site:
    def __init__(self, out):
        self.out = out
        self.files = {}  # logical name -> hashed file name

    def add(self, name, data, hashed=True):
        if hashed:
            stem, ext = os.path.splitext(name)
            digest = hashlib.sha256(data).hexdigest()[:10]
            file = f"{stem}.{digest}{ext}"
        else:
            file = name
        with open(os.path.join(self.out, file), "wb") as f:
            f.write(data)
        self.files[name] = file
        return file


def run_facts(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return json.loads(out)


# ---- Fonts ----

def cut_woff2(source, family, origin, text):
    """WOFF2 bytes of face 0 of `source` (a path or TrueType bytes) with the
    glyphs of `text`, named `family`."""
    options = subset.Options()
    options.font_number = 0
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.flavor = "woff2"
    # A browser draws outlines: the bitmaps the desktop keeps for its line
    # metrics are left out, as is the hinting a browser does not use.
    options.hinting = False
    font = subset.load_font(io.BytesIO(source) if isinstance(source, bytes) else source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    table = font["name"]
    for record in list(table.names):
        if record.nameID in (1, 2, 3, 4, 6, 16, 17, 18):
            table.removeNames(nameID=record.nameID)
    style = "Regular"
    names = {1: family, 2: style, 3: f"{family} {style} (web subset)", 4: f"{family} {style}",
             6: family.replace(" ", "") + "-" + style, 16: family,
             10: f"A subset of {origin}, cut by Dorvessa's build (tools/web_site.py) "
                 "to the glyphs of the game's texts and renamed; the kept glyphs are unchanged."}
    if isinstance(source, bytes):
        names[10] = (f"The bitmaps of {origin} at one size as outlines of their pixels, "
                     "made by Dorvessa's build (tools/strike_faces.py) for the glyphs of the game's texts.")
    for name_id, value in names.items():
        table.setName(value, name_id, 3, 1, 0x409)
    buf = io.BytesIO()
    subset.save_font(font, buf, options)
    return buf.getvalue()


def unicode_range(chars):
    points = sorted(ord(c) for c in set(chars))
    ranges, start, prev = [], None, None
    for p in points:
        if start is None:
            start = prev = p
        elif p == prev + 1:
            prev = p
        else:
            ranges.append((start, prev))
            start = prev = p
    if start is not None:
        ranges.append((start, prev))
    return ", ".join(f"U+{a:X}" if a == b else f"U+{a:X}-{b:X}" for a, b in ranges)


def strike_family(ppem):
    return f"Dorvessa Song {ppem}px"


def fonts(site, facts, texts):
    """The two faces in subsets: what the start window shows (loaded at
    once), for the Song face what its results draw from (loaded when a
    result is first drawn), and the rest of the game's texts (loaded when
    one of those characters is drawn). The Song face's strikes are traced
    (tools/strike_faces.py), a family for each size, which the page draws
    a regular caption in where its size in device pixels is the strike's
    (page.js), in two subsets: what the start window draws at that size in
    the regular weight (at 1 device pixel to the CSS pixel, where the
    site's CSS chooses the strikes before the page's layer runs), and the
    rest. The outline face's start holds the start window's every Song
    caption, those a strike draws at 1 device pixel to the CSS pixel too:
    a subset of its own for them would cost every other screen a file
    (each carries the face's licence) to spare this one a few glyphs.
    Returns the @font-face rules, the files to preload with the media they
    are for ("strikes" or None for any), and the strikes' sizes."""
    printable = lambda text: set(c for c in text if c.isprintable())  # noqa: E731
    everything = printable(font_subsets.characters(texts) + PAGE_TEXTS)
    cut = strike_faces.base(SONG_FONT, "".join(sorted(everything)))
    sizes = strike_faces.sizes(cut)
    parts = {"song": (("start", facts["song"], None), ("results", facts["results"], None)),
             "sans": (("start", facts["sans"], None),)}
    for ppem in sizes:
        struck = "".join(t["text"] for t in facts["song_sizes"] if t["size"] == ppem and not t["bold"])
        parts[ppem] = (("start", struck, "strikes"),)
    rules, preload = [], []

    def cuts(key):
        """The parts of one face: (name, characters, media to preload for)."""
        taken = set()
        made = []
        for part, text, media in parts[key]:
            made.append((part, printable(text) - taken, media))
            taken |= made[-1][1]
        # The rest comes first and names no range: a browser tries the faces
        # of a family in the reverse of their order, so it draws each
        # character in the first of the others whose range holds it and in
        # the rest only what none holds (and loads the rest only then). Its
        # range, hundreds of characters, would be most of the faces' rules.
        made.insert(0, ("rest", everything - taken, None))
        return [(part, "".join(sorted(chars)), media) for part, chars, media in made if chars]

    def add(name, face, family, weight, part, chars, media):
        file = site.add(f"{name}-{part}.woff2", face)
        ranged = "" if part == "rest" else f";unicode-range:{unicode_range(chars)}"
        weighted = f"font-weight:{weight};" if weight else ""
        rules.append(f'@font-face{{font-family:"{family}";src:url({file}) format("woff2");'
                     f'{weighted}font-display:block{ranged}}}')
        if part != "rest" and part != "results":
            preload.append((file, media))

    for key, family, source, origin in (("song", "Dorvessa Song", SONG_FONT, font_subsets.FACES[0][2]),
                                        ("sans", "Dorvessa Sans", SANS_FONT, font_subsets.FACES[1][2])):
        for part, chars, media in cuts(key):
            add(key, cut_woff2(source, family, origin, chars), family, None, part, chars, media)
    for ppem in sizes:
        family = strike_family(ppem)
        made = strike_faces.traced(cut, ppem)
        for part, chars, media in cuts(ppem):
            add(f"song{ppem}", cut_woff2(made, family, font_subsets.FACES[0][2], chars), family, 400, part, chars,
                media)
        # A caption the page finds at this size in device pixels.
        rules.append(f'.face[data-strike="{ppem}"]{{font-family:"{family}","Dorvessa Song",serif!important}}')
    return "\n".join(rules), preload, sizes


# ---- Pictures ----

def resource_file(source, resource):
    """The file a resource path names in resources/resources.qrc."""
    qrc = open(os.path.join(source, "resources", "resources.qrc"), encoding="utf-8").read()
    alias = resource.removeprefix(":/")
    m = re.search(r'<file alias="%s">([^<]+)</file>' % re.escape(alias), qrc)
    return os.path.join(source, "resources", m.group(1) if m else alias)


def encode(img, fmt, quality):
    buf = io.BytesIO()
    if fmt == "JPEG":
        img.save(buf, "JPEG", quality=quality, optimize=True, progressive=True, subsampling="4:2:0")
    else:
        img.save(buf, "WEBP", quality=quality, method=6)
    return buf.getvalue()


def pictures(site, facts, source):
    """Each picture at 1x, 2x and 3x of its shown size, stretched to it with
    a cubic filter widened as it shrinks (the desktop's resampling); WebP
    beside the JPEG where it is smaller at every scale."""
    table = {}
    for p in facts["pictures"]:
        name = os.path.splitext(os.path.basename(p["resource"]))[0]
        original = Image.open(resource_file(source, p["resource"])).convert("RGB")
        jpegs, webps = [], []
        for scale in (1, 2, 3):
            size = (p["width"] * scale, p["height"] * scale)
            img = original.resize(size, Image.BICUBIC)
            jq, wq = QUALITY[scale]
            jpegs.append((f"{name}-{scale}x.jpg", encode(img, "JPEG", jq)))
            webps.append((f"{name}-{scale}x.webp", encode(img, "WEBP", wq)))
        sources = {}
        if all(len(w[1]) < len(j[1]) for w, j in zip(webps, jpegs)):
            sources["image/webp"] = [site.add(n, d) for n, d in webps]
        sources["image/jpeg"] = [site.add(n, d) for n, d in jpegs]
        table[p["resource"]] = {"width": p["width"], "height": p["height"], "sources": sources}
    return table


# ---- Icons, manifest, service worker ----

def icons(site, source):
    """The icons by size; the page's own (the browser tab's) in lossless
    WebP, a sixth smaller than the PNG."""
    found = {}
    for n in ICONS:
        path = os.path.join(source, "resources", "icons", f"{n}.png")
        if not os.path.exists(path):
            continue
        if n == PAGE_ICON:
            buf = io.BytesIO()
            Image.open(path).save(buf, "WEBP", lossless=True, method=6)
            found[n] = site.add(f"icon-{n}.webp", buf.getvalue())
        else:
            found[n] = site.add(f"icon-{n}.png", open(path, "rb").read())
    maskable = os.path.join(source, "resources", "icons", MASKABLE)
    masked = site.add("icon-maskable-512.png", open(maskable, "rb").read()) if os.path.exists(maskable) else None
    return found, masked


def manifest(site, title, icon_files, maskable):
    icons_list = [{"src": f, "sizes": f"{n}x{n}", "type": "image/png"} for n, f in sorted(icon_files.items())
                  if n >= 48]
    if maskable:
        icons_list.append({"src": maskable, "sizes": "512x512", "type": "image/png", "purpose": "maskable"})
    data = {
        "name": title,
        "short_name": "Dorvessa",
        "description": "情侣骰子：情趣骰子、家务骰子、就餐游玩骰子、分歧吵架道歉骰子",
        "lang": "zh-CN",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "any",
        "background_color": "#3b3b3f",
        "theme_color": "#3b3b3f",
        "icons": icons_list,
    }
    return site.add("manifest.webmanifest", json.dumps(data, ensure_ascii=False, indent=1).encode(), hashed=False)


SERVICE_WORKER = """// Dorvessa's service worker: it keeps the site's files, so that after one
// visit the game loads and plays without a network. The page registers it
// once its window is complete. At install it caches FILES, which every
// screen needs (most are already in the browser's HTTP cache from the
// page's load; the faces' second subsets are fetched), and of KEPT (each
// picture at every scale and format, the icons, the code page table, the
// Song face's strikes) only what the browser has already loaded: the
// scale, format and strikes this screen uses. Anything else the page asks for later is kept as it is fetched.
//
// A file named by its content's hash never changes: it comes from the
// cache. The page and the other files without a hash come from the network
// while there is one (asked again, never from the HTTP cache alone), so
// that a new release is what the next load shows, and from the cache
// without one. A page only asks for its own release's files, by their
// hashes, so no load mixes two releases. A new release comes with a new
// worker (this file lists every file by its hash): it caches that
// release's files, takes over at once and drops the old release's cache,
// and the cached page it serves offline is always its own release's.
const CACHE = %(cache)s;
const FILES = %(files)s;
const KEPT = %(kept)s;
const HASHED = /\\.[0-9a-f]{10}\\.[a-z0-9]+$/;
const fresh = (file) => new Request(file, { cache: 'no-cache' });
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all([cache.addAll(FILES.map((f) => (HASHED.test(f) ? f : fresh(f)))),
      ...KEPT.map((file) => fetch(new Request(file, { cache: 'only-if-cached', mode: 'same-origin' }))
        .then((response) => (response.ok ? cache.put(file, response) : null), () => null))]))
    .then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (!HASHED.test(url.pathname)) {
    const key = request.mode === 'navigate' ? './' : request;
    event.respondWith(fetch(request.mode === 'navigate' ? fresh(url.href) : fresh(request))
      .catch(() => caches.open(CACHE).then((cache) => cache.match(key, { ignoreSearch: true }))
        .then((hit) => hit || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request).then((hit) => hit || fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    }))));
});
"""

# The files the worker keeps only where the browser has loaded them: the
# pictures at each scale and format, the icons but the page's own, the
# code page table (app/web/cp936.js), and the Song face's strikes (a screen
# draws from those of its own density only, page.js).
KEPT = re.compile(r"^(background|logo)-|^icon-(16|48|192|512|maskable-512)\.|^cp936\.|^song[0-9]+-")


def service_worker(site):
    names = sorted(f for f in site.files.values() if f != "index.html")
    files = ["./"] + [f for f in names if not KEPT.search(f)]
    kept = [f for f in names if KEPT.search(f)]
    cache = "dorvessa-" + hashlib.sha256("\n".join(files + kept).encode()).hexdigest()[:10]
    text = SERVICE_WORKER % {"cache": json.dumps(cache), "files": json.dumps(files, indent=1),
                             "kept": json.dumps(kept, indent=1)}
    site.add("sw.js", text.encode(), hashed=False)


# ---- The page ----

def minified(path, minifier):
    """The JavaScript file without its comments and spaces; as it is
    without a minifier."""
    if not minifier:
        return open(path, "rb").read()
    return subprocess.run(minifier + [path, "minifyWhitespace"], check=True, capture_output=True).stdout


def page(site, source, program, cp936, font_rules, font_preload, strikes, picture_table, icon_files, minifier):
    """Writes index.html without its start window, which is all the page
    needs to run the program; returns it, for with_start_window()."""
    page_dir = os.path.join(source, "app", "web", "page")
    html = open(os.path.join(page_dir, "index.html"), encoding="utf-8").read()
    css = open(os.path.join(page_dir, "page.css"), encoding="utf-8").read()
    css = re.sub(r"/\*.*?\*/", "", css, flags=re.S)
    css = "\n".join(line.strip() for line in css.splitlines() if line.strip())
    layer = site.add("page.js", minified(os.path.join(page_dir, "page.js"), minifier))
    js = site.add("dorvessa.js", open(program + ".js", "rb").read())
    wasm = site.add("dorvessa.wasm", open(program + ".wasm", "rb").read())
    table = site.add("cp936.bin", open(cp936, "rb").read())
    head = [f'<link rel="manifest" href="manifest.webmanifest">']
    if PAGE_ICON in icon_files:
        head.append(f'<link rel="icon" href="{icon_files[PAGE_ICON]}" sizes="{PAGE_ICON}x{PAGE_ICON}" '
                    'type="image/webp">')
    if 192 in icon_files:
        head.append(f'<link rel="apple-touch-icon" href="{icon_files[192]}">')
    # What the start window needs, fetched at once: its largest picture,
    # the photograph (the browser picks the scale; the others come as the
    # markup asks for them), and its faces. The program is not: the page's
    # layer loads it once the start window is complete, so that it takes
    # nothing from the window's download or drawing.
    largest = max(picture_table.values(), key=lambda made: made["width"] * made["height"])
    kind, files = next(iter(largest["sources"].items()))
    srcset = ", ".join(f"{f} {i + 1}x" for i, f in enumerate(files))
    head.append(f'<link rel="preload" as="image" imagesrcset="{srcset}" type="{kind}" fetchpriority="high">')
    # A face for some screens only is preloaded with their media
    # (with_start_window() writes them).
    for f, media in font_preload:
        when = f' media="<!--{media}-->"' if media else ""
        head.append(f'<link rel="preload" as="font" type="font/woff2" href="{f}" crossorigin{when}>')
    # The page's layer reads the site's file names from a data block, which
    # is no script.
    assets = {"program": js, "files": {"dorvessa.wasm": wasm, "cp936.bin": table}, "pictures": picture_table,
              "worker": "sw.js", "strikes": sorted(strikes)}
    data = json.dumps(assets, separators=(",", ":")).replace("<", "\\u003c")
    scripts = (f'<script type="application/json" id="assets">{data}</script>\n'
               f'<script src="{layer}"></script>')
    html = (html.replace("<!--policy-->", f'<meta http-equiv="Content-Security-Policy" content="{serve_site.POLICY}">')
                .replace("<!--head-->", "\n".join(head))
                .replace("/*fonts*/", font_rules)
                .replace("/*css*/", css)
                .replace("<!--scripts-->", scripts))
    site.add("index.html", html.encode(), hashed=False)
    return html


def with_start_window(site, html, strikes):
    """index.html with the start window the program shows, and its title.
    Before the page's layer has placed the captions (page.js), a CSS rule
    draws the window's Song captions in the strikes' faces where that is
    right whatever the script finds: at 1 device pixel to the CSS pixel, on
    a screen that shows the window at its own size (not a phone's, which
    scales it to the screen); there the strikes' start subsets are
    preloaded."""
    title, markup = start_window.take(site.out)
    html = re.sub(r"<title>.*?</title>", f"<title>{escape(title, quote=False)}</title>", html, count=1)
    html = html.replace("<!--start window-->", markup)
    width = re.search(r"--w: *([0-9.]+)px", markup).group(1)
    height = re.search(r"--h: *([0-9.]+)px", markup).group(1)
    whole = (f"(resolution: 1dppx) and (not (pointer: coarse)) and (min-width: {width}px) "
             f"and (min-height: {height}px)")
    rules = "".join(f'html:not([data-placed]) .face[data-song="{ppem}"]{{font-family:"{strike_family(ppem)}",'
                    f'"Dorvessa Song",serif!important}}' for ppem in strikes)
    html = (html.replace("/*strikes*/", f"@media {whole}{{{rules}}}")
                .replace("<!--strikes-->", whole))
    site.add("index.html", html.encode(), hashed=False)


def compress(out):
    """FILE.br and FILE.gz beside each file, each where it is smaller than
    the file (a face, a picture or an icon is compressed already)."""
    for name in sorted(os.listdir(out)):
        path = os.path.join(out, name)
        if name.endswith((".br", ".gz")) or not os.path.isfile(path):
            continue
        data = open(path, "rb").read()
        for suffix, packed in ((".br", brotli.compress(data, quality=11)), (".gz", gzip.compress(data, 9, mtime=0))):
            if len(packed) < len(data):
                with open(path + suffix, "wb") as f:
                    f.write(packed)


def main():
    args = sys.argv[1:]
    if "--" not in args:
        sys.exit(__doc__)
    cut = args.index("--")
    parser = argparse.ArgumentParser(description="Builds the browser game's site.")
    parser.add_argument("--out", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--cp936", required=True)
    parser.add_argument("--facts", nargs=argparse.REMAINDER, required=True)
    first = parser.parse_args(args[:cut])
    rest = args[cut + 1:]
    minifier = []
    if rest[:1] == ["--minify"]:
        end = rest.index("--")
        minifier, rest = rest[1:end], rest[end + 1:]
    texts = argparse.ArgumentParser()
    texts.add_argument("--texts", nargs="+", required=True)
    second = texts.parse_args(rest)

    logging.getLogger("fontTools").setLevel(logging.ERROR)
    if os.path.isdir(first.out):
        shutil.rmtree(first.out)
    os.makedirs(first.out)
    site = Site(first.out)
    facts = run_facts(first.facts)
    font_rules, font_preload, strikes = fonts(site, facts, second.texts)
    picture_table = pictures(site, facts, first.source)
    icon_files, maskable = icons(site, first.source)
    title = facts.get("title", "Dorvessa")
    manifest(site, title, icon_files, maskable)
    html = page(site, first.source, first.program, first.cp936, font_rules, font_preload, strikes, picture_table,
                icon_files, minifier)
    service_worker(site)
    with_start_window(site, html, strikes)
    compress(first.out)


if __name__ == "__main__":
    main()
