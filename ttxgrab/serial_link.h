// The serial link: an adapter whose own controller does the I2C work, answering byte commands
// at 9600 baud 8N1 on COM1-COM4.
//
// Every command is one send and one receive of a fixed reply length. The receive waits up to
// 5000 ms on platform::clock(); a short reply beeps and fails. There is no retry. A line that
// fails at the device (hung up, the device gone) is reported once and closed: the commands
// after it fail quietly until a probe finds the adapter again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sys/serial_port.h"
#include "ttxgrab/link.h"

namespace ttxgrab {

constexpr uint32_t kReplyTimeoutMs = 5000;

// The device path of COM1-COM4 (port type 1-4): $TTXGRAB_COMn, else /dev/ttyS0-3; empty for
// any other port type.
std::string com_device_path(int port_type);

class SerialLink final : public AdapterLink {
 public:
  int LinkProbe() override;
  int LinkTune(uint16_t word) override;
  int LinkSettled() override { return 1; }
  int LinkArm(int k) override;
  int LinkHold(int k) override;
  int LinkRequest(int k, const uint8_t spec[kSpecBytes]) override;
  int LinkFound(int k) override;
  int LinkSubCode(int k) override;
  uint16_t LinkReadPage(int k, uint8_t* buffer) override;
  int LinkReadRow(int chapter, int row, uint8_t* buffer) override;
  uint16_t LinkTxCrc(int k) override;
  int LinkReadNvr(int address) override;
  // Flushes both queues and closes the port.
  void close() override;

  bool is_open() const { return port_.is_open(); }
  // The line failed at the device since the last probe that found the adapter.
  bool lost() const { return lost_; }
  int fd() const { return port_.fd(); }  // tests watch replies arrive on it

  // The transfers, exposed for tests. send(): flush, write, report a device error.
  bool send(const uint8_t* bytes, size_t n);
  // receive(): wait up to 5000 ms for n bytes; a device error shows a message, a short
  // reply beeps. Both queues are flushed afterwards.
  bool receive(uint8_t* buffer, size_t n);
  // One command: send then receive; true only when both succeed.
  bool command(const uint8_t* bytes, size_t n, uint8_t* reply, size_t reply_n);

 private:
  bool open_port();
  // Reports a device failure once and closes the line; other errors are reported each time.
  void line_error(unsigned errors);

  platform::SerialPort port_;
  bool lost_ = false;
};

}  // namespace ttxgrab
