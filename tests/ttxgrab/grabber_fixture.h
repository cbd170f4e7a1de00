// A grabber on a fake clock: a temporary working directory with an adapter record, and an
// adapter (fake link, or a simulated card) installed before the first open.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/sys/clock.h"
#include "support/scratch_dir.h"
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
class TempDirTest : public quotix_test::ScratchDirTest {
 protected:
  void SetUp() override {
    quotix_test::ScratchDirTest::SetUp();
    ttxgrab::reset_state();
  }
  void TearDown() override {
    ttxgrab::set_test_link(nullptr);
    ttxgrab::reset_state();
    ttxgrab_set_message_hook(nullptr, nullptr);
    quotix_test::ScratchDirTest::TearDown();
  }
  void write_record(const Record& r, const char* name = "TTXSETUP.INF") {
    FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(r.bytes, 1, sizeof r.bytes, f);
    std::fclose(f);
  }
};

}  // namespace ttxgrab_test
