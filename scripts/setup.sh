#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing, then
# configures and builds the game in build/ (CMakePresets.json).
#
#   scripts/setup.sh          every group; build/ with the tests and benchmarks
#                             (preset build, what ./test.sh runs)
#   scripts/setup.sh --play   the groups play and fonts only; build/ makes the
#                             game alone, without tests or benchmarks (preset
#                             play, what ./play.sh runs)
#
# BUILD_TYPE sets CMake's build type (default the presets', RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
  --play) groups=(play fonts) ;;
  '') groups=() ;;  # every group
  *) echo "usage: scripts/setup.sh [--play]" >&2; exit 2 ;;
esac

scripts/install-packages.sh "${groups[@]}"

build_type=()
[ -z "${BUILD_TYPE:-}" ] || build_type=(-DCMAKE_BUILD_TYPE="$BUILD_TYPE")
if ((${#groups[@]})); then
  # Playing: a new build directory leaves the tests and benchmarks out (they
  # need the test group); one that ./test.sh made keeps its settings, and
  # only the game is built.
  if [ -f build/CMakeCache.txt ]; then
    cmake -S . -B build "${build_type[@]}" >/dev/null
  else
    cmake --preset play "${build_type[@]}" >/dev/null
  fi
  cmake --build --preset play -j"$(nproc)"
else
  cmake --preset build "${build_type[@]}" >/dev/null
  cmake --build --preset build -j"$(nproc)"
fi
