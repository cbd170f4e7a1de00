// Tuners, the broadcast's timing and faults, through the adapter board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "sim/adapter.h"
#include "sim/packets.h"

namespace {

using simtest::ListSource;
using simtest::Packet;

// A small carousel on magazine 1: pages 100-104, one row each; the header says which service.
std::vector<Packet> carousel(const std::string& service) {
  std::vector<Packet> v;
  // One round is 5 pages of 2 packets, 10 packets in all; the timing in the tests below relies on
  // this.
  for (int page = 100; page <= 104; ++page) {
    v.push_back(simtest::header(page, 0, service + " " + std::to_string(page)));
    v.push_back(simtest::row(1, 1, "row of " + std::to_string(page)));
  }
  return v;
}

// The fake clock is declared before the adapter so that it is in place when the adapter is built
// and is still there when the adapter is destroyed.
class BroadcastTest : public ::testing::Test {
 protected:
  explicit BroadcastTest(sim::TunerKind kind = sim::TunerKind::kPll)
      : adapter_(kind), one_(carousel("ONE"), true), two_(carousel("TWO"), true) {
    // Services are addressed by the order they are added: 0 is ONE and 1 is TWO.
    adapter_.transmission().add_service(5000, &one_, "one");
    adapter_.transmission().add_service(7500, &two_, "two");
  }
  // Chapter 0 row 0 columns 8-10: the rolling header names the service received.
  std::string heard() {
    // Sets the read position through register 8 (chapter 0, row 0, column 8); the three bytes are
    // then read from 0x23. Bit 7 is masked off to leave plain characters.
    adapter_.bus().send({0x22, 0x08, 0x00, 0x00, 0x08});
    uint8_t b[3];
    adapter_.bus().receive(0x23, b, 3);
    std::string s;
    for (uint8_t c : b) s += static_cast<char>(c & 0x7F);
    return s;
  }
  // Adding 8 to the chapter number clears that chapter, after which heard() returns three spaces
  // until a new header arrives.
  void clear_chapter0() { adapter_.bus().send({0x22, 0x08, 0x08}); }

  platform::ScopedFakeClock clock_;
  sim::Adapter adapter_;
  ListSource one_, two_;
};

TEST_F(BroadcastTest, PllTuningWordSelectsTheServiceAfterTheSettlingTime) {
  struct Case {
    const char* name;
    std::vector<uint8_t> message;
    const char* heard;
  };
  // The PLL word is four fifths of the service's tuning number: 0x0FA0 is 4000 for 5000, and
  // 0x1770 is 6000 for 7500. The near miss 0x0F94 is 3988, 12 steps short. The divider and control
  // pairs may come in either order.
  const Case cases[] = {
      {"5000", {0xC2, 0x0F, 0xA0, 0xCE, 0xD7}, "ONE"},
      {"7500", {0xC2, 0x17, 0x70, 0xCE, 0xD7}, "TWO"},
      {"control first", {0xC2, 0xCE, 0xD7, 0x17, 0x70}, "TWO"},
      {"no service at 6000", {0xC2, 0x12, 0xC0, 0xCE, 0xD7}, "   "},
      {"5000 in the wrong band", {0xC2, 0x0F, 0xA0, 0xCE, 0x37}, "   "},
      {"word 12 below 5000", {0xC2, 0x0F, 0x94, 0xCE, 0xD7}, "   "},
      {"no channel", {0xC2, 0x8E, 0xFF}, "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adapter_.bus().send(c.message.data(), c.message.size());
    clock_->advance(sim::Tuner::kDefaultSettleMs - 1);
    clear_chapter0();
    clock_->advance(100);  // settled now, but nothing was received before
    clear_chapter0();
    EXPECT_EQ(heard(), "   ");
    // At 800 packets a second, 100 ms carry 80 packets, or eight rounds of the carousel, so a
    // tuned service is sure to have sent its headers.
    clock_->advance(100);
    EXPECT_EQ(heard(), c.heard);
  }
}

TEST_F(BroadcastTest, AServiceOffAirIsHeardByNobodyUntilItReturns) {
  adapter_.bus().send({0xC2, 0x0F, 0xA0, 0xCE, 0xD7});
  clock_->advance(sim::Tuner::kDefaultSettleMs);
  // Brings the transmission up to the present before the switch, so that packets already due do
  // not count towards the 800 expected below.
  adapter_.pump();
  adapter_.transmission().set_on_air(0, false);
  uint64_t sent = adapter_.transmission().packets_sent(0);
  clear_chapter0();
  clock_->advance(1000);
  EXPECT_EQ(heard(), "   ");
  EXPECT_EQ(adapter_.transmission().packets_sent(0) - sent, 800u);  // the carousel runs on
  adapter_.transmission().set_on_air(0, true);
  clock_->advance(100);
  EXPECT_EQ(heard(), "ONE");
}

class BandTunerBroadcastTest : public BroadcastTest {
 protected:
  BandTunerBroadcastTest() : BroadcastTest(sim::TunerKind::kBand) {}
};

TEST_F(BandTunerBroadcastTest, DividerAndBandSelectTheService) {
  struct Case {
    const char* name;
    uint8_t band;
    uint16_t word;
    const char* heard;
  };
  const Case cases[] = {
      {"5000", 0xFA, 5000, "ONE"},
      {"7500", 0xFA, 7500, "TWO"},
      {"7500 in the top band", 0xF9, 7500, "   "},
      {"no service at 6000", 0xFA, 6000, "   "},
      {"word 0", 0xFC, 0, "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adapter_.bus().send({0xC0, 0x28, c.band});
    // The top bit of the high byte marks the message as a divider: 5000 is 0x1388 and goes out as
    // 0x93 0x88. Unlike the PLL word, the number is sent unscaled.
    adapter_.bus().send(
        {0xC0, static_cast<uint8_t>((c.word >> 8) | 0x80), static_cast<uint8_t>(c.word & 0xFF)});
    adapter_.bus().send({0xC0, 0x2A, 0x04});
    clock_->advance(sim::Tuner::kDefaultSettleMs);
    clear_chapter0();
    clock_->advance(100);
    EXPECT_EQ(heard(), c.heard);
  }
}

TEST_F(BroadcastTest, PacketsFlowAtTheirRateOnThePlatformClock) {
  sim::Transmission& t = adapter_.transmission();
  struct Case {
    const char* name;
    double speed;
    std::vector<uint32_t> steps_ms;
    uint64_t packets;
  };
  // At 0.8 packets a millisecond, ten steps of 1 ms must add up to 8, where rounding each step
  // down would give none. The idle hour is cut to 60 seconds, 60 * 800 = 48000.
  const Case cases[] = {
      {"one second: 16 a field, 50 fields", 1, {1000}, 800},
      {"fractions carry over", 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 8},
      {"four times as fast", 4, {250}, 800},
      {"a long idle spell sends only the last minute", 1, {3600000}, 48000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.set_speed(c.speed);
    adapter_.pump();
    // One baseline serves both services, as they have run at the same rate from the same start.
    uint64_t before = t.packets_sent(0);
    for (uint32_t ms : c.steps_ms) {
      clock_->advance(ms);
      adapter_.pump();
    }
    EXPECT_EQ(t.packets_sent(0) - before, c.packets);
    EXPECT_EQ(t.packets_sent(1) - before, c.packets);  // untuned services go on too
  }
}

TEST_F(BroadcastTest, NoiseIsSeededAndRepeatsExactly) {
  // Each run builds its own clock, adapter and source, so the seed is the only thing that can make
  // two results differ.
  auto run = [](uint64_t seed) {
    platform::ScopedFakeClock clock;
    sim::Adapter adapter;
    ListSource source(carousel("ONE"), true);
    adapter.transmission().add_service(5000, &source);
    adapter.transmission().set_noise(0.002, 0.01, seed);
    adapter.bus().send({0xC2, 0x0F, 0xA0, 0xCE, 0xD7});
    clock->advance(sim::Tuner::kDefaultSettleMs);
    adapter.pump();
    uint64_t before = adapter.decoder().packets_received();
    clock->advance(10000);
    adapter.pump();
    return std::make_pair(adapter.decoder().packets_received() - before, adapter.decoder().packets_lost());
  };
  auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Ten seconds carry 8000 packets; a loss of 1 % leaves about 7920, inside the two bounds.
  EXPECT_LT(a.first, 8000u);  // about 1 % lost on the way
  EXPECT_GT(a.first, 7800u);
  EXPECT_GT(a.second, 0u);  // and some with address bytes beyond repair
}

TEST_F(BroadcastTest, ANeverBroadcastPageAndItsRowsStayOffAir) {
  adapter_.transmission().set_never_page(0, 102);
  std::vector<int> pages;
  std::vector<std::string> rows;
  adapter_.transmission().set_observer([&](int service, const uint8_t* p) {
    if (service != 0) return;
    // The first byte holds the magazine in its low three bits and the lowest row bit above them;
    // the second holds the other row bits. Row 1 of magazine 1 decodes to 9 and 0, and 9 >> 3
    // gives 1.
    int row = (sim::hamming84_decode(p[0]) >> 3) | (sim::hamming84_decode(p[1]) << 1);
    if (row == 0)
      pages.push_back(100 + sim::hamming84_decode(p[2]));
    else
      rows.push_back(std::string(1, static_cast<char>(p[2 + 7] & 0x7F)) + static_cast<char>(p[2 + 9] & 0x7F));
  });
  adapter_.pump();
  // Without page 102 a round is 8 packets, so two rounds are 16 packets, or 20 ms.
  clock_->advance(16 * 1000 / 800);  // two rounds of the carousel without the page
  adapter_.pump();
  EXPECT_EQ(pages, (std::vector<int>{100, 101, 103, 104, 100, 101, 103, 104}));
  EXPECT_EQ(rows.size(), 8u);
  // The observer keeps characters 7 and 9 of the row text, the first and last digits of the page
  // number, so page 102 would appear as "12".
  for (const std::string& r : rows) EXPECT_NE(r, "12");  // "row of 102" never goes out
}

}  // namespace
