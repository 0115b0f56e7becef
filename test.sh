#!/usr/bin/env bash
# Installs what is missing (every group of scripts/packages.txt), builds the
# game with its tests and benchmarks, and runs every test: the Linux program's
# in build/, then the Windows program's, cross-built in build-windows/ and run
# under Wine, then the browser build's, compiled to WebAssembly in build-web/
# and run under Node.js.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
ctest --preset build -j"$(nproc)"
JOBS=$(nproc) scripts/windows-tests.sh
JOBS=$(nproc) scripts/web-tests.sh
