// The PLL tuner: I2C address 0xC2 (write) / 0xC3 (read).
//
// A write message carries divider bytes (first byte bit 7 clear: divider high, then low) and
// control bytes (bit 7 set: control byte, then band byte), in either order: {C2 DH DL CB BB}
// or {C2 CB BB DH DL}, or one group alone ({C2 8E}: control byte only).
// The divider for a tuning word w is (w / 5) * 4; the band byte must suit the divider:
// 0x37 from 7992, 0xD7 from 2748, else 0xE7. Band 0xFF (all bands off) receives nothing.
// A change of divider or band starts the lock time; a read returns the status byte,
// bit 6 = locked (settled).
//
// Not modelled: the charge-pump and test bits of the control byte, frequencies, AFC.
#pragma once

#include "sim/tuner.h"

namespace sim {

class PllTuner final : public Tuner {
 public:
  static constexpr uint8_t kWriteAddress = 0xC2;

  PllTuner() { reset(); }
  bool select(uint8_t address_byte) override;
  bool write(uint8_t byte) override;
  uint8_t read() override;
  void stop() override;
  void reset() override;

  TunerKind kind() const override { return TunerKind::kPll; }
  bool receives(uint16_t word, uint32_t now_ms) const override;

  // The divider and band byte for a tuning word, as the tuner expects them.
  static uint16_t divider_for(uint16_t word) { return static_cast<uint16_t>(word / 5 * 4); }
  static uint8_t band_for(uint16_t divider) { return divider >= 7992 ? 0x37 : divider >= 2748 ? 0xD7 : 0xE7; }

 private:
  struct State {
    uint16_t divider;
    uint8_t control;
    uint8_t band;
    uint32_t changed_ms;
    bool selected_write;
    bool selected_read;
    int index;        // byte number within the message, after the address
    int group_start;  // index where the current two-byte group began
    bool group_is_divider;
    uint8_t first;  // first byte of the current group
  };
  State state_;
};

}  // namespace sim
