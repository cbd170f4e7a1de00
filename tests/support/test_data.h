// The files the tests read, all inside the project: tests/data (see tests/data/t42/README.md).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace quotix_test {

// The 1994 recording whose share pages most tests read.
inline constexpr const char* kSharePagesRecording = "BBC1-19940218-sq.t42";

// tests/data of this tree, or the folder QUOTIX_TESTDATA names when it is set.
std::string test_data_dir();
// The path of the recording NAME in tests/data/t42.
std::string recording_path(const std::string& name);

// Success when the file can be opened for reading; otherwise a failure that names the file and
// the cause, so a missing fixture fails its test instead of crashing it.
::testing::AssertionResult readable(const std::string& path);

}  // namespace quotix_test
