# The Windows build, cross-compiled with mingw-w64 (cmake/mingw-w64-x86_64.cmake):
#
#   cmake --preset build-windows
#   cmake --build --preset build-windows -j2 && ctest --preset build-windows -j2
#
# The toolkit-free libraries (core, dice, ui) come from app/, dice/ and ui/;
# this file adds the Windows resources, the tests run under Wine, the start-up
# reference program and the packages (installer and .zip). scripts/windows-tests.sh
# does all of the above; scripts/dist-windows.sh builds dist/.

enable_language(RC)

# Every Windows source: the W functions by default, <windows.h> without
# min/max macros or the rarely used parts, the Windows 10 declarations.
add_library(win32_settings INTERFACE)
target_compile_definitions(win32_settings INTERFACE
  UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
target_link_libraries(core PRIVATE win32_settings)

# The interpreter of the build scripts: Debian's, with Pillow (python3-pil).
set(DORVESSA_PYTHON /usr/bin/python3)
set(DORVESSA_WINERUN ${PROJECT_SOURCE_DIR}/tests/wine/winerun.py)

# The icon, the version information, the manifest and the resources the
# program reads (app/win32/).
add_subdirectory(app/win32)

include(CTest)

# The installer and the .zip (before the tests, which test them).
add_subdirectory(packaging/windows)

if(BUILD_TESTING)
  add_subdirectory(tests/windows)
endif()

option(BUILD_BENCHMARKS "Build the benchmark programs in bench/" ON)
if(BUILD_BENCHMARKS)
  add_subdirectory(bench/win32)
endif()
