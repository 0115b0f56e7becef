#!/usr/bin/env bash
# Builds the Windows packages into dist/: dorvessa.exe, the portable
# dorvessa-<version>-win64.zip and the installer dorvessa-<version>-win64-setup.exe,
# cross-built in build-windows/ (preset build-windows; see
# scripts/windows-tests.sh for what it needs). WINDOWS_BUILD_DIR builds
# elsewhere, BUILD_TYPE sets CMake's build type, JOBS the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${WINDOWS_BUILD_DIR:-build-windows}
build_type=()
[ -z "${BUILD_TYPE:-}" ] || build_type=(-DCMAKE_BUILD_TYPE="$BUILD_TYPE")
cmake --preset build-windows -B "$build" "${build_type[@]}" >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target dist
mkdir -p dist
cp "$build"/dist/dorvessa.exe "$build"/dist/*.zip "$build"/dist/*-setup.exe dist/
ls -l dist/
