// The test processes' environment, with the project's paths compiled in.
#include "support/test_environment.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace quotix_test {

void set_test_environment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);  // tests never open windows on a desktop
  unsetenv("DBUS_SESSION_BUS_ADDRESS");        // nor send it notifications
  std::string runtime = QUOTIX_TEST_BINARY_DIR "/xdg-runtime";
  mkdir(runtime.c_str(), 0700);
  chmod(runtime.c_str(), 0700);  // Qt refuses a runtime folder others can read
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
  setenv("QUOTIX_TESTDATA", QUOTIX_TEST_SOURCE_DIR "/tests/data", 0);
  setenv("QUOTIX_SOURCE_DIR", QUOTIX_TEST_SOURCE_DIR, 0);
  setenv("QUOTIX_BINARY_DIR", QUOTIX_TEST_BINARY_DIR, 0);
  setenv("LSAN_OPTIONS", "suppressions=" QUOTIX_TEST_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0", 0);
  setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);
}

}  // namespace quotix_test

// The sanitizers read these before main: the same options for the test process itself.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libQt6\nleak:libdbus\nleak:libglib\n";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
