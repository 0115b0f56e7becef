#!/usr/bin/env bash
# Builds the Windows packages into dist/: dorvessa.exe, the portable
# dorvessa-<version>-win64.zip and the installer dorvessa-<version>-win64-setup.exe,
# cross-built in build-windows/ (see scripts/windows-tests.sh for what it needs).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${WINDOWS_BUILD_DIR:-build-windows}
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target dist
mkdir -p dist
cp "$build"/dist/dorvessa.exe "$build"/dist/*.zip "$build"/dist/*-setup.exe dist/
ls -l dist/
