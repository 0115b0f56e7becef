// RUN_ALL_TESTS for the test programs' mains, failing a program that ran no
// test: one linked from an empty source, or run with a filter that matches
// nothing, would otherwise end with status 0 and CTest would count it as
// passed. GoogleTest 1.12 (Debian 12) has no flag for this. Tests that were
// all skipped ran nothing either.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>

namespace testutil {

inline int RunAllTests() {
  const int status = RUN_ALL_TESTS();
  // Listing the tests runs none, by design.
  if (::testing::GTEST_FLAG(list_tests)) return status;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  const int ran = unit.test_to_run_count() - unit.skipped_test_count();
  if (ran > 0) return status;
  std::fprintf(stderr,
               "FAILED: this program ran no test (%d in the program, %d selected by the filter \"%s\", %d "
               "skipped)\n",
               unit.total_test_count(), unit.test_to_run_count(), ::testing::GTEST_FLAG(filter).c_str(),
               unit.skipped_test_count());
  return 1;
}

}  // namespace testutil
