// The main of the tests of the Win32 frame under Wine: the frame started
// once for the program, a shell that records instead of opening addresses.
#include <gtest/gtest.h>

#include "app/win32/start.h"
#include "run_tests.h"
#include "win32_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  frame::win32::StartUp();
  testutil::FakeShell::Get().Install();
  const int status = testutil::RunAllTests();
  frame::win32::ShutDown();
  return status;
}
