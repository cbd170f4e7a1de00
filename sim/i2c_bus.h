// The adapter's I2C bus at byte level: slaves by address, message routing, and a log of every message.
//
// Both links drive this bus: the bus card turns the library's port reads into start, stop,
// byte and acknowledge events; the serial controller sends whole messages itself. Every
// message (start to stop, or to a repeated start) is logged, so a test can compare the
// traffic with the expected sequence, e.g. "{22 08 00 19 08 10}".
//
// Not modelled: arbitration, clock stretching, 10-bit addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace sim {

// A slave. Between select() and stop() it takes part in one message.
class I2cDevice {
 public:
  virtual ~I2cDevice() = default;
  // The address byte after a start (bit 0 set = the master reads). True = acknowledged.
  virtual bool select(uint8_t address_byte) = 0;
  // A byte the master writes to the selected device; true = acknowledged.
  virtual bool write(uint8_t byte) = 0;
  // The next byte the selected device sends (called once per byte it puts on the bus).
  virtual uint8_t read() = 0;
  // The message ended (stop condition, or a repeated start).
  virtual void stop() = 0;
  // Power-on state.
  virtual void reset() = 0;
};

// One logged message.
struct I2cMessage {
  std::vector<uint8_t> bytes;  // the address byte, then the bytes written or read
  std::vector<bool> acked;     // per byte: written - some slave acknowledged; read - the master did
  bool stopped = false;        // ended by a stop condition (false: by a repeated start, or still open)

  bool is_read() const { return !bytes.empty() && (bytes[0] & 1) != 0; }
  // Hex bytes in braces, "{22 08 00 19 08 10}"; a written byte that no slave acknowledged is
  // followed by '-' ("{C2-}"); read messages list the bytes read ("{23 41 42}").
  std::string text() const;
};

class I2cBus {
 public:
  static constexpr size_t kLogLimit = 20000;  // messages kept; the oldest go first

  // Adds a slave (the caller keeps it alive). Slaves answer in the order attached.
  void attach(I2cDevice* device);
  // Called at every start condition before anything else: the adapter brings the broadcast
  // up to the current time there, so the decoder's memory is current when it is read.
  void set_before_message(std::function<void()> hook) { before_message_ = std::move(hook); }

  // Conditions and bytes as the master drives them.
  void start();  // a start, or a repeated start inside a message
  // The first byte after a start is the address. True = acknowledged by some slave.
  bool write(uint8_t byte);
  // A byte from the selected slave; 0xFF (lines released) when none is selected for reading.
  uint8_t read();
  // The master's acknowledge (true) or not-acknowledge of the byte just read.
  void master_ack(bool ack);
  void stop();

  // Whole messages, as the serial controller sends them: start, the bytes, stop.
  // True when every byte was acknowledged.
  bool send(const uint8_t* bytes, size_t n);
  bool send(std::initializer_list<uint8_t> bytes) { return send(bytes.begin(), bytes.size()); }
  // Start, the read address, n bytes (the master acknowledges all but the last), stop.
  // False when no slave acknowledged the address (the bytes are then 0xFF).
  bool receive(uint8_t read_address, uint8_t* out, size_t n);

  // Resets every slave and forgets any open message (the log is kept).
  void reset();

  const std::deque<I2cMessage>& log() const { return log_; }
  // All logged messages' text, separated by spaces.
  std::string log_text() const;
  void clear_log() { log_.clear(); }

 private:
  void end_message(bool by_stop);

  std::vector<I2cDevice*> devices_;
  std::vector<I2cDevice*> selected_;  // slaves that acknowledged the address (general call: several)
  std::function<void()> before_message_;
  bool in_message_ = false;
  bool expect_address_ = false;
  std::deque<I2cMessage> log_;
};

}  // namespace sim
