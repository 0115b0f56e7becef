# The browser build's toolkit-free part, compiled to WebAssembly with
# Debian's emscripten:
#
#   export NODE_PATH=/usr/share/nodejs
#   emcmake cmake -S . -B build-web
#   cmake --build build-web -j2 && ctest --test-dir build-web -j2
#
# NODE_PATH lets emscripten's tools find Debian's JavaScript modules with
# any Node.js. The core (with the browser's code page and tick count, see
# app/CMakeLists.txt), dice and ui come from their folders; this adds the
# tests of the toolkit-free code, run under Node.js. scripts/web-tests.sh
# does all of the above; docs/web.md tells more.

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/web)
endif()
