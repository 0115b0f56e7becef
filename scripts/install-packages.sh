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

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# Several people may share the machine: wait for another apt to finish.
apt=(apt-get -o DPkg::Lock::Timeout=900)
"${sudo_cmd[@]}" "${apt[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
