// The serial link's command bytes, replies, time-out and error paths against a pty peer.
#include "ttxgrab/serial_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "grabber_fixture.h"
#include "platform/sys/clock.h"
#include "platform/sys/serial_port.h"
#include "ttxgrab/ttxgrab.h"

namespace ttxgrab_test {
namespace {

using Bytes = std::vector<uint8_t>;

// The adapter's end of the line: collects what the library sends and, once a whole command
// has come, answers with the scripted reply.
class Peer {
 public:
  bool open() {
    if (!pty_.open()) return false;
    int fl = fcntl(pty_.master_fd(), F_GETFL);
    return fcntl(pty_.master_fd(), F_SETFL, fl | O_NONBLOCK) == 0;
  }
  const std::string& path() const { return pty_.slave_path(); }
  // Replies once `after` bytes have come; hangs up instead when hang_up is set. With
  // ms_per_byte the reply goes out paced on the clock, as a UART sends it.
  void expect(size_t after, Bytes reply, bool hang_up = false, double ms_per_byte = 0) {
    received.clear();
    after_ = after;
    reply_ = std::move(reply);
    hang_up_ = hang_up;
    armed_ = true;
    ms_per_byte_ = ms_per_byte;
    sent_ = 0;
  }
  void hang_up_now() { pty_.close(); }
  // Answers every command with zero bytes of its reply length, as an idle adapter would.
  void answer_all() {
    received.clear();
    parsed_ = 0;
    armed_ = false;
    auto_ = true;
  }
  // Runs whenever the library waits (from the clock's sleep).
  void service() {
    if (pty_.master_fd() < 0) return;
    uint8_t buf[256];
    ssize_t n;
    while ((n = read(pty_.master_fd(), buf, sizeof buf)) > 0) received.insert(received.end(), buf, buf + n);
    if (auto_) {
      answer_commands();
      return;
    }
    if (paced_) {
      send_due();
      return;
    }
    if (!armed_ || received.size() < after_) return;
    armed_ = false;
    if (ms_per_byte_ > 0) {
      paced_ = true;
      paced_from_ = platform::now_ms();
      send_due();
      return;
    }
    if (hang_up_) {
      pty_.close();
      return;
    }
    if (reply_.empty()) return;
    ASSERT_EQ(write(pty_.master_fd(), reply_.data(), reply_.size()), static_cast<ssize_t>(reply_.size()));
    crossed(reply_.size());
  }

  Bytes received;
  // The library's end of the line, watched until a reply has reached it.
  std::function<int()> watched_fd = [] { return -1; };

 private:
  void answer_commands() {
    while (parsed_ < received.size()) {
      uint8_t c = received[parsed_];
      int params = c == 0x82 ? 2 : c == 0x83 ? 8 : c == 0x85 ? 2 : c == 0x81 || c == 0x00 ? 0 : 1;
      if (parsed_ + 1 + params > received.size()) return;
      parsed_ += 1 + params;
      if (c == 0x00) continue;  // the probe's lead-in byte
      size_t len = c == 0x85 ? 40 : c == 0x86 ? 962 : c == 0x8A ? 2 : 1;
      reply_.assign(len, 0);
      ASSERT_EQ(write(pty_.master_fd(), reply_.data(), len), static_cast<ssize_t>(len));
      crossed(len);
    }
  }

  // Waits for the kernel to move `n` bytes to the library's side, so that the fake clock
  // cannot run out first.
  void crossed(size_t n) {
    for (long i = 0; i < 50000000 && watched_fd() >= 0; ++i) {
      int waiting = 0;
      if (ioctl(watched_fd(), FIONREAD, &waiting) != 0 || waiting >= static_cast<int>(n)) break;
      sched_yield();
    }
  }

  // The bytes of a paced reply whose time has come.
  void send_due() {
    const double elapsed = static_cast<double>(platform::now_ms() - paced_from_);
    size_t due = std::min(reply_.size(), static_cast<size_t>(elapsed / ms_per_byte_) + 1);
    if (due > sent_) {
      ASSERT_EQ(write(pty_.master_fd(), reply_.data() + sent_, due - sent_),
                static_cast<ssize_t>(due - sent_));
      sent_ = due;
      crossed(sent_);  // the library reads nothing before the whole reply is there
    }
    if (sent_ == reply_.size()) paced_ = false;
  }

  platform::PseudoTerminal pty_;
  bool auto_ = false;
  size_t parsed_ = 0;
  size_t after_ = 0;
  Bytes reply_;
  bool hang_up_ = false;
  bool armed_ = false;
  double ms_per_byte_ = 0;
  bool paced_ = false;  // a paced reply is going out
  uint32_t paced_from_ = 0;
  size_t sent_ = 0;
};

// A fake clock whose waits let the peer answer.
class PeerClock final : public platform::Clock {
 public:
  explicit PeerClock(Peer* p) : peer_(p) {}
  uint32_t now_ms() override { return fake_.now_ms(); }
  uint32_t ticks() override { return fake_.ticks(); }
  platform::LocalTime local_time() override { return fake_.local_time(); }
  void sleep_ms(uint32_t ms) override {
    peer_->service();
    fake_.advance(ms);
  }

 private:
  Peer* peer_;
  platform::FakeClock fake_{0};
};

struct Shown {
  int kind;
  std::string text, caption;
};

class SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_.open());
    platform::set_clock(&clock_);
    ttxgrab_set_message_hook(
        [](void* ctx, int kind, const char* text, const char* caption) {
          static_cast<std::vector<Shown>*>(ctx)->push_back({kind, text ? text : "", caption ? caption : ""});
        },
        &shown_);
    setenv("TTXGRAB_COM2", peer_.path().c_str(), 1);
    ttxgrab::LinkSettings s;
    s.port_type = 2;
    link_.configure(s);
    peer_.watched_fd = [this] { return link_.fd(); };
    peer_.expect(2, {0x5A});
    ASSERT_EQ(link_.LinkProbe(), 0);
    EXPECT_EQ(peer_.received, (Bytes{0x00, 0x81}));
  }
  void TearDown() override {
    link_.close();
    ttxgrab_set_message_hook(nullptr, nullptr);
    platform::set_clock(nullptr);
    unsetenv("TTXGRAB_COM2");
  }
  size_t beeps() const {
    size_t n = 0;
    for (const Shown& s : shown_) n += s.kind == TTX_MESSAGE_BEEP;
    return n;
  }
  size_t boxes() const { return shown_.size() - beeps(); }

  Peer peer_;
  PeerClock clock_{&peer_};
  std::vector<Shown> shown_;
  ttxgrab::SerialLink link_;
};

Bytes row_of(uint8_t first) {
  Bytes r(40);
  for (int i = 0; i < 40; ++i) r[i] = static_cast<uint8_t>(first + i);
  return r;
}

TEST_F(SerialLinkTest, EveryOperationSendsItsBytesAndReadsItsReply) {
  uint8_t row[40] = {};
  const uint8_t spec[7] = {1, 0, 2, 0x16, 0x16, 0x16, 0x16};
  Bytes crc_row = row_of(0);
  crc_row[38] = 0xAB;
  crc_row[39] = 0xCD;
  struct Case {
    const char* name;
    std::function<int()> op;
    Bytes sent;
    Bytes reply;
    int result;
  };
  const Case cases[] = {
      {"tune", [&] { return link_.LinkTune(0x1234); }, {0x82, 0x12, 0x34}, {0}, 1},
      {"settled sends nothing", [&] { return link_.LinkSettled(); }, {}, {}, 1},
      {"arm", [&] { return link_.LinkArm(2); }, {0x87, 0x02}, {0}, 1},
      {"hold", [&] { return link_.LinkHold(3); }, {0x88, 0x03}, {0}, 1},
      {"request",
       [&] { return link_.LinkRequest(1, spec); },
       {0x83, 0x01, 1, 0, 2, 0x16, 0x16, 0x16, 0x16},
       {0},
       1},
      {"found", [&] { return link_.LinkFound(2); }, {0x84, 0x02}, {0x10}, 1},
      {"not found", [&] { return link_.LinkFound(2); }, {0x84, 0x02}, {0x00}, 0},
      {"sub-code high then low", [&] { return link_.LinkSubCode(1); }, {0x8A, 0x01}, {0x01, 0x23}, 0x123},
      {"row", [&] { return link_.LinkReadRow(5, 16, row); }, {0x85, 0x05, 0x10}, row_of(0x20), 1},
      {"transmitted check word", [&] { return link_.LinkTxCrc(2); }, {0x85, 0x06, 0x10}, crc_row, 0xABCD},
      {"EEPROM byte", [&] { return link_.LinkReadNvr(0x41); }, {0x93, 0x41}, {0xE7}, 0xE7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer_.expect(c.sent.size(), c.reply);
    EXPECT_EQ(c.op(), c.result);
    peer_.service();
    EXPECT_EQ(peer_.received, c.sent);
  }
  EXPECT_TRUE(shown_.empty());
}

// LinkReadRow's and LinkReadPage's buffers.
TEST_F(SerialLinkTest, RowAndPageReplies) {
  uint8_t row[40] = {};
  peer_.expect(3, row_of(0x30));
  ASSERT_EQ(link_.LinkReadRow(0, 0, row), 1);
  EXPECT_EQ(Bytes(row, row + 40), row_of(0x30));

  Bytes page(962);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 7);
  page[960] = 0x4B;
  page[961] = 0x1D;
  uint8_t buffer[1040];
  memset(buffer, 0xEE, sizeof buffer);
  peer_.expect(2, page);
  EXPECT_EQ(link_.LinkReadPage(3, buffer), 0x4B1D);
  EXPECT_EQ(peer_.received, (Bytes{0x86, 0x03}));
  EXPECT_EQ(Bytes(buffer, buffer + 960), Bytes(page.begin(), page.begin() + 960));
  EXPECT_EQ(buffer[960], 0xEE) << "rows 24 and 25 are not sent";
}

// A page's reply takes about a second at 9600 baud: the host's yield hook runs throughout,
// never more than 20 ms apart, and the page arrives intact.
TEST_F(SerialLinkTest, YieldHookRunsThroughAPacedPageReply) {
  Bytes page(962);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 13);
  std::vector<uint32_t> calls;
  ttxgrab_set_yield_hook(
      [](void* ctx) { static_cast<std::vector<uint32_t>*>(ctx)->push_back(platform::now_ms()); }, &calls);
  peer_.expect(2, page, false, 10000.0 / 9600);
  uint8_t buffer[1040];
  const uint32_t t0 = platform::now_ms();
  EXPECT_EQ(link_.LinkReadPage(1, buffer), page[960] * 256 + page[961]);
  const uint32_t t1 = platform::now_ms();
  ttxgrab_set_yield_hook(nullptr, nullptr);
  EXPECT_EQ(Bytes(buffer, buffer + 960), Bytes(page.begin(), page.begin() + 960));
  EXPECT_GE(t1 - t0, 1000u) << "paced at 9600 baud";
  ASSERT_FALSE(calls.empty());
  uint32_t longest = calls.front() - t0;
  for (size_t i = 1; i < calls.size(); ++i) longest = std::max(longest, calls[i] - calls[i - 1]);
  longest = std::max(longest, t1 - calls.back());
  EXPECT_LE(longest, 20u);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(SerialLinkTest, NoReplyFailsAfterFiveSecondsWithABeep) {
  struct Case {
    const char* name;
    size_t reply_bytes;  // of the 40 of a row
  };
  for (const Case& c : {Case{"silent", 0}, Case{"short reply", 20}}) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    uint8_t row[40];
    peer_.expect(3, Bytes(c.reply_bytes, 0x41));
    const uint32_t t0 = platform::now_ms();
    EXPECT_EQ(link_.LinkReadRow(1, 2, row), 0);
    const uint32_t waited = platform::now_ms() - t0;
    EXPECT_GE(waited, 5000u);
    EXPECT_LT(waited, 5100u);
    EXPECT_EQ(beeps(), 1u);
    EXPECT_EQ(boxes(), 0u);
  }
  // The late part of the reply was flushed: the next command sees only its own reply.
  peer_.expect(2, {0x07});
  EXPECT_EQ(link_.LinkReadNvr(1), 7);
}

TEST_F(SerialLinkTest, HangUpDuringReplyShowsCommsErrorAndBeeps) {
  uint8_t row[40];
  memset(row, 0x55, sizeof row);
  peer_.expect(3, {}, /*hang_up=*/true);
  EXPECT_EQ(link_.LinkReadRow(1, 2, row), 0);
  EXPECT_LT(platform::now_ms(), 5000u) << "a hang-up ends the wait";
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].kind, TTX_MESSAGE_ERROR);
  EXPECT_EQ(shown_[0].text, "Teletext serial comms error.");
  EXPECT_EQ(shown_[0].caption, "TTXGRAB.DLL");
  EXPECT_EQ(shown_[1].kind, TTX_MESSAGE_BEEP);
  EXPECT_EQ(row[0], 0);
}

TEST_F(SerialLinkTest, WriteFailureShowsCommsError) {
  peer_.hang_up_now();
  EXPECT_EQ(link_.LinkArm(0), 0);
  ASSERT_GE(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "Teletext serial comms error.");
  EXPECT_EQ(shown_[0].caption, "TTXGRAB.DLL");
}

// A line that failed at the device is reported once: the commands after it fail quietly instead
// of raising the same message on every poll, until a probe finds the adapter again.
TEST_F(SerialLinkTest, ALostLineIsReportedOnceAndThenFailsQuietly) {
  uint8_t row[40];
  peer_.expect(3, {}, /*hang_up=*/true);
  EXPECT_EQ(link_.LinkReadRow(1, 2, row), 0);
  EXPECT_TRUE(link_.lost());
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(link_.LinkFound(i % 4), 0);
    EXPECT_EQ(link_.LinkReadRow(0, 0, row), 0);
  }
  EXPECT_EQ(boxes(), 1u);
  EXPECT_EQ(beeps(), 1u);
  // The adapter answers again: the probe clears the mark.
  ASSERT_TRUE(peer_.open());
  setenv("TTXGRAB_COM2", peer_.path().c_str(), 1);
  peer_.expect(2, {0x5A});
  EXPECT_EQ(link_.LinkProbe(), 0);
  EXPECT_FALSE(link_.lost());
}

TEST_F(SerialLinkTest, CloseEndsTheLinkQuietly) {
  link_.close();
  EXPECT_FALSE(link_.is_open());
  EXPECT_EQ(link_.LinkArm(0), 0);
  EXPECT_TRUE(shown_.empty());
}

TEST(SerialLinkPorts, PortTypeOutsideOneToFourIsRefused) {
  std::vector<Shown> shown;
  ttxgrab_set_message_hook(
      [](void* ctx, int kind, const char* text, const char* caption) {
        static_cast<std::vector<Shown>*>(ctx)->push_back({kind, text ? text : "", caption ? caption : ""});
      },
      &shown);
  for (int type : {5, 255}) {
    SCOPED_TRACE(type);
    shown.clear();
    ttxgrab::SerialLink link;
    ttxgrab::LinkSettings s;
    s.port_type = type;
    link.configure(s);
    EXPECT_NE(link.LinkProbe(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Can't open Com port");
    EXPECT_EQ(shown[0].caption, "TTXGRAB.DLL");
  }
  ttxgrab_set_message_hook(nullptr, nullptr);
}

TEST(SerialLinkPorts, ComDevicePaths) {
  unsetenv("TTXGRAB_COM1");
  unsetenv("TTXGRAB_COM4");
  setenv("TTXGRAB_COM3", "/tmp/adapter-pty", 1);
  EXPECT_EQ(ttxgrab::com_device_path(1), "/dev/ttyS0");
  EXPECT_EQ(ttxgrab::com_device_path(3), "/tmp/adapter-pty");
  EXPECT_EQ(ttxgrab::com_device_path(4), "/dev/ttyS3");
  EXPECT_EQ(ttxgrab::com_device_path(0), "");
  EXPECT_EQ(ttxgrab::com_device_path(5), "");
  unsetenv("TTXGRAB_COM3");
}

// The grabber's serial port: opened by the probe, closed by STOPDLL, opened again by RESTARTDLL.
class GrabberOverSerial : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ASSERT_TRUE(peer_.open());
    peer_.watched_fd = [] { return ttxgrab::g_ttx.serial.fd(); };
    platform::set_clock(&clock_);
    setenv("TTXGRAB_COM1", peer_.path().c_str(), 1);
    write_record(Record().port_type(1));
  }
  void TearDown() override {
    STOPDLL();
    TempDirTest::TearDown();
    platform::set_clock(nullptr);
    unsetenv("TTXGRAB_COM1");
  }
  Peer peer_;
  PeerClock clock_{&peer_};
};

TEST_F(GrabberOverSerial, PortLivesFromProbeToStopAndRestartOpensItAgain) {
  peer_.answer_all();
  TtxHandle h = OPENTTXGRABBER();
  ASSERT_NE(h, 0);
  EXPECT_EQ(peer_.received, (Bytes{0x00, 0x81}));
  EXPECT_TRUE(ttxgrab::g_ttx.serial.is_open());

  STOPDLL();
  EXPECT_FALSE(ttxgrab::g_ttx.serial.is_open());
  EXPECT_EQ(PAGEREADY(h), 0);

  peer_.answer_all();
  EXPECT_EQ(RESTARTDLL(), 1);
  EXPECT_TRUE(ttxgrab::g_ttx.serial.is_open());
  peer_.service();
  // The probe, channel 1's word (0x0101), then the four circuits armed.
  const Bytes want = {0x00, 0x81, 0x82, 0x01, 0x01, 0x87, 0x00, 0x87, 0x01, 0x87, 0x02, 0x87, 0x03};
  EXPECT_EQ(peer_.received, want);
}

// The record stays in force when RESTARTDLL finds no file: the port STOPDLL closed opens again.
TEST_F(GrabberOverSerial, RestartWithoutTheRecordOpensThePortOfTheEarlierOne) {
  peer_.answer_all();
  ASSERT_NE(OPENTTXGRABBER(), 0);
  STOPDLL();
  ASSERT_FALSE(ttxgrab::g_ttx.serial.is_open());
  std::remove("TTXSETUP.INF");
  peer_.answer_all();
  EXPECT_EQ(RESTARTDLL(), 0);
  EXPECT_TRUE(ttxgrab::g_ttx.serial.is_open());
  peer_.service();
  const Bytes want = {0x00, 0x81, 0x82, 0x01, 0x01, 0x87, 0x00, 0x87, 0x01, 0x87, 0x02, 0x87, 0x03};
  EXPECT_EQ(peer_.received, want);
  EXPECT_NE(OPENTTXGRABBER(), 0);
}

// Through the C interface: the host learns that the line was lost, and the next open probes.
TEST_F(GrabberOverSerial, ALostLineIsReportedToTheHostAndTheNextOpenProbesAgain) {
  std::vector<Shown> shown;
  ttxgrab_set_message_hook(
      [](void* ctx, int kind, const char* text, const char* caption) {
        static_cast<std::vector<Shown>*>(ctx)->push_back({kind, text ? text : "", caption ? caption : ""});
      },
      &shown);
  peer_.answer_all();
  const TtxHandle h = OPENTTXGRABBER();
  ASSERT_NE(h, 0);
  EXPECT_EQ(ttxgrab_link_lost(), 0);
  SETPAGENO(h, 1, 221, -1, 10);
  peer_.hang_up_now();
  uint8_t header[40];
  for (int i = 0; i < 100; ++i) {
    PAGEREADY(h);
    READHEADER(h, header);
    platform::sleep_ms(100);  // the tuner settles, requests time out: every kind of command is sent
  }
  EXPECT_EQ(ttxgrab_link_lost(), 1);
  size_t errors = 0;
  for (const Shown& s : shown) errors += s.kind == TTX_MESSAGE_ERROR;
  EXPECT_EQ(errors, 1u);
  // With the device gone the open finds no adapter, quietly; the line stays lost.
  EXPECT_EQ(OPENTTXGRABBER(), 0);
  EXPECT_EQ(ttxgrab_link_lost(), 1);
  CLOSETTXGRABBER(h);
  ttxgrab_set_message_hook(nullptr, nullptr);
}

}  // namespace
}  // namespace ttxgrab_test
