#!/usr/bin/env bash
# Builds the browser game's site into build-web/site/ (a folder of static
# files) and serves it on 127.0.0.1, printing the address to open. Installs
# what is missing first: the groups play, fonts and web of
# scripts/packages.txt. PORT sets the port (default 8080; 0 takes a free
# one). To host the site anywhere else, see docs/web.md.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh play fonts web

# emscripten's tools load Debian's JavaScript modules (acorn) from here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build=${WEB_BUILD_DIR:-build-web}
if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target site
exec /usr/bin/python3 tools/serve_site.py --port "${PORT:-8080}" "$build/site"
