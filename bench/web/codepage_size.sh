#!/usr/bin/env bash
# What the browser's code page 936 (app/web/cp936.cpp and its table) adds to
# the WebAssembly the page downloads: one program converting a text both
# ways, built with it and with a conversion that only copies its input,
# with em++ -O2 -fexceptions as the build compiles. Prints each .wasm's
# bytes, raw and with brotli -q 11, and the difference.
#
#   bench/web/codepage_size.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

/usr/bin/python3 tools/cp936_table.py "$dir/cp936_table.h"
cat >"$dir/main.cpp" <<'CPP'
#include <cstdio>
#include <string>

#include "app/codepage.h"

int main(int argc, char** argv) {
  const frame::GbText gb = frame::Gb(argc > 1 ? argv[1] : "情趣骰子");
  std::printf("%zu %s\n", gb.size(), frame::Utf8(gb).c_str());
}
CPP
cat >"$dir/copy.cpp" <<'CPP'
#include "app/codepage.h"

namespace frame {
GbText Gb(std::string_view utf8) { return GbText(utf8); }
std::string Utf8(std::string_view gb) { return std::string(gb); }
}  // namespace frame
CPP

flags=(-std=c++20 -O2 -fexceptions -I. -I"$dir")
em++ "${flags[@]}" "$dir/main.cpp" app/web/codepage.cpp app/web/cp936.cpp -o "$dir/table.js"
em++ "${flags[@]}" "$dir/main.cpp" "$dir/copy.cpp" -o "$dir/copy.js"

raw() { stat -c %s "$dir/$1.wasm"; }
br() { brotli -c -q 11 "$dir/$1.wasm" | wc -c; }
printf '%-26s %9s %9s\n' "" raw brotli
printf '%-26s %9d %9d\n' "with the table" "$(raw table)" "$(br table)" "copying its input" "$(raw copy)" "$(br copy)"
printf '%-26s %+9d %+9d\n' "the table's cost" $(($(raw table) - $(raw copy))) $(($(br table) - $(br copy)))
