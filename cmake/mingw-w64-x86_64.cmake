# Cross-building the Windows program on Debian with mingw-w64 (package
# g++-mingw-w64-x86-64-posix: GCC with the POSIX thread model, so that
# std::thread and std::mutex exist):
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# which is what the preset build-windows (CMakePresets.json) does.
#
# 64-bit only: Debian's Wine, which runs the tests, has no 32-bit side. Every
# program is linked statically (the C++ runtime, libgcc and winpthreads go
# into the .exe), so nothing has to lie beside it; the C runtime is the
# system's msvcrt.dll. Programs built here run through tests/wine/winerun.py,
# which gives every run a Wine prefix of its own (see there).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# Windows 10 and 11: the Windows headers' declarations up to Windows 10.
set(CMAKE_SYSTEM_VERSION 10.0)

set(DORVESSA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DORVESSA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DORVESSA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${DORVESSA_MINGW}-windres)

# Headers, libraries and packages of the target only; programs of the build
# machine.
set(CMAKE_FIND_ROOT_PATH /usr/${DORVESSA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# add_test and gtest_discover_tests run the programs through Wine, each run
# in a Wine prefix of its own (WINE_TEMPLATE names the template it copies).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/winerun.py run --)
