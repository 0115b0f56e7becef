#!/usr/bin/env bash
# Without the installed faces (the game's own two are built in, and its texts
# draw with them) the game still starts, paints its window and ends
# normally, and says once on standard error which package gives the face for
# other texts; with them (the test set-up of the declared font packages,
# given by FONTCONFIG_FILE) it says nothing about fonts.
#
# Usage: font_fallback.sh PROBE
# PROBE is the game with a first-paint watch (bench/startup_game.cpp): it
# closes its main window the normal way after the first paint, so its exit
# status is the program's own. It runs offscreen with a fontconfig setup that
# only knows the DejaVu fonts.
set -euo pipefail
probe=$1
line='install the package fonts-wqy-microhei'
declared=${FONTCONFIG_FILE:?the test fonts set-up}
dejavu=/usr/share/fonts/truetype/dejavu
[ -d "$dejavu" ] ||
  { echo "FAIL: $dejavu is missing: package fonts-dejavu-core, group test of scripts/packages.txt"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$dejavu</dir>
  <cachedir>$scratch/cache</cachedir>
</fontconfig>
CONF

run() {  # run LABEL [ENV...]: runs the probe, leaves status, stdout, stderr
  local label=$1; shift
  set +e
  env QT_QPA_PLATFORM=offscreen "$@" "$probe" >"$scratch/$label.out" 2>"$scratch/$label.err"
  echo $? >"$scratch/$label.status"
  set -e
}

fail() { echo "FAIL: $*"; for f in "$scratch"/*.err; do echo "--- $f"; cat "$f"; done; exit 1; }

run missing FONTCONFIG_FILE="$scratch/fonts.conf"
[ "$(cat "$scratch/missing.status")" -eq 0 ] || fail "exit status $(cat "$scratch/missing.status") without the fonts"
grep -q '^first_paint_ms=' "$scratch/missing.out" || fail "no first paint without the fonts"
count=$(grep -c -- "$line" "$scratch/missing.err" || true)
[ "$count" -eq 1 ] || fail "the font notice appeared $count times without the fonts (expected once)"
echo "without the fonts: exit 0, window painted, notice once: $(grep -- "$line" "$scratch/missing.err")"

run installed FONTCONFIG_FILE="$declared"
[ "$(cat "$scratch/installed.status")" -eq 0 ] || fail "exit status $(cat "$scratch/installed.status") with the fonts"
! grep -q -- "fonts" "$scratch/installed.err" || fail "a font notice appeared although the fonts are there"
echo "with the fonts: exit 0, no notice"
