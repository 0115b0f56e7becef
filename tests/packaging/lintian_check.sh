#!/usr/bin/env bash
# Runs lintian with every tag shown (-I --pedantic) on what build_deb.sh
# built (the .changes file: the package, its debug-symbols package and the
# .buildinfo), and fails on any error (E:) or warning (W:) line. Info (I:),
# pedantic (P:) and other notes are printed only.
#
#   lintian_check.sh <scratch of build_deb.sh>
set -euo pipefail

scratch=$1
shopt -s nullglob
changes=("$scratch"/dorvessa_*.changes)
shopt -u nullglob
((${#changes[@]} == 1)) || { echo "FAIL: expected one .changes file in $scratch, found: ${changes[*]:-none}" >&2; exit 1; }

echo "lintian -I --pedantic $(basename "${changes[0]}")"
grep -A9 '^Files:' "${changes[0]}"
status=0
output=$(lintian -I --pedantic "${changes[0]}" 2>&1) || status=$?
# Lintian's remark about running as root says nothing about the package.
output=$(grep -v '^running with root privileges is not recommended!$' <<<"$output" || true)
[ -n "$output" ] && echo "$output"
echo "--- end of lintian's output"
# Status 2 means tags at error level (reported below); 1 is lintian itself
# failing.
((status != 1)) || { echo "FAIL: lintian could not check the package" >&2; exit 1; }
if grep -qE '^[EW]: ' <<<"$output"; then
  echo "FAIL: lintian reports errors or warnings" >&2
  exit 1
fi
