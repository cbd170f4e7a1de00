// Test main for tests without Qt.
#include <gtest/gtest.h>

#include "support/test_environment.h"

int main(int argc, char** argv) {
  quotix_test::set_test_environment();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
