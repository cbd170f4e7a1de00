// The tuner at I2C address 0xC0 (write) / 0xC1 (read), with sub-addressed registers.
//
// A message whose first byte has bit 7 set is the divider: {C0 (w high | 0x80) w-low}, the
// tuning word w itself. Otherwise the first byte is a sub-address and the bytes after it go
// to that register and the ones after it: 0x28 band, 0x29 and 0x2A control ({C0 2A 01}).
// The band must suit the word: 0xF9 from 9984, 0xFC up to 2988, else 0xFA. With the tuning
// flag a host sends the divider 12 below the word it chose the band by, so the band of
// word + 12 is accepted too. A change of divider or band starts the lock time; a read
// returns the status byte, bit 6 = locked.
//
// Not modelled: the meaning of registers 0x29 and 0x2A (stored), frequencies, AFC.
#pragma once

#include "sim/tuner.h"

namespace sim {

class BandTuner final : public Tuner {
 public:
  static constexpr uint8_t kWriteAddress = 0xC0;

  BandTuner() { reset(); }
  bool select(uint8_t address_byte) override;
  bool write(uint8_t byte) override;
  uint8_t read() override;
  void stop() override;
  void reset() override;

  TunerKind kind() const override { return TunerKind::kBand; }
  bool receives(uint16_t word, uint32_t now_ms) const override;

  static uint8_t band_for(uint16_t word) { return word >= 9984 ? 0xF9 : word <= 2988 ? 0xFC : 0xFA; }

 private:
  struct State {
    uint16_t word;
    uint8_t registers[3];  // 0x28, 0x29, 0x2A
    uint32_t changed_ms;
    bool selected_write;
    bool selected_read;
    int index;       // byte number within the message, after the address
    bool divider;    // this message is the divider
    uint8_t high;    // divider high byte (bit 7 removed)
    int subaddress;  // register the next byte goes to
  };
  State state_;
};

}  // namespace sim
