// The environment every test process runs in, set by the test mains before any test.
#pragma once

namespace quotix_test {

// Sets, where not already set: QT_QPA_PLATFORM=offscreen (always for Qt), a private 0700
// XDG_RUNTIME_DIR, QUOTIX_TESTDATA, QUOTIX_SOURCE_DIR, QUOTIX_BINARY_DIR, and the sanitizer
// options that child processes (shrmgr, ttxsim) inherit.
void set_test_environment();

}  // namespace quotix_test
