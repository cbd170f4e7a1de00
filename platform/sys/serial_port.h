// A serial port by device path: 9600 baud 8N1 raw (termios), never the controlling terminal.
//
// Stands in for the platform's communications driver: open with queue sizes, flush both
// queues, count the bytes waiting, read and write with an error state, close. Waits go
// through platform::clock(), so a test with a fake clock times out at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Error state bits, as read (and cleared) by SerialPort::error_state().
enum SerialError : unsigned {
  kSerialOk = 0,
  kSerialOverrun = 1u << 0,  // input queue overflowed
  kSerialIoError = 1u << 1,  // a read or write failed at the device
  kSerialClosed = 1u << 2,   // the peer went away (hang-up) or the port is not open
  kSerialTxFull = 1u << 3,   // the output queue was full: write() accepted fewer bytes
};

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device at 9600 baud, 8 data bits, no parity, 1 stop bit, raw, no flow control,
  // O_NOCTTY. The queue sizes bound what write() accepts and what bytes_waiting() reports.
  bool open(const std::string& device_path, size_t in_queue = 1024, size_t out_queue = 128);
  void close();
  bool is_open() const { return fd_ >= 0; }

  // Discards everything received and not yet read, and everything not yet sent.
  void flush();
  // Bytes received and waiting to be read, at most the input queue size (more sets kSerialOverrun).
  size_t bytes_waiting();
  // Writes up to n bytes without blocking; returns the count accepted. Fewer than n sets
  // kSerialTxFull (queue full) or kSerialIoError / kSerialClosed (device failure).
  size_t write(const void* data, size_t n);
  // Reads up to n bytes that are already waiting; never blocks. Returns the count read.
  size_t read(void* data, size_t n);
  // Reads exactly n bytes unless timeout_ms pass first (on platform::clock()); returns the count read.
  size_t read_exact(void* data, size_t n, uint32_t timeout_ms);
  // Returns and clears the error state (SerialError bits).
  unsigned error_state();

  int fd() const { return fd_; }

 private:
  bool hung_up();  // true (and kSerialClosed set) when the line was hung up

  int fd_ = -1;
  size_t in_queue_ = 1024;
  size_t out_queue_ = 128;
  unsigned error_ = 0;
};

// A pseudo-terminal pair for tests and the simulator: the peer end is kept by the caller,
// slave_path() is what a SerialPort opens.
class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Creates the pair, with the peer end raw (no echo, no line discipline). The peer end is
  // blocking; a caller wanting otherwise sets O_NONBLOCK on master_fd() itself.
  bool open();
  // Closing the peer end hangs the line up: a SerialPort on the slave then reports kSerialClosed.
  void close();
  int master_fd() const { return master_; }
  const std::string& slave_path() const { return slave_path_; }

 private:
  int master_ = -1;
  int slave_keepalive_ = -1;  // keeps the slave side configured while no SerialPort has it open
  std::string slave_path_;
};

}  // namespace platform
