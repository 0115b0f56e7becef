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
# game in the page and its site, the tests of the toolkit-free code, run
# under Node.js, and the site's end-to-end tests in a headless browser. scripts/web-tests.sh
# does all of the above; docs/web.md tells more.

# The game in the page (app/web/): the frame over the page's JavaScript
# layer, the program dorvessa.js/.wasm, and the site built from it
# (build-web/site/, the target `site`).
add_subdirectory(app/web)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/web)
endif()
