// The bus card: port reads bit by bit in, I2C messages, acknowledges and data out.
#include "sim/bus_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/sys/port_io.h"
#include "sim/adapter.h"
#include "sim/packets.h"
#include "sim/serial_controller.h"
#include "sim/teletext_coding.h"

namespace {

constexpr uint16_t kBase = 0x340;

// A master that drives the card by port reads only, step by step as the host library does:
// reading base + k sets SCL to bit 1 of k and SDA to bit 0 of k.
class BitMaster {
 public:
  explicit BitMaster(uint16_t base) : base_(base) {}

  uint8_t in(int k) {
    trace_.push_back(k);
    sda_ = k & 1;
    return platform::read_port(static_cast<uint16_t>(base_ + k));
  }
  void start() { in(3), in(2); }
  void stop() { in(1), in(0), in(2), in(3); }
  // True when the slave acknowledged.
  bool write(uint8_t byte) {
    for (int i = 7; i >= 0; --i) {
      int bit = (byte >> i) & 1;
      in(sda_);  // clock low, data as it was
      in(bit);   // data, clock low
      in(2 | bit);
    }
    in(sda_);
    in(1);
    in(3);
    return (in(3) & 0x80) == 0;
  }
  uint8_t read() {
    in(0);
    uint8_t v = 0;
    for (int i = 0; i < 8; ++i) {
      in(1);
      v = static_cast<uint8_t>(v << 1 | ((in(3) & 0x80) ? 1 : 0));
    }
    return v;
  }
  void ack() { in(1), in(0), in(2); }
  void nack() { in(1), in(3); }
  bool message(const std::vector<uint8_t>& bytes) {
    start();
    bool all = true;
    for (uint8_t b : bytes) all = write(b) && all;
    stop();
    return all;
  }
  std::vector<uint8_t> read_message(uint8_t address, size_t n) {
    start();
    write(address);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n; ++i) {
      out.push_back(read());
      if (i + 1 < n)
        ack();
      else
        nack();
    }
    stop();
    return out;
  }
  std::vector<int>& trace() { return trace_; }

 private:
  uint16_t base_;
  int sda_ = 1;
  std::vector<int> trace_;
};

class BusCardTest : public ::testing::Test {
 protected:
  explicit BusCardTest(sim::TunerKind kind = sim::TunerKind::kPll)
      : adapter_(kind), card_(adapter_.bus(), kBase), master_(kBase) {
    platform::set_port_reader(&card_);
  }
  ~BusCardTest() override { platform::set_port_reader(nullptr); }

  platform::ScopedFakeClock clock_;
  sim::Adapter adapter_;
  sim::BusCard card_;
  BitMaster master_;
};

TEST_F(BusCardTest, BitSequencesBecomeMessagesWithTheirAcknowledges) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool acked;
    const char* logged;
  };
  const Case cases[] = {
      {"general call", {0x00, 0x06}, true, "{00 06}"},
      {"decoder registers 1-3", {0x22, 0x01, 0x02, 0x00, 0x00}, true, "{22 01 02 00 00}"},
      {"arm circuit 2", {0x22, 0x08, 0x02, 0x19, 0x08, 0x10}, true, "{22 08 02 19 08 10}"},
      {"PLL tuner", {0xC2, 0x0F, 0xA0, 0xCE, 0xD7}, true, "{C2 0F A0 CE D7}"},
      {"no tuner at C0 here", {0xC0, 0x2A, 0x01}, false, "{C0- 2A- 01-}"},
      {"nothing at 0x24", {0x24}, false, "{24-}"},
      {"EEPROM address", {0xA0, 0x10}, true, "{A0 10}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adapter_.bus().clear_log();
    EXPECT_EQ(master_.message(c.bytes), c.acked);
    EXPECT_EQ(adapter_.bus().log_text(), c.logged);
  }
}

TEST_F(BusCardTest, AcknowledgeHoldsSdaLowOnBothReadsOfPort3) {
  // After the 8th bit: clock low, 1, 3, 3. The slave pulls SDA down from the falling edge.
  master_.start();
  for (int i = 7; i >= 0; --i) {
    int bit = (0x22 >> i) & 1;
    master_.in(bit);
    master_.in(2 | bit);
  }
  EXPECT_EQ(master_.in(0), 0x7F);  // clock low: acknowledge on the line already
  EXPECT_EQ(master_.in(1), 0x7F);  // master released SDA, slave holds it
  EXPECT_EQ(master_.in(3), 0x7F);
  EXPECT_EQ(master_.in(3), 0x7F);
  EXPECT_EQ(master_.in(1), 0xFF);  // falling edge after the 9th clock: released
  master_.stop();
  // Nobody at 0x26: SDA stays high.
  master_.start();
  EXPECT_FALSE(master_.write(0x26));
  master_.stop();
}

TEST_F(BusCardTest, WritesAndReadsDecoderMemoryBitByBit) {
  ASSERT_TRUE(master_.message({0x22, 0x08, 0x02, 0x03, 0x05, 'H', 'E', 'L', 'L', 'O'}));
  ASSERT_TRUE(master_.message({0x22, 0x08, 0x02, 0x03, 0x05}));
  // One-byte reads, each its own message, continue at the next column.
  std::string one_by_one;
  for (int i = 0; i < 5; ++i) one_by_one += static_cast<char>(master_.read_message(0x23, 1)[0]);
  EXPECT_EQ(one_by_one, "HELLO");
  // A row read: 40 bytes acknowledged and one more dropped with a not-acknowledge.
  ASSERT_TRUE(master_.message({0x22, 0x08, 0x02, 0x03, 0x00}));
  std::vector<uint8_t> row = master_.read_message(0x23, 41);
  EXPECT_EQ(std::string(row.begin() + 5, row.begin() + 10), "HELLO");
  EXPECT_EQ(row[0], ' ');
  const sim::I2cMessage& m = adapter_.bus().log().back();
  EXPECT_TRUE(m.is_read());
  EXPECT_EQ(m.bytes.size(), 42u);
  EXPECT_TRUE(m.acked[40]);
  EXPECT_FALSE(m.acked[41]);
  EXPECT_TRUE(m.stopped);
}

TEST_F(BusCardTest, ReadBytesWithZeroBitsStillEndInAStop) {
  // 0x00 bytes keep SDA low through the data; the not-acknowledge releases it for the stop.
  ASSERT_TRUE(master_.message({0x22, 0x08, 0x01, 0x00, 0x00, 0x00, 0x00}));
  ASSERT_TRUE(master_.message({0x22, 0x08, 0x01, 0x00, 0x00}));
  EXPECT_EQ(master_.read_message(0x23, 2), (std::vector<uint8_t>{0x00, 0x00}));
  EXPECT_TRUE(adapter_.bus().log().back().stopped);
  EXPECT_TRUE(master_.message({0x22, 0x01, 0x14}));
}

TEST_F(BusCardTest, AStopInsideAByteAbandonsItAndOtherPortsChangeNothing) {
  master_.start();
  master_.in(0), master_.in(2), master_.in(0), master_.in(3);  // two bits, then a stop edge
  master_.stop();
  EXPECT_EQ(platform::read_port(kBase - 1), 0xFF);
  EXPECT_EQ(platform::read_port(kBase + 4), 0xFF);
  EXPECT_TRUE(master_.message({0x22, 0x08, 0x00, 0x19, 0x0A, 'Q'}));
  ASSERT_TRUE(master_.message({0x22, 0x08, 0x00, 0x19, 0x0A}));
  EXPECT_EQ(master_.read_message(0x23, 1)[0], 'Q');
  EXPECT_EQ(card_.port_reads(), static_cast<uint64_t>(master_.trace().size()));
}

TEST_F(BusCardTest, EepromAnswersNothingWhileItWrites) {
  auto wait_ready = [&](int attempts) {
    for (int i = 0; i < attempts; ++i) {
      master_.stop();
      master_.start();
      if (master_.write(0xA0)) return true;
    }
    return false;
  };
  ASSERT_TRUE(master_.message({0xA0, 0x40, 0x5A}));
  EXPECT_FALSE(wait_ready(20));  // no time passes between port reads here
  master_.stop();
  clock_->advance(sim::Eeprom::kWriteMs);
  ASSERT_TRUE(wait_ready(1));
  EXPECT_TRUE(master_.write(0x40));
  master_.stop();
  EXPECT_EQ(master_.read_message(0xA1, 1)[0], 0x5A);
  // The factory content is there too.
  ASSERT_TRUE(master_.message({0xA0, 0x00}));
  std::vector<uint8_t> id = master_.read_message(0xA1, 8);
  EXPECT_EQ(std::string(id.begin(), id.end()), "TELETEXT");
}

// The host's probe, bit by bit: reset, mode, chapters cleared, texts written, tuner probed,
// the check text read back.
TEST_F(BusCardTest, TheHostsProbeSequenceFindsTheDecoderWorking) {
  master_.stop();
  master_.message({0x00, 0x06});
  master_.message({0x22, 0x01, 0x02, 0x00, 0x00});
  master_.message({0x22, 0x01, 0x14});
  for (int chapter = 7; chapter >= 0; --chapter)
    master_.message({0x22, 0x08, static_cast<uint8_t>(chapter + 8)});
  std::vector<uint8_t> m = {0x22, 0x08, 0x00, 0x00, 0x0C};
  for (char c : std::string("NO AERIAL SIGNAL")) m.push_back(static_cast<uint8_t>(c));
  EXPECT_TRUE(master_.message(m));
  EXPECT_TRUE(master_.message({0x22, 0x08, 0x00, 0x19, 0x0A, 'Z', 'Y', 'X'}));
  master_.start();
  EXPECT_TRUE(master_.write(0xC2));  // PLL tuner
  master_.stop();
  EXPECT_FALSE(master_.message({0xC0, 0x2A, 0x01}));
  master_.message({0xC0, 0x29, 0xAA});
  master_.message({0x22, 0x08, 0x00, 0x19, 0x0A});
  EXPECT_EQ(master_.read_message(0x23, 1)[0], 'Z');
  master_.message({0x22, 0x08, 0x00, 0x00, 0x0C});
  std::vector<uint8_t> text = master_.read_message(0x23, 16);
  EXPECT_EQ(std::string(text.begin(), text.end()), "NO AERIAL SIGNAL");
}

// A page read over the bus (header, rows 1-23, then rows 20 and 21 of the extension chapter)
// gives the same check word as the serial controller's page read, and both match what was sent.
TEST_F(BusCardTest, BothLinksReadTheSamePageAndCheckWord) {
  std::vector<simtest::Packet> page = {
      simtest::header(221, 0x0003, "SHARES 221 Fri 18 Feb  17:30/00"),
      simtest::row(2, 1, "AAH       514       Argyll    256 - 6"),
      simtest::row(2, 2, "AB Food   552  - 2  ArjoWig   297"),
      simtest::row(2, 24, "Index  Next  Rates  Markets"),
  };
  const uint8_t* rows[26] = {};
  rows[0] = page[0].data() + 2;
  rows[1] = page[1].data() + 2;
  rows[2] = page[2].data() + 2;
  rows[24] = page[3].data() + 2;
  uint16_t sent = sim::page_check_word(rows);
  page.push_back(simtest::links_packet(2, sent));

  sim::SerialController controller(adapter_);
  std::vector<uint8_t> reply;
  for (uint8_t b : {0x83, 0x02, 0x02, 0x02, 0x01, 0x16, 0x16, 0x16, 0x16}) controller.receive(b, reply);
  for (const simtest::Packet& p : page) adapter_.decoder().receive_packet(p.data());

  // Bus link, bit by bit.
  master_.message({0x22, 0x08, 0x02, 0x00, 0x00});
  master_.start();
  master_.write(0x23);
  for (int i = 0; i < 8; ++i) master_.read(), master_.ack();
  uint16_t r = 0;
  for (int i = 0; i < 24; ++i) {
    r = sim::check_word_add(r, master_.read());
    if (i < 23) master_.ack();
  }
  master_.nack();
  master_.stop();
  for (int row = 1; row <= 25; ++row) {
    int chapter = row >= 24 ? 6 : 2;
    int at = row == 24 ? 20 : row == 25 ? 21 : row;
    master_.message({0x22, 0x08, static_cast<uint8_t>(chapter), static_cast<uint8_t>(at), 0x00});
    master_.start();
    master_.write(0x23);
    for (int i = 0; i < 40; ++i) r = sim::check_word_add(r, master_.read()), master_.ack();
    master_.read();
    master_.nack();
    master_.stop();
  }
  EXPECT_EQ(r, sent);
  master_.message({0x22, 0x08, 0x06, 0x10, 0x26});
  uint16_t transmitted = static_cast<uint16_t>(master_.read_message(0x23, 1)[0] << 8);
  transmitted = static_cast<uint16_t>(transmitted | master_.read_message(0x23, 1)[0]);
  EXPECT_EQ(transmitted, sent);

  reply.clear();
  for (uint8_t b : {0x86, 0x02}) controller.receive(b, reply);
  ASSERT_EQ(reply.size(), 962u);
  EXPECT_EQ(reply[960] << 8 | reply[961], sent);
}

class BandTunerCardTest : public BusCardTest {
 protected:
  BandTunerCardTest() : BusCardTest(sim::TunerKind::kBand) {}
};

TEST_F(BandTunerCardTest, TunerProbeTellsTheKindsApart) {
  master_.start();
  EXPECT_FALSE(master_.write(0xC2));
  master_.stop();
  EXPECT_TRUE(master_.message({0xC0, 0x2A, 0x01}));
}

}  // namespace
