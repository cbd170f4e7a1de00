// Serial ports on a real pseudo-terminal pair: line settings, binary bytes, queues, time-outs, hang-up.
#include "platform/sys/serial_port.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/sys/clock.h"

namespace {

using platform::PseudoTerminal;
using platform::SerialPort;

// Waits (on the device, not a clock) until the line holds `n` received bytes: what the peer
// wrote reaches the other end a moment later. False after ~5 s, so a fault fails the test
// rather than hanging it.
bool wait_until_queued(int fd, int n) {
  int queued = 0;
  for (int i = 0; i < 500; ++i) {
    if (ioctl(fd, FIONREAD, &queued) == 0 && queued >= n) return true;
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 10);
  }
  return false;
}

void write_all(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    ASSERT_GT(w, 0);
    done += static_cast<size_t>(w);
  }
}

std::vector<uint8_t> read_from_peer(int fd, size_t n) {
  std::vector<uint8_t> out;
  uint8_t buf[512];
  while (out.size() < n) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r <= 0) break;
    out.insert(out.end(), buf, buf + r);
  }
  return out;
}

std::vector<uint8_t> all_byte_values() {
  std::vector<uint8_t> v;
  for (int i = 0; i < 256; ++i) v.push_back(static_cast<uint8_t>(i));
  // The bytes a cooked line would eat or change, once more in a row.
  for (uint8_t b : {0x00, 0xFF, 0x0D, 0x0A, 0x03, 0x11, 0x13, 0x7F, 0x04}) v.push_back(b);
  return v;
}

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.open());
    ASSERT_TRUE(port_.open(pty_.slave_path()));
  }
  PseudoTerminal pty_;
  SerialPort port_;
};

TEST_F(SerialPortTest, LineIs9600Baud8N1Raw) {
  termios t{};
  ASSERT_EQ(tcgetattr(port_.fd(), &t), 0);
  EXPECT_EQ(cfgetispeed(&t), B9600);
  EXPECT_EQ(cfgetospeed(&t), B9600);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_NE(t.c_cflag & CLOCAL, 0u);
  EXPECT_NE(t.c_cflag & CREAD, 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
}

TEST_F(SerialPortTest, NeverBecomesTheControllingTerminal) {
  // A session leader without a terminal would take the first one it opens; the port must not.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    SerialPort port;
    if (!port.open(pty_.slave_path())) _exit(2);
    _exit(tcgetpgrp(port.fd()) == -1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SerialPortTest, EveryByteValueCrossesBothWays) {
  const std::vector<uint8_t> bytes = all_byte_values();
  ASSERT_TRUE(port_.open(pty_.slave_path(), 1024, bytes.size()));

  write_all(pty_.master_fd(), bytes);
  std::vector<uint8_t> in(bytes.size());
  ASSERT_EQ(port_.read_exact(in.data(), in.size(), 5000), bytes.size());
  EXPECT_EQ(in, bytes);

  ASSERT_EQ(port_.write(bytes.data(), bytes.size()), bytes.size());
  EXPECT_EQ(read_from_peer(pty_.master_fd(), bytes.size()), bytes);
  EXPECT_EQ(port_.error_state(), platform::kSerialOk);
}

TEST_F(SerialPortTest, WriteAcceptsNoMoreThanTheOutputQueue) {
  ASSERT_TRUE(port_.open(pty_.slave_path(), 1024, 16));
  std::vector<uint8_t> bytes(40, 0x5A);
  EXPECT_EQ(port_.write(bytes.data(), bytes.size()), 16u);
  EXPECT_EQ(port_.error_state(), platform::kSerialTxFull);
  EXPECT_EQ(port_.error_state(), platform::kSerialOk);  // reading clears it
  EXPECT_EQ(read_from_peer(pty_.master_fd(), 16).size(), 16u);
}

TEST_F(SerialPortTest, BytesWaitingCountsAndFlushDiscards) {
  EXPECT_EQ(port_.bytes_waiting(), 0u);
  write_all(pty_.master_fd(), {1, 2, 3, 4, 5, 6, 7});
  ASSERT_TRUE(wait_until_queued(port_.fd(), 7));
  EXPECT_EQ(port_.bytes_waiting(), 7u);

  uint8_t two[2];
  ASSERT_EQ(port_.read(two, 2), 2u);
  EXPECT_EQ(port_.bytes_waiting(), 5u);

  port_.flush();
  EXPECT_EQ(port_.bytes_waiting(), 0u);
  uint8_t after[8];
  EXPECT_EQ(port_.read(after, sizeof after), 0u);

  // The line still works after a flush, from the next byte on.
  write_all(pty_.master_fd(), {9});
  ASSERT_EQ(port_.read_exact(after, 1, 5000), 1u);
  EXPECT_EQ(after[0], 9);
  EXPECT_EQ(port_.error_state(), platform::kSerialOk);
}

TEST_F(SerialPortTest, MoreThanTheInputQueueIsAnOverrun) {
  ASSERT_TRUE(port_.open(pty_.slave_path(), 4, 128));
  write_all(pty_.master_fd(), {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(wait_until_queued(port_.fd(), 6));
  EXPECT_EQ(port_.bytes_waiting(), 4u);
  EXPECT_EQ(port_.error_state(), platform::kSerialOverrun);
}

TEST_F(SerialPortTest, ReadExactTimesOutOnTheFakeClock) {
  platform::ScopedFakeClock fake(5000);
  write_all(pty_.master_fd(), {0xAA, 0x55});
  ASSERT_TRUE(wait_until_queued(port_.fd(), 2));

  uint8_t buf[4] = {};
  EXPECT_EQ(port_.read_exact(buf, 4, 30000), 2u);  // two of four arrive, then the time-out
  EXPECT_EQ(buf[0], 0xAA);
  EXPECT_EQ(buf[1], 0x55);
  uint32_t waited = platform::now_ms() - 5000;
  EXPECT_GE(waited, 30000u);
  EXPECT_LE(waited, 30001u);

  // Nothing at all to read: returns nothing after exactly the time-out.
  uint32_t before = platform::now_ms();
  EXPECT_EQ(port_.read_exact(buf, 1, 250), 0u);
  EXPECT_GE(platform::now_ms() - before, 250u);
  EXPECT_LE(platform::now_ms() - before, 251u);
  EXPECT_EQ(port_.error_state(), platform::kSerialOk);
}

TEST_F(SerialPortTest, HangUpOfThePeerShowsInTheErrorState) {
  platform::ScopedFakeClock fake;
  pty_.close();
  uint8_t buf[1];
  EXPECT_EQ(port_.read_exact(buf, 1, 1000), 0u);
  EXPECT_NE(port_.error_state() & platform::kSerialClosed, 0u);
  EXPECT_EQ(port_.write(buf, 1), 0u);
  EXPECT_NE(port_.error_state() & platform::kSerialClosed, 0u);
  port_.bytes_waiting();
  EXPECT_NE(port_.error_state() & platform::kSerialClosed, 0u);
}

TEST(SerialPort, ClosedOrMissingPortFails) {
  SerialPort port;
  EXPECT_FALSE(port.open("/nonexistent/tty"));
  EXPECT_FALSE(port.open("/dev/null"));  // not a terminal
  EXPECT_FALSE(port.is_open());
  uint8_t b = 0;
  EXPECT_EQ(port.write(&b, 1), 0u);
  EXPECT_EQ(port.read(&b, 1), 0u);
  EXPECT_EQ(port.error_state(), platform::kSerialClosed);
}

}  // namespace
