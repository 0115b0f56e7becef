// The main of the toolkit-free tests: no Qt, and fatal-error reports
// described on stderr for the death tests.
#include <gtest/gtest.h>

#include "engine_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  testutil::DescribeFatalReports();
  return RUN_ALL_TESTS();
}
