// The bus link: an adapter card whose I2C lines the library drives by reading its four ports.
//
// Reading port base + k sets SCL to bit 1 and SDA to bit 0 of k (1 = released); bit 7 of a
// read of base + 3 is SDA. The library never writes a port. A byte written costs 28 reads,
// a byte read 17 plus 2 or 3 for the (not-)acknowledge, each read preceded by the delay count.
// Decoder at I2C 0x22/0x23, PLL tuner at 0xC2 or the other tuner at 0xC0, EEPROM at 0xA0/0xA1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "ttxgrab/link.h"

namespace ttxgrab {

enum class TunerKind { kPll, kC0 };

class BusLink final : public AdapterLink {
 public:
  int LinkProbe() override;
  int LinkTune(uint16_t word) override;
  int LinkSettled() override;
  int LinkArm(int k) override;
  int LinkHold(int k) override;
  int LinkRequest(int k, const uint8_t spec[kSpecBytes]) override;
  int LinkFound(int k) override;
  int LinkSubCode(int k) override;
  uint16_t LinkReadPage(int k, uint8_t* buffer) override;
  int LinkReadRow(int chapter, int row, uint8_t* buffer) override;
  uint16_t LinkTxCrc(int k) override;
  int LinkReadNvr(int address) override;

  TunerKind tuner() const { return tuner_; }
  uint8_t delay_count() const { return settings_.delay_count; }
  // The running check word (carried from row to row) and the one saved after the header.
  uint16_t check_word() const { return check_; }

 private:
  uint8_t port(int offset);
  void start();
  void stop();
  bool write_byte(uint8_t b);  // true when the slave acknowledged
  uint8_t read_byte(bool ack);
  void message(std::initializer_list<uint8_t> bytes);
  void message(const uint8_t* bytes, size_t n);
  uint8_t read_one();  // a one-byte read as its own message
  void pause_two_ticks();
  void read_row_bytes(int chapter, int row, uint8_t* buffer);

  TunerKind tuner_ = TunerKind::kC0;
  bool ports_open_ = false;
  int last_ = 3;        // port offset last read: bit 0 is the data level we hold
  uint16_t check_ = 0;  // page check register
};

}  // namespace ttxgrab
