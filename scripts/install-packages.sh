#!/usr/bin/env bash
# Installs the Debian packages of the named groups of scripts/packages.txt
# (every group's when none is named) that are not installed yet, with sudo
# unless run as root. Installs nothing when all are there.
#
#   scripts/install-packages.sh [GROUP...]
set -euo pipefail
cd "$(dirname "$0")/.."

listed=$(scripts/packages.sh "$@")  # an unknown group stops here
mapfile -t packages <<<"$listed"

# A package is there when it is installed or an installed package provides
# it (another maker's nodejs provides npm, and conflicts with Debian's).
there=$(dpkg-query -W -f='${db:Status-Abbrev}|${Package}, ${Provides}\n' |
  awk -F'|' '$1 ~ /^ii/ { print $2 }' | tr ',' '\n' | sed 's/ *(.*//; s/^ *//')
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$there" || missing+=("$p")
done
((${#missing[@]})) || exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# Several people may share the machine: wait for another apt to finish.
apt=(apt-get -o DPkg::Lock::Timeout=900)
"${sudo_cmd[@]}" "${apt[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
