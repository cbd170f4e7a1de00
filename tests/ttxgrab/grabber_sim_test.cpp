// The whole library on the simulated bus card: a recorded broadcast, pages requested and read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "grabber_fixture.h"
#include "platform/sys/clock.h"
#include "platform/sys/port_io.h"
#include "sim/adapter.h"
#include "sim/bus_card.h"
#include "sim/packet_source.h"
#include "support/test_data.h"

namespace ttxgrab_test {
namespace {

constexpr uint16_t kBase = 0x300;
constexpr uint16_t kChannelOneWord = 0x0101;  // Record's word for channel 1

// A recorded service played round and round.
class LoopedRecording final : public sim::PacketSource {
 public:
  explicit LoopedRecording(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      uint8_t p[sim::kPacketSize];
      while (std::fread(p, 1, sizeof p, f) == sizeof p) data_.insert(data_.end(), p, p + sizeof p);
      std::fclose(f);
    }
  }
  bool empty() const { return data_.empty(); }
  bool next_packet(uint8_t packet[sim::kPacketSize]) override {
    std::memcpy(packet, data_.data() + pos_, sim::kPacketSize);
    pos_ = (pos_ + sim::kPacketSize) % data_.size();
    return true;
  }

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

class GrabberOnSimulatedCard : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ASSERT_TRUE(quotix_test::readable(kRecording));
    ASSERT_FALSE(source_.empty()) << kRecording;
    write_record(Record().port_type(0).base(kBase));
    adapter_.transmission().add_service(kChannelOneWord, &source_, "recorded");
    adapter_.transmission().restart(platform::now_ms());
    // As a host program installs a card in the shared library.
    ttxgrab_set_port_reader(
        [](void* card, uint16_t port) { return static_cast<sim::BusCard*>(card)->read_port(port); }, &card_);
  }
  void TearDown() override {
    ttxgrab_set_port_reader(nullptr, nullptr);
    TempDirTest::TearDown();
  }
  // Polls every 100 ms of fake time until the page comes; false after `limit_ms`.
  bool wait_page(TtxHandle h, uint32_t limit_ms) {
    for (uint32_t t = 0; t < limit_ms; t += 100) {
      if (PAGEREADY(h)) return true;
      clock_->advance(100);
    }
    return false;
  }

  platform::ScopedFakeClock clock_{1000};
  const std::string kRecording = quotix_test::recording_path(quotix_test::kSharePagesRecording);
  LoopedRecording source_{kRecording};
  sim::Adapter adapter_{sim::TunerKind::kPll};
  sim::BusCard card_{adapter_.bus(), kBase};
};

TEST_F(GrabberOnSimulatedCard, PriceIndexPageArrivesWithAMatchingCheckWord) {
  TtxHandle a = OPENTTXGRABBER();
  ASSERT_NE(a, 0);
  TtxHandle b = OPENTTXGRABBER();
  SETPAGENO(a, 1, 201, -1, 10);
  SETPAGENO(b, 1, 221, -1, 10);
  ASSERT_TRUE(wait_page(a, 120000));
  uint8_t page[1000];
  uint16_t check = READPAGE(a, page);
  EXPECT_EQ(check, READTXCRC(a)) << "the page as read equals the page as sent";
  EXPECT_NE(check, 0);
  // Row 0 begins with the library's status text for the request; the rows are the index page.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(page + 2), 4), "P201");
  std::string text(reinterpret_cast<char*>(page), sizeof page);
  EXPECT_NE(text.find("SHARECHECK"), std::string::npos);

  ASSERT_TRUE(wait_page(b, 120000));
  READPAGE(b, page);
  EXPECT_EQ(READPAGE(b, page), READTXCRC(b));

  uint8_t top[40];
  EXPECT_EQ(READHEADER(a, top), 1);
  CLOSETTXGRABBER(a);
  CLOSETTXGRABBER(b);
}

// A client that reads only headers while the tuner settles (as the download polls) sees the
// settle end on time even though every read fails: nothing is on air on channel 2, so no
// header ever has a clock.
TEST_F(GrabberOnSimulatedCard, SettleEndsAfter800MsThoughEveryHeaderReadFails) {
  TtxHandle a = OPENTTXGRABBER();
  ASSERT_NE(a, 0);
  const uint32_t tuned = platform::now_ms();
  SETPAGENO(a, 2, 100, -1, 10);
  adapter_.bus().clear_log();
  uint32_t settled_after = 0;
  uint8_t top[40];
  for (int i = 0; i < 300 && settled_after == 0; ++i) {
    EXPECT_EQ(READHEADER(a, top), 0);
    if (adapter_.bus().log_text().find("{C2 8E}") != std::string::npos)
      settled_after = platform::now_ms() - tuned;
    clock_->advance(10);
  }
  ASSERT_GE(settled_after, 800u);
  EXPECT_LE(settled_after, 810u) << "the PLL tuner is calmed when the 800 ms are over";
  // Then the four circuits are armed for the requested page.
  const std::string log = adapter_.bus().log_text();
  const std::string after = log.substr(log.find("{C2 8E}"));
  for (const char* arm :
       {"{22 08 00 19 08 10}", "{22 08 01 19 08 10}", "{22 08 02 19 08 10}", "{22 08 03 19 08 10}"})
    EXPECT_NE(after.find(arm), std::string::npos) << arm;
  CLOSETTXGRABBER(a);
}

}  // namespace
}  // namespace ttxgrab_test
