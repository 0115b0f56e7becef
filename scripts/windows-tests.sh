#!/usr/bin/env bash
# The Windows program's build and tests: cross-builds it in build-windows/
# with mingw-w64 (preset build-windows) and runs its tests under Wine
# (test.sh calls this after the Linux suite). Needs the packages of the
# group windows of scripts/packages.txt (scripts/setup.sh installs them).
# JOBS (default 2) sets the parallel build and test jobs; BUILD_ONLY=1 stops
# after the build; WINDOWS_BUILD_DIR builds elsewhere than build-windows/;
# BUILD_TYPE sets CMake's build type (default the preset's).
set -euo pipefail
cd "$(dirname "$0")/.."

tests/support/required_tools.py x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine wineserver \
  makensis Xvfb

jobs=${JOBS:-2}
build=${WINDOWS_BUILD_DIR:-build-windows}
build_type=()
[ -z "${BUILD_TYPE:-}" ] || build_type=(-DCMAKE_BUILD_TYPE="$BUILD_TYPE")
cmake --preset build-windows -B "$build" "${build_type[@]}" >/dev/null
cmake --build "$build" -j"$jobs"
[ "${BUILD_ONLY:-0}" = 1 ] && exit 0
ctest --test-dir "$build" --output-on-failure -j"$jobs"
