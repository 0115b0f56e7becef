#!/usr/bin/env bash
# Prints the Debian packages of the named groups of scripts/packages.txt, one
# a line, in the file's order (every group's when none is named). An unknown
# group is an error.
#
#   scripts/packages.sh [GROUP...]
set -euo pipefail
list=$(dirname "$0")/packages.txt

awk -v wanted="$*" '
  BEGIN { n = split(wanted, w, " "); for (i = 1; i <= n; i++) want[w[i]] = 1 }
  { sub(/#.*/, "") }
  /^[[:space:]]*\[[^]]*\][[:space:]]*$/ {
    group = $0; gsub(/[][[:space:]]/, "", group); seen[group] = 1; next
  }
  n == 0 || group in want { for (i = 1; i <= NF; i++) print $i }
  END {
    for (g in want) if (!(g in seen)) { print "packages.sh: no group " g " in " FILENAME > "/dev/stderr"; bad = 1 }
    exit bad
  }' "$list"
