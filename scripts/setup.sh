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

mapfile -t packages < <(scripts/packages.sh "${groups[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # Several people may share the machine: wait for another apt to finish.
  apt=(apt-get -o DPkg::Lock::Timeout=900)
  "${sudo_cmd[@]}" "${apt[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" "${apt[@]}" install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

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
