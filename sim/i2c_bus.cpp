// Byte-level I2C routing between the master (bus card or serial controller) and the slaves.
#include "sim/i2c_bus.h"

#include <cstdio>

namespace sim {

// Routes the master's bytes to the attached slaves and logs them message by message. start() opens
// a log entry, the first write() offers the address to the slaves, and later bytes go to those
// that acknowledged it. stop() or a repeated start closes the entry through end_message(). send()
// and receive() are built from these same steps.
std::string I2cMessage::text() const {
  std::string s = "{";
  for (size_t i = 0; i < bytes.size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    if (i) s += ' ';
    s += hex;
    bool written = i == 0 || !is_read();
    if (written && !acked[i]) s += '-';
  }
  return s + "}";
}

void I2cBus::attach(I2cDevice* device) {
  devices_.push_back(device);
}

void I2cBus::start() {
  // The old message must end first, because end_message() marks the newest log entry, which is
  // still its own here.
  if (in_message_) end_message(false);
  if (before_message_) before_message_();
  in_message_ = true;
  expect_address_ = true;
  log_.emplace_back();
  if (log_.size() > kLogLimit) log_.pop_front();
}

bool I2cBus::write(uint8_t byte) {
  if (!in_message_) return false;  // bytes outside a message reach no slave
  bool ack = false;
  if (expect_address_) {
    expect_address_ = false;
    for (I2cDevice* d : devices_) {
      if (d->select(byte)) selected_.push_back(d);
    }
    ack = !selected_.empty();
  } else {
    // The call stands before "|| ack" so that a selected slave gets the byte even when an earlier
    // one has acknowledged it.
    for (I2cDevice* d : selected_) ack = d->write(byte) || ack;
  }
  log_.back().bytes.push_back(byte);
  log_.back().acked.push_back(ack);
  return ack;
}

uint8_t I2cBus::read() {
  uint8_t byte = 0xFF;
  bool reading = in_message_ && !log_.back().bytes.empty() && log_.back().is_read();
  if (reading && !selected_.empty()) byte = selected_.front()->read();
  if (in_message_) {
    log_.back().bytes.push_back(byte);
    // Logged as not acknowledged until master_ack() overwrites it.
    log_.back().acked.push_back(false);
  }
  return byte;
}

void I2cBus::master_ack(bool ack) {
  if (in_message_ && !log_.back().acked.empty()) log_.back().acked.back() = ack;
}

void I2cBus::stop() {
  if (in_message_) end_message(true);
}

void I2cBus::end_message(bool by_stop) {
  for (I2cDevice* d : selected_) d->stop();
  selected_.clear();
  log_.back().stopped = by_stop;
  in_message_ = false;
  expect_address_ = false;
}

bool I2cBus::send(const uint8_t* bytes, size_t n) {
  start();
  bool all = true;
  // A refused byte does not cut the message short: the rest is still sent, and only the result
  // turns false.
  for (size_t i = 0; i < n; ++i) all = write(bytes[i]) && all;
  stop();
  return all;
}

bool I2cBus::receive(uint8_t read_address, uint8_t* out, size_t n) {
  start();
  bool ok = write(read_address);
  for (size_t i = 0; i < n; ++i) {
    out[i] = ok ? read() : 0xFF;
    master_ack(i + 1 < n);
  }
  stop();
  return ok;
}

void I2cBus::reset() {
  selected_.clear();
  in_message_ = false;
  expect_address_ = false;
  for (I2cDevice* d : devices_) d->reset();
}

std::string I2cBus::log_text() const {
  std::string s;
  for (const I2cMessage& m : log_) {
    if (!s.empty()) s += ' ';
    s += m.text();
  }
  return s;
}

}  // namespace sim
