// The stack protector of the Windows programs (app/win32/stack_guard.cpp):
// the guard is set before the program's own constructors run and differs
// from process to process, and a stack array written past its end, or a
// fortified copy larger than its destination, ends the process as Windows
// ends a program whose stack cookie was overwritten.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" std::uintptr_t __stack_chk_guard;

namespace {

// Read in a constructor of the usual priority, as the program's own
// constructors run.
const std::uintptr_t guard_at_construction = __stack_chk_guard;

constexpr int kStackBufferOverrun = static_cast<int>(0xC0000409);  // STATUS_STACK_BUFFER_OVERRUN

// A length the compiler cannot see, so that nothing is refused at build time.
volatile std::size_t length_at_run_time = 0;

// Protected: it has an array on its stack.
__attribute__((noinline)) void WritePastAStackArray(std::size_t length) {
  char array[16];
  for (std::size_t i = 0; i < length; ++i) array[i] = 'x';
  asm volatile("" : : "r"(array) : "memory");  // the writes are kept
}

// Fortified: the destination's size is known, the length is not.
__attribute__((noinline)) void CopyPastAStackArray(std::size_t length) {
  static const char source[64] = {};
  char array[16];
  std::memcpy(array, source, length);
  asm volatile("" : : "r"(array) : "memory");
}

TEST(StackGuard, IsSetBeforeTheProgramsConstructors) {
  EXPECT_NE(__stack_chk_guard, 0u);
  EXPECT_EQ(guard_at_construction, __stack_chk_guard);
  // Its low byte is zero: a string copy stops there.
  EXPECT_EQ(__stack_chk_guard & 0xff, 0u);
}

TEST(StackGuard, DiffersFromProcessToProcess) {
  // The death test's process exits with the high half of its own guard.
  const auto ours = static_cast<int>(__stack_chk_guard >> 32);
  EXPECT_EXIT(
      ExitProcess(static_cast<UINT>(__stack_chk_guard >> 32)), [ours](int status) { return status != ours; }, "");
}

TEST(StackGuard, AnOverwrittenGuardEndsTheProcess) {
  // Within the array the function returns.
  length_at_run_time = 16;
  WritePastAStackArray(length_at_run_time);
  length_at_run_time = 40;
  EXPECT_EXIT(WritePastAStackArray(length_at_run_time), ::testing::ExitedWithCode(kStackBufferOverrun), "");
}

// The optimised builds fortify (cmake/hardening.cmake).
#if defined(_FORTIFY_SOURCE)
TEST(StackGuard, AFortifiedCopyPastItsDestinationEndsTheProcess) {
  length_at_run_time = 16;
  CopyPastAStackArray(length_at_run_time);
  length_at_run_time = 17;
  EXPECT_EXIT(CopyPastAStackArray(length_at_run_time), ::testing::ExitedWithCode(kStackBufferOverrun), "");
}
#endif

}  // namespace
