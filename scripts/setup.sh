#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested
# (only those missing), then configures and builds it in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  cmake g++ make pkg-config qt6-base-dev libjpeg62-turbo-dev libgtest-dev libxcb1-dev
  # run: the game's fonts (the Song-style face of the labels, the sans face
  # of the menus and texts; the same list as DORVESSA_FONT_PACKAGES in
  # CMakeLists.txt) and the toolkit's Chinese texts
  fonts-arphic-uming fonts-wqy-microhei qt6-translations-l10n
  # end-to-end tests: a real X server, synthetic input, screenshots, and a
  # window manager for the tests of what only one shows
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick python3 python3-pil openbox
  # and under a Wayland compositor: Weston (headless, with weston-debug)
  # and the toolkit's Wayland platform
  weston qt6-wayland
  # the accessibility tests: a D-Bus session bus, the AT-SPI bus and
  # registry it starts, and pyatspi to read what a screen reader reads
  dbus-daemon at-spi2-core python3-pyatspi
  # packaging: desktop-file and AppStream validators, and gio to start the
  # game through its menu entry
  desktop-file-utils appstream libglib2.0-bin
  # the Debian package: dpkg-buildpackage with debhelper (dpkg-checkbuilddeps
  # also wants build-essential and the Build-Depends of debian/control),
  # lintian to check it, and what the package depends on and recommends
  # beyond the above (xdg-open), so that installing it in the package test
  # fetches nothing
  dpkg-dev build-essential debhelper libjpeg-dev lintian
  xdg-utils
  # the start-up test without the Song face runs with only the DejaVu fonts
  fonts-dejavu-core
  # scripts/ci-extra.sh: the libFuzzer target (clang and its runtimes) and
  # the memcheck runs
  clang libclang-rt-14-dev valgrind
  # tools/make_pictures.py, which draws the pictures in resources/ (Pillow
  # comes with the end-to-end tests above)
  python3-numpy fonts-urw-base35
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_type=${BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B build -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build build -j"$(nproc)"
