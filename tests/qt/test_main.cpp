// One QApplication on the offscreen platform for every test of a program,
// and a launcher that records instead of starting browsers.
#include <QApplication>

#include <gtest/gtest.h>

#include "app/qt/start.h"
#include "fixtures.h"
#include "run_tests.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Before the tests are registered: naming some reads the windows'
  // definitions, which read the built-in texts through the platform.
  frame::InitialiseToolkit();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  testutil::FakeLauncher::Get().Install();
  const int status = testutil::RunAllTests();
  frame::ShutDown();
  return status;
}
