// The noise filter flips bits repeatably; the page filter takes one page off the air.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "sim/noise_filter.h"
#include "sim/packet_builder.h"
#include "sim/page_collector.h"
#include "sim/page_filter.h"
#include "sim/t42_player.h"
#include "support/test_data.h"

namespace {

const std::string kRecording = quotix_test::recording_path(quotix_test::kSharePagesRecording);

// Each call opens a player of its own, so a filtered and a plain stream can be read in step and
// compared packet by packet.
std::unique_ptr<sim::PacketSource> recording(bool loop = true) {
  return sim::T42Player::open(kRecording, loop);
}

// Every filter here runs over the recording: without it the test fails naming the file.
class OverTheRecording : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on to read
  // packets from a recording that is not there.
  void SetUp() override { ASSERT_TRUE(quotix_test::readable(kRecording)); }
};
// TEST_F takes the suite name from the fixture class, so these empty classes give two suites that
// share one SetUp.
class NoiseFilter : public OverTheRecording {};
class PageDropFilter : public OverTheRecording {};

int bit_count(uint8_t b) {
  return __builtin_popcount(b);
}

TEST_F(NoiseFilter, FlipsAboutTheRateAndRepeatsForTheSameSeed) {
  struct Case {
    double rate;
    uint64_t seed;
  };
  // The first two cases differ only in the seed, which is what the comparison of runs[0] with
  // runs[1] below relies on; keep them first.
  const Case cases[] = {{1e-3, 1}, {1e-3, 2}, {2e-2, 7}};
  const int kPackets = 20000;
  std::vector<std::vector<uint8_t>> runs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    sim::NoiseFilter noisy(recording(), c.rate, c.seed);
    auto clean = recording();
    std::vector<uint8_t> out;
    uint64_t differing = 0;
    uint8_t a[42], b[42];
    for (int i = 0; i < kPackets; ++i) {
      ASSERT_TRUE(noisy.next_packet(a));
      ASSERT_TRUE(clean->next_packet(b));
      // XOR leaves a 1 wherever the two streams differ: 0x41 against 0x43 gives 0x02, one flipped
      // bit.
      for (int k = 0; k < 42; ++k) differing += bit_count(a[k] ^ b[k]);
      out.insert(out.end(), a, a + 42);
    }
    EXPECT_EQ(differing, noisy.flipped_bits());
    // 20000 packets of 42 bytes are 6,720,000 bits, so rate 1e-3 expects 6720 flips. The square
    // root of that is about 82, roughly one standard deviation, and the tolerance of five allows
    // about 410 either way.
    double expected = c.rate * kPackets * 42 * 8;
    EXPECT_NEAR(static_cast<double>(differing), expected, 5 * std::sqrt(expected));
    runs.push_back(out);
  }
  EXPECT_NE(runs[0], runs[1]) << "another seed, other flips";
  sim::NoiseFilter again(recording(), 1e-3, 1);
  uint8_t a[42];
  for (int i = 0; i < kPackets; ++i) {
    ASSERT_TRUE(again.next_packet(a));
    // runs[0] is one flat byte vector, so packet i starts at byte 42 * i.
    ASSERT_EQ(std::memcmp(a, runs[0].data() + 42 * i, 42), 0) << i;
  }
}

TEST_F(NoiseFilter, RateZeroPassesEverythingAndRateOneFlipsEveryBit) {
  sim::NoiseFilter quiet(recording(), 0.0, 3), loud(recording(), 1.0, 3);
  auto clean = recording();
  uint8_t a[42], b[42], c[42];
  for (int i = 0; i < 500; ++i) {
    ASSERT_TRUE(quiet.next_packet(a));
    ASSERT_TRUE(loud.next_packet(b));
    ASSERT_TRUE(clean->next_packet(c));
    ASSERT_EQ(std::memcmp(a, c, 42), 0);
    // ~ works on a promoted int, so the cast cuts the result back to one byte: ~0x20 becomes 0xDF.
    for (int k = 0; k < 42; ++k) ASSERT_EQ(b[k], static_cast<uint8_t>(~c[k]));
  }
  EXPECT_EQ(quiet.flipped_bits(), 0u);
}

// Reads until the limit or the end of the source, so SIZE_MAX needs a source that does not loop. A
// last page has no later header to end it, hence finish() before pages().
std::vector<simtest::CollectedPage> collect(sim::PacketSource& src, size_t packets) {
  simtest::PageCollector pc;
  uint8_t p[42];
  for (size_t i = 0; i < packets && src.next_packet(p); ++i) pc.add(p);
  pc.finish();
  return pc.pages();
}

TEST_F(PageDropFilter, TakesOnePageOffAndLeavesTheOthersWhole) {
  auto plain = recording(false);  // one pass
  std::vector<simtest::CollectedPage> before = collect(*plain, SIZE_MAX);
  sim::PageDropFilter filter(recording(false), 0x222);
  std::vector<simtest::CollectedPage> after = collect(filter, SIZE_MAX);
  std::vector<simtest::CollectedPage> expected;
  for (const auto& pg : before) {
    // The match is on the page number alone, so every sub-page of 0x222 must go, whatever its
    // subcode.
    if (pg.page != 0x222) expected.push_back(pg);
  }
  ASSERT_EQ(after.size(), expected.size());
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(testing::Message() << std::hex << expected[i].page << "/" << expected[i].subcode);
    EXPECT_EQ(after[i].page, expected[i].page);
    EXPECT_EQ(after[i].subcode, expected[i].subcode);
    // Rows are optional, so a row missing on one side only also counts as a difference.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(after[i].rows[r], expected[i].rows[r]) << r;
  }
}

// The three pages lie in different magazines. A filter that waited for the next header of magazine
// 2 would go on dropping and lose 0x323.
TEST_F(PageDropFilter, InSerialModeAnyHeaderEndsTheDroppedPage) {
  // Serial stream: 121, 222 (dropped), 323; the rows after 323's header belong to 323.
  std::vector<uint8_t> bytes;
  uint8_t text[32];
  std::memset(text, ' ', 32);
  for (int page : {0x121, 0x222, 0x323}) {
    sim::PageContent p;
    p.page = page;
    p.control.serial = true;
    p.rows[1] = sim::make_row("row one");
    for (const sim::Packet& pk : sim::build_page_packets(p, text))
      bytes.insert(bytes.end(), pk.begin(), pk.end());
  }
  sim::PageDropFilter filter(std::make_unique<sim::T42Player>(bytes, false), 0x222);
  std::vector<simtest::CollectedPage> pages = collect(filter, 100);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].page, 0x121);
  EXPECT_EQ(pages[1].page, 0x323);
  EXPECT_TRUE(pages[1].rows[1].has_value());
}

}  // namespace
