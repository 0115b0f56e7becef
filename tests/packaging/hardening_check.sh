#!/usr/bin/env bash
# The protections of the program in the Debian package that build_deb.sh
# built, read off the unpacked program, and its build log: each protection's
# flag given once, by dpkg-buildflags or by cmake/hardening.cmake, and none
# against one.
#
#   hardening_check.sh <scratch of build_deb.sh> <tests/hardening/check.py> <scratch>
set -euo pipefail

packages=$1 check=$2 scratch=$3

shopt -s nullglob
debs=("$packages"/dorvessa_*_*.deb)
shopt -u nullglob
((${#debs[@]} == 1)) || { echo "FAIL: expected one dorvessa_*.deb in $packages, found: ${debs[*]:-none}" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
dpkg-deb -x "${debs[0]}" "$scratch"
status=0
"$check" elf "$scratch/usr/games/dorvessa" || status=1
"$check" build-log "$packages/build.log" || status=1
exit "$status"
