// The EEPROM model.
#include "sim/eeprom.h"

#include <cstring>

#include "platform/sys/clock.h"

namespace sim {

// Keeps a 256-byte memory image and plays the slave side of the bus. select() opens a message,
// write() takes the memory address first and data after it, and read() sends from that same
// address counter. The counter outlives the message, so a read goes on from where an address-only
// write put it. stop() starts the write time.
std::array<uint8_t, Eeprom::kSize> Eeprom::factory_content() {
  std::array<uint8_t, kSize> m;
  m.fill(0xFF);
  // Identity block: a text, a hardware revision and a serial number, then a byte sum of 0-31.
  const char text[] = "TELETEXT ADAPTER";
  std::memcpy(m.data(), text, 16);
  m[16] = 0x03;  // revision
  m[17] = 0x12;  // serial number, high byte first
  m[18] = 0x34;
  uint8_t sum = 0;
  for (int i = 0; i < 31; ++i) sum = static_cast<uint8_t>(sum + m[i]);
  // The negated sum makes bytes 0-31 add up to 0 modulo 256.
  m[31] = static_cast<uint8_t>(-sum);
  return m;
}

Eeprom::Eeprom() : memory_(factory_content()) {}

void Eeprom::load(const uint8_t* bytes, size_t n) {
  memory_.fill(0xFF);
  std::memcpy(memory_.data(), bytes, n < memory_.size() ? n : memory_.size());
}

void Eeprom::reset() {
  address_ = 0;
  selected_write_ = selected_read_ = have_address_ = wrote_ = busy_ = false;
}

bool Eeprom::select(uint8_t address_byte) {
  if (busy_ && platform::now_ms() - busy_since_ms_ < kWriteMs) return false;
  busy_ = false;
  selected_write_ = address_byte == kWriteAddress;
  selected_read_ = address_byte == (kWriteAddress | 1);
  have_address_ = false;
  wrote_ = false;
  return selected_write_ || selected_read_;
}

bool Eeprom::write(uint8_t byte) {
  if (!selected_write_) return false;
  if (!have_address_) {
    address_ = byte;
    have_address_ = true;
    return true;
  }
  memory_[address_] = byte;
  // The upper five bits stay and the lower three count modulo 8: after 0x17 comes 0x10.
  address_ = static_cast<uint8_t>((address_ & ~(kPageSize - 1)) | ((address_ + 1) & (kPageSize - 1)));
  wrote_ = true;
  return true;
}

uint8_t Eeprom::read() {
  if (!selected_read_) return 0xFF;
  return memory_[address_++];
}

void Eeprom::stop() {
  // An address-only message leaves wrote_ false, so a read may follow at once.
  if (selected_write_ && wrote_) {
    busy_ = true;
    busy_since_ms_ = platform::now_ms();
  }
  selected_write_ = selected_read_ = have_address_ = wrote_ = false;
}

}  // namespace sim
