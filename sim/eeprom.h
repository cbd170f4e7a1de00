// The adapter's EEPROM: 256 bytes at I2C address 0xA0 (write) / 0xA1 (read).
//
// {A0 a} sets the address; bytes after it are written from there on, within the 8-byte page
// of a (the address wraps inside the page). After a stop that ends a write with data, the
// chip is busy for its write time (10 ms, platform clock) and acknowledges nothing, not even
// its address; the bytes are in memory when it answers again. A read message {A1 ...} sends
// the bytes from the current address on, wrapping from 255 to 0.
//
// Power-on content: the identity block below (or what load() put there); the content
// survives reset(), as an EEPROM's does.
//
// Not modelled: write protection, more than one page of memory, the exact write time.
#pragma once

#include <array>
#include <cstddef>

#include "sim/i2c_bus.h"

namespace sim {

class Eeprom final : public I2cDevice {
 public:
  static constexpr uint8_t kWriteAddress = 0xA0;
  static constexpr uint32_t kWriteMs = 10;
  static constexpr int kSize = 256;
  static constexpr int kPageSize = 8;

  Eeprom();
  bool select(uint8_t address_byte) override;
  bool write(uint8_t byte) override;
  uint8_t read() override;
  void stop() override;
  void reset() override;  // ends any write time; the content stays

  // Replaces the content (bytes beyond n are 0xFF, as an erased chip).
  void load(const uint8_t* bytes, size_t n);
  // The byte at an address, for a test's expectations.
  uint8_t peek(int address) const { return memory_[address & 0xFF]; }
  // The factory content the adapter ships with.
  static std::array<uint8_t, kSize> factory_content();

 private:
  std::array<uint8_t, kSize> memory_;
  uint8_t address_ = 0;
  bool selected_write_ = false;
  bool selected_read_ = false;
  bool have_address_ = false;
  bool wrote_ = false;  // this message wrote data: the write time starts at its stop
  bool busy_ = false;
  uint32_t busy_since_ms_ = 0;
};

}  // namespace sim
