// The adapter board's wiring.
#include "sim/adapter.h"

#include "platform/sys/clock.h"

namespace sim {

// Puts the decoder, the chosen tuner and the EEPROM on one bus and has the bus call pump before
// each message, so packets already due reach the decoder before the host talks to it.
Adapter::Adapter(TunerKind tuner) {
  if (tuner == TunerKind::kPll) {
    tuner_ = std::make_unique<PllTuner>();
  } else {
    tuner_ = std::make_unique<BandTuner>();
  }
  bus_.attach(&decoder_);
  bus_.attach(tuner_.get());
  bus_.attach(&eeprom_);
  bus_.set_before_message([this] { pump(); });
}

void Adapter::pump() {
  // One time serves both the packets due and the tuner's lock test.
  uint32_t now = platform::now_ms();
  transmission_.run_until(
      now, [this, now](uint16_t word) { return tuner_->receives(word, now); },
      [this](const uint8_t* packet) { decoder_.receive_packet(packet); });
}

void Adapter::power_on() {
  bus_.reset();
}

}  // namespace sim
