#!/usr/bin/python3
"""Serve the browser game's site (build-web/site/) on 127.0.0.1.

  /usr/bin/python3 tools/serve_site.py [--port N] [--log] [SITE_DIR]

Prints the address ("http://127.0.0.1:PORT/") once it listens, then serves
until stopped (Ctrl+C). Port 0 takes a free port. --log then prints a line
of JSON for each response once it is sent: the name asked for, the status,
the bytes written (status line, headers and body), and the request's
Referer and Service-Worker headers (for bench/web/, which tells the page's
requests from its service worker's by them). It sends what any static web
server or CDN hosting the folder is to send:

- each file's precompressed twin as it is, FILE.br (Content-Encoding: br)
  or FILE.gz (gzip), as the browser accepts, with Vary: Accept-Encoding
  where the file has a twin (a face or a picture, compressed already, has
  none);
- Content-Type by the name (application/wasm for the program, which the
  browser compiles while it downloads; application/manifest+json);
- Cache-Control: the files named by their content's hash never change
  (a year, immutable); index.html, sw.js and manifest.webmanifest are asked
  again each time (no-cache), so that a new site is found on the next load;
- an ETag (the content's hash), answering a request that names it in
  If-None-Match with 304 Not Modified and no body;
- with the page (index.html) and the service worker (sw.js), the documents
  a policy applies to, the site's Content-Security-Policy (POLICY, which
  the page also carries as a <meta>) with frame-ancestors 'none', which only
  a header can give; with every response X-Content-Type-Options: nosniff
  and Referrer-Policy: same-origin (the site's own requests name the page,
  an address opened elsewhere does not).

It serves the folder's own files and nothing else: a name with a slash, a
name starting with a dot, a compressed twin asked for by its name, and a
file whose real path (symbolic links followed) lies outside the folder are
not found. HEAD gets the headers GET would, without a body.
"""

import argparse
import hashlib
import http.server
import json
import os
import re
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".woff2": "font/woff2",
    ".jpg": "image/jpeg",
    ".webp": "image/webp",
    ".png": "image/png",
    ".bin": "application/octet-stream",
}
HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z0-9]+$")

# The site's Content-Security-Policy (tools/web_site.py puts it in the page
# as a <meta>): scripts only from the site's own files (no inline script),
# WebAssembly compiled from them, every other kind of resource from the
# site alone, no plugins, no <base>, no forms. Styles may be inline: the
# start window's markup carries the program's own style attributes.
POLICY = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
          "img-src 'self'; font-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; "
          "object-src 'none'; base-uri 'none'; form-action 'none'")
# What a host sends with the page and the service worker: the policy, and
# that the pages of other sites may not frame this one (a <meta> cannot say
# so). A picture, a face or a script of the page's keeps no policy of its
# own.
POLICY_HEADER = POLICY + "; frame-ancestors 'none'"
POLICED = ("index.html", "sw.js")
# What a host sends with every response.
HEADERS = {
    "X-Content-Type-Options": "nosniff",
    "Referrer-Policy": "same-origin",
}


def inside(folder, path):
    """Whether `path`, its symbolic links followed, is a file in `folder`."""
    real = os.path.realpath(path)
    return os.path.isfile(real) and os.path.dirname(real) == os.path.realpath(folder)


class CountingWriter:
    """The connection's output, counting the bytes written to it."""

    def __init__(self, raw):
        self.raw = raw
        self.count = 0

    def write(self, data):
        self.count += len(data)
        return self.raw.write(data)

    def flush(self):
        self.raw.flush()

    def __getattr__(self, name):
        return getattr(self.raw, name)


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."
    log = False
    log_lock = threading.Lock()
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        self.wfile = CountingWriter(self.wfile)

    def log_message(self, *args):
        pass

    def handle_one_request(self):
        before = self.wfile.count
        super().handle_one_request()
        if self.log and getattr(self, "headers", None) is not None and self.wfile.count > before:
            record = {"path": self.path, "status": getattr(self, "status", 0), "bytes": self.wfile.count - before,
                      "referer": self.headers.get("Referer", ""),
                      "serviceWorker": self.headers.get("Service-Worker", "")}
            with self.log_lock:
                sys.stdout.write(json.dumps(record) + "\n")
                sys.stdout.flush()

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def do_HEAD(self):
        self.respond(send_body=False)

    def do_GET(self):
        self.respond(send_body=True)

    def respond(self, send_body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = path.lstrip("/") or "index.html"
        if "/" in name or name.startswith(".") or name.endswith((".br", ".gz")):
            return self.fail(404, send_body)
        file = os.path.join(self.site, name)
        ext = os.path.splitext(name)[1]
        if not inside(self.site, file) or ext not in TYPES:
            return self.fail(404, send_body)
        accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        twins = [(enc, suffix) for enc, suffix in (("br", ".br"), ("gzip", ".gz")) if inside(self.site, file + suffix)]
        encoding = None
        for enc, suffix in twins:
            if enc in accepted:
                encoding, file = enc, file + suffix
                break
        with open(file, "rb") as f:
            body = f.read()
        # The tag names the bytes sent, so each encoding has its own.
        tag = '"%s"' % hashlib.sha256(body).hexdigest()[:20]
        unchanged = tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        self.send_response(304 if unchanged else 200)
        if not unchanged:
            self.send_header("Content-Type", TYPES[ext])
            self.send_header("Content-Length", str(len(body)))
            if encoding:
                self.send_header("Content-Encoding", encoding)
        self.send_header("ETag", tag)
        if twins:
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control",
                         "public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache")
        if name in POLICED:
            self.send_header("Content-Security-Policy", POLICY_HEADER)
        for header, value in HEADERS.items():
            self.send_header(header, value)
        self.end_headers()
        if send_body and not unchanged:
            self.wfile.write(body)

    def fail(self, code, send_body=True):
        body = b"Not found\n"
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        for header, value in HEADERS.items():
            self.send_header(header, value)
        self.end_headers()
        if send_body:
            self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that goes away mid-request (a closed tab) is no fault.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser game's site on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--log", action="store_true", help="print a line of JSON for each response")
    parser.add_argument("site", nargs="?", default=os.path.join("build-web", "site"))
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve_site.py: {args.site} holds no site: build it first (scripts/play-web.sh)")
    Handler.site = args.site
    Handler.log = args.log
    server = Server(("127.0.0.1", args.port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
