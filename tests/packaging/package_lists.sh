#!/usr/bin/env bash
# The project's one list of Debian packages (scripts/packages.txt) against
# what else names packages: each package lies in one group only, and what
# the Debian package needs at run time (the names its Depends line gives
# beyond the substitution variables) is what ./play.sh installs, so a game
# built by ./play.sh runs as the installed package does.
#
#   package_lists.sh <source dir>
set -euo pipefail
src=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

mapfile -t all < <("$src/scripts/packages.sh")
((${#all[@]})) || fail "scripts/packages.txt names no package"
twice=$(printf '%s\n' "${all[@]}" | sort | uniq -d)
[ -z "$twice" ] || fail "in more than one group of scripts/packages.txt: $(echo $twice)"

mapfile -t play < <("$src/scripts/packages.sh" play fonts)
# Depends of the binary package, names only, without ${...} and versions.
depends=$(sed -n '/^Package: dorvessa$/,/^$/p' "$src/debian/control" |
  sed -n '/^Depends:/,/^[A-Z][A-Za-z-]*:/{/^Depends:/{s/^Depends://;p;d};/^[A-Z][A-Za-z-]*:/d;/^#/d;p}' |
  tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/\$\{[^}]*\}//g; s/[[:space:]]//g; /^$/d')
[ -n "$depends" ] || fail "no Depends read from debian/control"
for name in $depends; do
  printf '%s\n' "${play[@]}" | grep -qxF "$name" ||
    fail "debian/control's Depends names $name, which the groups play and fonts lack"
done
echo "$(wc -w <<<"${all[*]}") packages in $(grep -c '^\[' "$src/scripts/packages.txt") groups, none twice;" \
  "the package's Depends ($(echo $depends)) are among what ./play.sh installs"
