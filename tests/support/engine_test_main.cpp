// The main of the toolkit-free tests: no Qt; the frame runs on a platform
// that records what it is asked and describes fatal-error reports on stderr
// for the death tests.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "run_tests.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  testutil::FakePlatform platform;
  return testutil::RunAllTests();
}
