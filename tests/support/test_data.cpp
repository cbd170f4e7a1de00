// Where the tests' files are, and the check that a fixture can be read.
#include "support/test_data.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quotix_test {

std::string test_data_dir() {
  const char* dir = std::getenv("QUOTIX_TESTDATA");
  return dir && *dir ? dir : QUOTIX_TEST_SOURCE_DIR "/tests/data";
}

std::string recording_path(const std::string& name) {
  return test_data_dir() + "/t42/" + name;
}

::testing::AssertionResult readable(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    const int e = errno;
    return ::testing::AssertionFailure()
           << "cannot read the test fixture " << path << ": " << std::strerror(e);
  }
  std::fclose(f);
  return ::testing::AssertionSuccess();
}

}  // namespace quotix_test
