#!/usr/bin/env bash
# What the browser's code page 936 (app/web/cp936.cpp) adds to what the page
# downloads: one program converting a text both ways, built three ways with
# em++ -O2 -fexceptions as the build compiles: with glibc's table compiled
# in (app/web/cp936_glibc.cpp), with the table made at start-up from the
# browser's decoder (app/web/cp936_decoder.cpp and cp936.js, as the game
# has it), and with a conversion that only copies its input. Prints each
# one's .wasm and .js bytes, raw and with brotli -q 11, and the costs.
#
#   bench/web/codepage_size.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

/usr/bin/python3 tools/cp936_table.py "$dir" --node "$(command -v node)"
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
em++ "${flags[@]}" "$dir/main.cpp" app/web/codepage.cpp app/web/cp936.cpp app/web/cp936_glibc.cpp -o "$dir/table.js"
em++ "${flags[@]}" "$dir/main.cpp" app/web/codepage.cpp app/web/cp936.cpp app/web/cp936_decoder.cpp \
  --pre-js app/web/cp936.js -o "$dir/decoder.js"
em++ "${flags[@]}" "$dir/main.cpp" "$dir/copy.cpp" -o "$dir/copy.js"

size() { cat "$dir/$1.wasm" "$dir/$1.js" | wc -c; }
br() { echo $(($(brotli -c -q 11 "$dir/$1.wasm" | wc -c) + $(brotli -c -q 11 "$dir/$1.js" | wc -c))); }
printf '%-34s %9s %9s\n' ".wasm and .js" raw brotli
printf '%-34s %9d %9d\n' "glibc's table compiled in" "$(size table)" "$(br table)" \
  "the table made from the decoder" "$(size decoder)" "$(br decoder)" "copying its input" "$(size copy)" "$(br copy)"
printf '%-34s %+9d %+9d\n' "the compiled table's cost" $(($(size table) - $(size copy))) $(($(br table) - $(br copy))) \
  "the decoder's table's cost" $(($(size decoder) - $(size copy))) $(($(br decoder) - $(br copy)))
