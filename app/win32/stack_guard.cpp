// The stack protector's guard and the handlers of a failed check, for every
// Windows program of the build (cmake/hardening.cmake links this first).
// GCC's libssp has the same three symbols, but seeds its guard through
// advapi32's cryptography functions, which would add a DLL to the program's
// imports; this seeds it from the C runtime's rand_s (msvcrt.dll, which the
// program imports anyway: the system's random number generator), and ends
// the process the way Windows ends a program whose stack cookie is
// overwritten, with no handler of the program run. libssp still gives the
// fortified functions (__memcpy_chk and the like), which call __chk_fail.
#define _CRT_RAND_S
#include <windows.h>
#include <stdint.h>
#include <stdlib.h>

extern "C" {

// What every protected function puts below its return address and checks
// before it returns. Set before any of the program's constructors runs.
uintptr_t __stack_chk_guard = 0;

[[noreturn]] void __stack_chk_fail() {
  // __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE): no exception handler,
  // no unhandled-exception filter, straight to the system's error report.
  asm volatile("int $0x29" : : "c"(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE));
  __builtin_unreachable();
}

// A fortified function found its destination too small.
[[noreturn]] void __chk_fail() {
  asm volatile("int $0x29" : : "c"(FAST_FAIL_RANGE_CHECK_FAILURE));
  __builtin_unreachable();
}

}  // extern "C"

namespace {

// The first of the program's constructors (priority 101 runs before every
// default one); what ran before it, the C runtime's start, is not compiled
// with the stack protector.
__attribute__((constructor(101))) void SeedStackGuard() {
  unsigned int high = 0;
  unsigned int low = 0;
  uintptr_t guard = 0;
  if (rand_s(&high) == 0 && rand_s(&low) == 0) {
    guard = (static_cast<uintptr_t>(high) << 32) | low;
  } else {
    // No generator: what Windows' own compilers mixed before the loader
    // made the cookie, the time, the process, the thread and where ASLR put
    // the stack and the program.
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    guard = static_cast<uintptr_t>(counter.QuadPart) ^ (static_cast<uintptr_t>(GetTickCount64()) << 24) ^
            (static_cast<uintptr_t>(GetCurrentProcessId()) << 40) ^ GetCurrentThreadId() ^
            reinterpret_cast<uintptr_t>(&guard) ^ (reinterpret_cast<uintptr_t>(&__stack_chk_guard) << 12);
  }
  // A zero low byte, as glibc's guard has: a string copy that runs over the
  // guard stops at it, and a string read up to it does not reveal the rest.
  guard &= ~static_cast<uintptr_t>(0xff);
  if (guard == 0) guard = 0xff0a0d00;
  __stack_chk_guard = guard;
}

}  // namespace
