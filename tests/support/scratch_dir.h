// Scratch folders for tests: a fresh empty folder per test, removed with its contents afterwards
// (kept and named on stderr when the test failed, to look at); small whole-file helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace quotix_test {

// The whole file as bytes ("" when it cannot be read).
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes the bytes as the whole file; false when it cannot be written.
inline bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

// A fresh empty folder in $TMPDIR (or /tmp), named PREFIX-XXXXXX, removed with everything in it
// when the object goes. With kEnter it is the working directory for the object's life and the
// previous one comes back afterwards. Inside a test that has failed, the folder is kept and its
// path written to stderr; keep() keeps it in any case.
class ScratchDir {
 public:
  enum Mode { kStay, kEnter };

  explicit ScratchDir(Mode mode = kEnter, const std::string& prefix = "quotix-test") {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) {
      error_ = "cannot make a folder " + templ + ": " + std::strerror(errno);
      return;
    }
    path_ = templ;
    if (mode == kStay) return;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr || chdir(path_.c_str()) != 0) {
      error_ = "cannot enter " + path_ + ": " + std::strerror(errno);
      return;
    }
    old_cwd_ = cwd;
  }
  ~ScratchDir() {
    if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0)
      ADD_FAILURE() << "cannot return to " << old_cwd_ << ": " << std::strerror(errno);
    if (path_.empty()) return;
    if (keep_ || ::testing::Test::HasFailure()) {
      std::fprintf(stderr, "kept %s\n", path_.c_str());
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (ec) ADD_FAILURE() << "cannot remove " << path_ << ": " << ec.message();
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // True when the folder was made (and, with kEnter, entered); error() says what went wrong.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  // The path of a file in the folder.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void keep() { keep_ = true; }

 private:
  std::string path_, old_cwd_, error_;
  bool keep_ = false;
};

// A fixture base: every test runs in its own scratch folder as the working directory (dir_).
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<ScratchDir>(ScratchDir::kEnter);
    ASSERT_TRUE(scratch_->ok()) << scratch_->error();
    dir_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

  static void put(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(write_file(path, bytes)) << "cannot write " << path;
  }
  static std::string get(const std::string& path) { return read_file(path); }

  std::string dir_;

 private:
  std::unique_ptr<ScratchDir> scratch_;
};

}  // namespace quotix_test
