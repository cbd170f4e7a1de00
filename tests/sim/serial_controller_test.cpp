// The serial controller: command bytes in, the bus link's I2C messages performed, replies out.
#include "sim/serial_controller.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "sim/adapter.h"
#include "sim/packets.h"

namespace {

using Bytes = std::vector<uint8_t>;

class SerialControllerTest : public ::testing::Test {
 protected:
  explicit SerialControllerTest(sim::TunerKind kind = sim::TunerKind::kPll)
      : adapter_(kind), controller_(adapter_) {
    adapter_.bus().clear_log();
  }
  Bytes command(const Bytes& bytes) {
    Bytes reply;
    for (uint8_t b : bytes) controller_.receive(b, reply);
    return reply;
  }
  void feed(const std::vector<simtest::Packet>& packets) {
    for (const simtest::Packet& p : packets) adapter_.decoder().receive_packet(p.data());
  }

  platform::ScopedFakeClock clock_;
  sim::Adapter adapter_;
  sim::SerialController controller_;
};

TEST_F(SerialControllerTest, EveryCommandAnswersWithItsReplyLength) {
  struct Case {
    const char* name;
    Bytes bytes;
    size_t reply;
  };
  const Case cases[] = {
      {"probe after 00", {0x00, 0x81}, 1},
      {"tune", {0x82, 0x13, 0x88}, 1},
      {"request", {0x83, 0x01, 0x01, 0x02, 0x03, 0x16, 0x16, 0x16, 0x16}, 1},
      {"found", {0x84, 0x02}, 1},
      {"row read", {0x85, 0x05, 0x10}, 40},
      {"page read", {0x86, 0x03}, 962},
      {"arm", {0x87, 0x00}, 1},
      {"hold", {0x88, 0x01}, 1},
      {"sub-code", {0x8A, 0x02}, 2},
      {"EEPROM", {0x93, 0x00}, 1},
      {"unknown 80", {0x80}, 0},
      {"unknown 89", {0x89}, 0},
      {"00 alone", {0x00}, 0},
      {"parameters not yet complete", {0x83, 0x00, 0x01, 0x02}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(command(c.bytes).size(), c.reply);
    clock_->advance(sim::SerialController::kCommandTimeoutMs);  // drops what is left over
  }
}

TEST_F(SerialControllerTest, ParameterBytesAreTakenWhateverTheirValue) {
  // 0x87 as the circuit parameter of 0x88 is a parameter, not a command.
  EXPECT_EQ(command({0x88, 0x87}).size(), 1u);
  EXPECT_EQ(adapter_.bus().log_text(), "{22 02 30 00}");  // 0x87 & 3 = circuit 3
}

TEST_F(SerialControllerTest, APartialCommandIsDroppedAfterItsTimeOut) {
  EXPECT_TRUE(command({0x85, 0x00}).empty());
  clock_->advance(sim::SerialController::kCommandTimeoutMs - 1);
  EXPECT_EQ(command({0x00}).size(), 40u);  // still in time: the 00 is the row number
  EXPECT_TRUE(command({0x85, 0x00}).empty());
  clock_->advance(sim::SerialController::kCommandTimeoutMs);
  EXPECT_EQ(command({0x00, 0x81}).size(), 1u);  // back in step for the probe
}

TEST_F(SerialControllerTest, CommandsPerformTheBusLinksMessages) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* messages;
  };
  const Case cases[] = {
      {"tune 5000", {0x82, 0x13, 0x88}, "{C2 0F A0 CE D7}"},
      {"tune 10000: top band", {0x82, 0x27, 0x10}, "{C2 1F 40 CE 37}"},
      {"tune 2000: low band", {0x82, 0x07, 0xD0}, "{C2 06 40 CE E7}"},
      {"tune 0", {0x82, 0x00, 0x00}, "{C2 8E FF}"},
      {"arm 2", {0x87, 0x02}, "{22 08 02 19 08 10}"},
      {"hold 1", {0x88, 0x01}, "{22 02 10 00}"},
      {"request 123 on 1",
       {0x83, 0x01, 0x01, 0x02, 0x03, 0x16, 0x16, 0x16, 0x16},
       "{22 02 10 19 12 13 06 06 06 06} {22 08 01 00 00 20 08 50 31 32 33 09}"},
      {"request 8xx any page on 3",
       {0x83, 0x03, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10},
       "{22 02 30 18 00 00 00 00 00 00} {22 08 03 00 00 20 20 50 38 78 78 09}"},
      // Cleared memory has bit 4 clear: a circuit never armed reads as arrived, and is armed.
      {"found, never armed", {0x84, 0x00}, "{22 08 00 19 08} {23 20} {22 08 00 19 08 10}"},
      {"found, armed", {0x84, 0x00}, "{22 08 00 19 08} {23 10}"},
      {"sub-code", {0x8A, 0x01}, "{22 08 01 19 02} {23 20} {23 20} {23 20}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adapter_.bus().clear_log();
    command(c.bytes);
    EXPECT_EQ(adapter_.bus().log_text(), c.messages);
  }
}

class BandTunerSerialTest : public SerialControllerTest {
 protected:
  BandTunerSerialTest() : SerialControllerTest(sim::TunerKind::kBand) {}
};

TEST_F(BandTunerSerialTest, TuneUsesTheSubAddressedTuner) {
  struct Case {
    Bytes bytes;
    const char* messages;
  };
  const Case cases[] = {
      {{0x82, 0x13, 0x88}, "{C0 28 FA} {C0 93 88} {C0 2A 04}"},
      {{0x82, 0x27, 0x00}, "{C0 28 F9} {C0 A7 00} {C0 2A 04}"},
      {{0x82, 0x0B, 0xAC}, "{C0 28 FC} {C0 8B AC} {C0 2A 04}"},
      {{0x82, 0x00, 0x00}, "{C0 28 FC} {C0 80 00} {C0 2A 04}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages);
    adapter_.bus().clear_log();
    EXPECT_EQ(command(c.bytes), Bytes{1});
    EXPECT_EQ(adapter_.bus().log_text(), c.messages);
  }
}

TEST_F(SerialControllerTest, ProbeInitialisesTheDecoderAndReadsItsCheckTextBack) {
  feed({simtest::header(100, 0, "OLD HEADER")});
  EXPECT_EQ(command({0x00, 0x81}), Bytes{0});
  Bytes row0 = command({0x85, 0x00, 0x00});
  EXPECT_EQ(std::string(row0.begin() + 12, row0.begin() + 28), "NO AERIAL SIGNAL");
  EXPECT_EQ(row0[37], ' ');  // no clock yet
  EXPECT_EQ(row0[38], ' ');
  std::string log = adapter_.bus().log_text();
  EXPECT_EQ(log.rfind("{00 06} {22 01 02 00 00} {22 01 14} {22 08 0F} {22 08 0E}", 0), 0u) << log;
}

TEST_F(SerialControllerTest, FoundReportsEachArrivalOnceAndSubCodeReadsRow25) {
  command({0x83, 0x02, 0x04, 0x05, 0x06, 0x16, 0x16, 0x16, 0x16});
  command({0x87, 0x02});
  EXPECT_EQ(command({0x84, 0x02}), Bytes{0});
  feed({simtest::header(456, 0x0123, "PAGE 456")});
  adapter_.bus().clear_log();
  EXPECT_EQ(command({0x84, 0x02}), Bytes{1});
  EXPECT_EQ(adapter_.bus().log_text(), "{22 08 02 19 08} {23 00} {22 08 02 19 08 10}");
  EXPECT_EQ(command({0x84, 0x02}), Bytes{0});  // armed again by the found test
  EXPECT_EQ(command({0x8A, 0x02}), (Bytes{0x00, 123}));
  feed({simtest::header(456, 0x0123, "PAGE 456")});
  EXPECT_EQ(command({0x84, 0x02}), Bytes{1});
}

TEST_F(SerialControllerTest, PageReadSendsRows0To23AndTheCheckWordOverRows1To25) {
  command({0x83, 0x01, 0x02, 0x02, 0x01, 0x16, 0x16, 0x16, 0x16});
  feed({simtest::header(221, 0, "SHARES  221  09:41:07"), simtest::row(2, 1, "Row one"),
        simtest::row(2, 23, "Row twenty-three"), simtest::row(2, 24, "Prompts"),
        simtest::row(2, 25, "Packet 25"), simtest::links_packet(2, 0x1234)});
  feed({simtest::header(100, 0, "CLOCK IS FROM CHAPTER 0  12:34:56")});  // a later header's clock
  Bytes page = command({0x86, 0x01});
  ASSERT_EQ(page.size(), 962u);
  // The check word as a plain reading of the rows: header 8-31, rows 1-23, 24 and 25 from
  // the extension chapter.
  const uint8_t* rows[26] = {};
  Bytes stored[26];
  for (int r = 0; r <= 25; ++r) {
    stored[r] = command({0x85, 0x01, static_cast<uint8_t>(r)});
    rows[r] = stored[r].data();
  }
  uint16_t expected = sim::page_check_word(rows);
  EXPECT_EQ(page[960] << 8 | page[961], expected);
  EXPECT_EQ(stored[24][0], sim::with_odd_parity('P'));  // extension rows keep all 8 bits
  // Header bytes keep bit 7; text rows arrive without it.
  EXPECT_EQ(page[8], sim::with_odd_parity('S'));
  EXPECT_EQ(page[40], 'R');
  EXPECT_EQ(std::string(page.begin() + 32, page.begin() + 40),
            std::string(stored[0].begin() + 32, stored[0].end()));
  // The transmitted check word is raw in row 16 of chapter 5.
  Bytes links = command({0x85, 0x05, 0x10});
  EXPECT_EQ(links[38] << 8 | links[39], 0x1234);
}

TEST_F(SerialControllerTest, EepromReadGivesZeroWhileTheChipIsBusy) {
  EXPECT_EQ(command({0x93, 0x00}), Bytes{'T'});
  adapter_.bus().send({0xA0, 0x20, 0x77});
  EXPECT_EQ(command({0x93, 0x20}), Bytes{0});  // the clock stands still: never ready
  clock_->advance(sim::Eeprom::kWriteMs);
  EXPECT_EQ(command({0x93, 0x20}), Bytes{0x77});
}

// The controller's UART on a real pseudo-terminal, paced by the (fake) clock.
class SerialLineTest : public SerialControllerTest {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    host_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(host_, 0);
    termios t{};
    tcgetattr(host_, &t);
    cfmakeraw(&t);
    tcsetattr(host_, TCSANOW, &t);
    line_ = std::make_unique<sim::SerialLine>(controller_, master_);
  }
  void TearDown() override {
    line_.reset();
    if (host_ >= 0) close(host_);
    if (master_ >= 0) close(master_);
  }
  // Reads what has reached the host end; the pseudo-terminal hands bytes over with a small
  // delay of its own, so wait for input (poll) rather than read once.
  size_t drain() {
    uint8_t buf[2048];
    size_t total = 0;
    pollfd p{host_, POLLIN, 0};
    while (poll(&p, 1, 50) > 0) {
      ssize_t n = read(host_, buf, sizeof buf);
      if (n <= 0) break;
      total += static_cast<size_t>(n);
    }
    return total;
  }
  int master_ = -1, host_ = -1;
  std::unique_ptr<sim::SerialLine> line_;
};

TEST_F(SerialLineTest, RepliesLeaveAtAboutOneMillisecondAByte) {
  const uint8_t page_read[] = {0x86, 0x00};
  ASSERT_EQ(write(host_, page_read, sizeof page_read), 2);
  line_->pump();
  EXPECT_EQ(drain(), 0u);  // the first byte needs 1.04 ms on the line
  clock_->advance(500);
  line_->pump();
  EXPECT_EQ(drain(), 480u);  // 500 ms / (10 bits / 9600 baud)
  clock_->advance(500);
  line_->pump();
  EXPECT_EQ(drain(), 480u);
  clock_->advance(3);
  line_->pump();
  EXPECT_EQ(drain(), 2u);
  EXPECT_EQ(line_->pending(), 0u);
}

}  // namespace
