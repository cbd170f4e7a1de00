// A grabber on a fake clock: a temporary working directory with an adapter record, and an
// adapter (fake link, or a simulated card) installed before the first open.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sys/clock.h"
#include "ttxgrab/grabber.h"
#include "ttxgrab/ttxgrab.h"

namespace ttxgrab_test {

// The 80-byte adapter record: configured, channel n tuned with word n * 0x100 + n.
struct Record {
  uint8_t bytes[80] = {};
  Record() {
    bytes[0] = 1;
    for (int n = 1; n <= 33; ++n) set_word(n, static_cast<uint16_t>(n * 0x100 + n));
    bytes[67] = 1;  // bus delay count
  }
  void set_word(int channel, uint16_t w) {
    bytes[2 * channel - 1] = static_cast<uint8_t>(w >> 8);
    bytes[2 * channel] = static_cast<uint8_t>(w);
  }
  Record& port_type(int t) {
    bytes[73] = static_cast<uint8_t>(t);
    return *this;
  }
  Record& base(uint16_t b) {
    bytes[74] = static_cast<uint8_t>(b);
    bytes[75] = static_cast<uint8_t>(b >> 8);
    return *this;
  }
};

// Runs each test in a fresh temporary directory with the library's load state.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ttxgrab_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ttxgrab::reset_state();
  }
  void TearDown() override {
    ttxgrab::set_test_link(nullptr);
    ttxgrab::reset_state();
    ttxgrab_set_message_hook(nullptr, nullptr);
    std::remove((dir_ + "/TTXSETUP.INF").c_str());
    (void)chdir(old_cwd_.c_str());
    rmdir(dir_.c_str());
  }
  void write_record(const Record& r, const char* name = "TTXSETUP.INF") {
    FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(r.bytes, 1, sizeof r.bytes, f);
    std::fclose(f);
  }

  std::string dir_;
  std::string old_cwd_;
};

}  // namespace ttxgrab_test
