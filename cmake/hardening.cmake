# The exploit mitigations every build of the game gets, on each tool chain,
# set here once for every target (the top CMakeLists.txt includes this
# before it adds any):
#
#   Linux (GCC, clang): the stack protector (-fstack-protector-strong),
#     fortified C library calls (-D_FORTIFY_SOURCE=2, in the optimised build
#     types only: glibc checks nothing, and warns, without optimisation),
#     control-flow protection (-fcf-protection) where the compiler has it,
#     relocations read-only and bound at start (-z relro -z now) and a
#     position-independent executable (-pie).
#   Windows (mingw-w64): the stack protector and the fortified calls of
#     mingw-w64's C headers, whose checked functions come from GCC's libssp,
#     linked statically like everything else (cmake/mingw-w64-x86_64.cmake),
#     with the guard and the failure handlers of app/win32/stack_guard.cpp
#     in place of libssp's (its guard is seeded through advapi32, a DLL the
#     program would otherwise not import); and ASLR with high entropy and
#     DEP stated to the linker (--dynamicbase --high-entropy-va --nxcompat)
#     rather than left to its defaults.
#   The browser (emscripten): nothing here. WebAssembly keeps code and
#     return addresses out of the memory a program can write, checks the
#     type of every indirect call and the bounds of every access to that
#     memory; emscripten 3.1.6 has no stack protector (its C library lacks
#     the guard), its C library no fortified functions, and the rest are
#     native-code flags the target refuses.
#
# A packager's own flags win: a protection that CMAKE_CXX_FLAGS or the
# linker flags already decide (debian/rules' dpkg-buildflags gives the stack
# protector, _FORTIFY_SOURCE, relro and now) is left to them, so that no flag
# comes twice or contradicts theirs.
#
# The sanitizer and fuzz builds (SANITIZE, FUZZING) leave _FORTIFY_SOURCE
# out: its checked copies of memcpy and the like would take those accesses
# away from AddressSanitizer, whose own checks are stricter.
#
# -DHARDENING=OFF builds without any of these (the start-up figures compare
# the two, see docs/performance.md).
option(HARDENING "Build with the tool chain's exploit mitigations (cmake/hardening.cmake)" ON)
if(NOT HARDENING OR EMSCRIPTEN)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

# What the packager's flags (CXXFLAGS and LDFLAGS as CMake took them, and
# the build type's own) say already.
string(TOUPPER "${CMAKE_BUILD_TYPE}" hardening_type)
set(hardening_given_compile "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${hardening_type}}")
set(hardening_given_link "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${hardening_type}}")

# _FORTIFY_SOURCE only where the compiler optimises.
set(hardening_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)

set(hardening_stack_protector FALSE)
if(NOT hardening_given_compile MATCHES "stack-protector")
  add_compile_options(-fstack-protector-strong)
  set(hardening_stack_protector TRUE)
endif()
if(NOT hardening_given_compile MATCHES "_FORTIFY_SOURCE" AND NOT SANITIZE AND NOT FUZZING)
  add_compile_definitions($<${hardening_optimised}:_FORTIFY_SOURCE=2>)
endif()

if(MINGW)
  add_link_options(LINKER:--dynamicbase,--high-entropy-va,--nxcompat)
  if(hardening_stack_protector)
    # At the link the option has GCC add libssp after every other library
    # (statically: the programs are linked -static).
    add_link_options(-fstack-protector-strong)
  endif()
  # Every program takes the guard from app/win32/stack_guard.cpp: the
  # library comes first on every link line and the guard is asked for
  # before any library is read, so libssp's own is never linked (the two
  # together would not link).
  add_library(stack_guard STATIC ${PROJECT_SOURCE_DIR}/app/win32/stack_guard.cpp)
  # The code that sets the guard cannot be checked against it.
  target_compile_options(stack_guard PRIVATE -fno-stack-protector)
  link_libraries(stack_guard)
  add_link_options(LINKER:--require-defined=__stack_chk_guard)
  return()
endif()

check_cxx_compiler_flag(-fcf-protection HARDENING_HAS_CF_PROTECTION)
if(HARDENING_HAS_CF_PROTECTION AND NOT hardening_given_compile MATCHES "cf-protection")
  add_compile_options(-fcf-protection)
endif()

# A position-independent executable: linked -pie, from objects compiled for
# it, which Debian's GCC and clang do by default (-fPIE is added where a
# compiler does not; the Qt frame's objects are -fPIC, as Qt's targets ask).
if(NOT hardening_given_link MATCHES "(^| )-(no-)?pie( |$)")
  check_cxx_source_compiles("#ifndef __PIE__\n#error not PIE\n#endif\nint main() { return 0; }"
                            HARDENING_PIE_BY_DEFAULT)
  if(NOT HARDENING_PIE_BY_DEFAULT)
    add_compile_options(-fPIE)
  endif()
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
endif()
if(NOT hardening_given_link MATCHES "relro")
  add_link_options(LINKER:-z,relro)
endif()
if(NOT hardening_given_link MATCHES "-z[ ,]*(now|lazy)")
  add_link_options(LINKER:-z,now)
endif()
