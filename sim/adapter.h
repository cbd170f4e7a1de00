// The adapter board: decoder, tuner and EEPROM on one I2C bus, fed by the broadcast.
//
// Both links reach the board through bus(): the bus card (bus_card.h) from port reads, the
// serial controller (serial_controller.h) by its own messages. At every start condition the
// board first sends the decoder the packets due by now (platform clock) from the service
// the tuner receives, so the memory a host reads is always current.
//
// Typical use in a test:
//   platform::ScopedFakeClock clock;
//   sim::Adapter adapter(sim::TunerKind::kPll);
//   adapter.transmission().add_service(5000, &my_source);
//   sim::BusCard card(adapter.bus(), 0x300);
//   platform::set_port_reader(&card);   // ... the library under test reads ports ...
//   clock->advance(1000);                // the broadcast moves on
//   platform::set_port_reader(nullptr);
// The board is driven from one thread at a time.
#pragma once

#include <memory>

#include "sim/band_tuner.h"
#include "sim/decoder.h"
#include "sim/eeprom.h"
#include "sim/i2c_bus.h"
#include "sim/pll_tuner.h"
#include "sim/transmission.h"

namespace sim {

class Adapter {
 public:
  explicit Adapter(TunerKind tuner = TunerKind::kPll);
  Adapter(const Adapter&) = delete;
  Adapter& operator=(const Adapter&) = delete;

  I2cBus& bus() { return bus_; }
  Decoder& decoder() { return decoder_; }
  Tuner& tuner() { return *tuner_; }
  Eeprom& eeprom() { return eeprom_; }
  Transmission& transmission() { return transmission_; }

  // Sends the decoder what is due by now (also done at every I2C start).
  void pump();
  // Power-on: every chip to its power-on state (EEPROM content kept), the broadcast goes on.
  void power_on();

 private:
  I2cBus bus_;
  Decoder decoder_;
  std::unique_ptr<Tuner> tuner_;
  Eeprom eeprom_;
  Transmission transmission_;
};

}  // namespace sim
