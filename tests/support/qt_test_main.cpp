// Test main for tests that need Qt: one QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/platform_init.h"
#include "support/test_environment.h"

int main(int argc, char** argv) {
  quotix_test::set_test_environment();
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  ui::keep_c_numeric_locale();
  return RUN_ALL_TESTS();
}
