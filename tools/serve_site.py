#!/usr/bin/python3
"""Serve the browser game's site (build-web/site/) on 127.0.0.1.

  /usr/bin/python3 tools/serve_site.py [--port N] [SITE_DIR]

Prints the address ("http://127.0.0.1:PORT/") once it listens, then serves
until stopped (Ctrl+C). Port 0 takes a free port. It sends what any static
web server or CDN hosting the folder is to send:

- each file's precompressed twin as it is, FILE.br (Content-Encoding: br)
  or FILE.gz (gzip), as the browser accepts, with Vary: Accept-Encoding;
- Content-Type by the name (application/wasm for the program, which the
  browser compiles while it downloads; application/manifest+json);
- Cache-Control: the files named by their content's hash never change
  (a year, immutable); index.html, sw.js and manifest.webmanifest are asked
  again each time (no-cache), so that a new site is found on the next load.
"""

import argparse
import http.server
import os
import re
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".woff2": "font/woff2",
    ".jpg": "image/jpeg",
    ".webp": "image/webp",
    ".png": "image/png",
}
HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z0-9]+$")


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.respond(send_body=False)

    def do_GET(self):
        self.respond(send_body=True)

    def respond(self, send_body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = path.lstrip("/") or "index.html"
        if "/" in name or name.startswith(".") or name.endswith((".br", ".gz")):
            return self.fail(404)
        file = os.path.join(self.site, name)
        ext = os.path.splitext(name)[1]
        if not os.path.isfile(file) or ext not in TYPES:
            return self.fail(404)
        accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        encoding = None
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(file + suffix):
                encoding, file = enc, file + suffix
                break
        with open(file, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control",
                         "public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def fail(self, code):
        body = b"Not found\n"
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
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
    parser.add_argument("site", nargs="?", default=os.path.join("build-web", "site"))
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve_site.py: {args.site} holds no site: build it first (scripts/play-web.sh)")
    Handler.site = args.site
    server = Server(("127.0.0.1", args.port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
