// What the receiver asks of either tuner kind: is it set to a service's word, and settled.
#pragma once

#include <cstdint>

#include "sim/i2c_bus.h"

namespace sim {

enum class TunerKind {
  kPll,   // answers 0xC2: divider, control and band bytes
  kBand,  // answers 0xC0: sub-addressed band and control registers, divider by a message of its own
};

class Tuner : public I2cDevice {
 public:
  static constexpr uint32_t kDefaultSettleMs = 400;  // lock time after a change of divider or band

  virtual TunerKind kind() const = 0;
  // True when the tuner is set, band included, to the service whose tuning word is `word`,
  // and has settled since its last change (at now_ms, platform clock).
  virtual bool receives(uint16_t word, uint32_t now_ms) const = 0;
  void set_settle_ms(uint32_t ms) { settle_ms_ = ms; }

 protected:
  bool settled(uint32_t changed_ms, uint32_t now_ms) const { return now_ms - changed_ms >= settle_ms_; }
  uint32_t settle_ms_ = kDefaultSettleMs;
};

}  // namespace sim
