# The browser build's toolkit-free part, compiled to WebAssembly with
# Debian's emscripten:
#
#   export NODE_PATH=/usr/share/nodejs
#   emcmake cmake -S . -B build-web
#   cmake --build build-web -j2 && ctest --test-dir build-web -j2
#
# NODE_PATH lets emscripten's tools find Debian's JavaScript modules with
# any Node.js. The core, dice and ui libraries come from the top-level file;
# this one adds code page 936 (a table of glibc's, cmake/cp936.cmake) and the
# tests of the toolkit-free code, run under Node.js. scripts/web-tests.sh does
# all of the above.

include(cmake/cp936.cmake)
target_link_libraries(core PRIVATE cp936)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/web)
endif()
