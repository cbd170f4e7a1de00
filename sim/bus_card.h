// The bus card: the adapter's I2C lines behind four I/O ports, driven by port reads alone.
//
// Reading port base + k (k = 0-3) sets the clock line SCL to bit 1 of k and the data line SDA
// to bit 0 of k (1 = released high). Every read returns the level of SDA as the bus sees it
// in bit 7 (the master's level AND the slave's: an acknowledge or a 0 data bit pulls it low);
// bits 0-6 read as 1. Ports outside base .. base + 3 read 0xFF and touch nothing (no card
// there).
//
// In front of the slaves sits an I2C state machine: SDA falling while SCL is high = start,
// SDA rising while SCL is high = stop; bits are taken on SCL rising, most significant bit
// first; the slave drives SDA from the SCL falling edge after the 8th bit until the falling
// edge after the 9th (its acknowledge), and in a read message drives each data bit from a
// falling edge, then samples the master's acknowledge on the 9th rising edge. Bytes written
// after one no slave acknowledged are still taken (and logged, unacknowledged); clocks outside
// a message, or in a read nobody answers, are ignored until the next start or stop.
// When both lines change in one read, the clock change is taken first.
//
// Install it for the process with platform::set_port_reader(&card) (and
// platform::set_port_reader(nullptr) before it is destroyed); a library then calls
// platform::open_ports(base) and platform::read_port() as it would on real hardware.
// A host that takes a read function and a context (the adapter library's
// ttxgrab_set_port_reader) gets read_hook with the card as context.
//
// Not modelled: timing (any pace is accepted), clock stretching, electrical faults.
#pragma once

#include <cstdint>

#include "platform/sys/port_io.h"
#include "sim/i2c_bus.h"

namespace sim {

class BusCard final : public platform::PortReader {
 public:
  static constexpr uint16_t kDefaultBase = 0x300;

  explicit BusCard(I2cBus& bus, uint16_t base = kDefaultBase);
  uint8_t read_port(uint16_t port) override;
  // read_port() as a plain function: context is the BusCard.
  static uint8_t read_hook(void* context, uint16_t port) {
    return static_cast<BusCard*>(context)->read_port(port);
  }
  // Lines released, no message open.
  void reset();

  uint16_t base() const { return base_; }
  uint64_t port_reads() const { return state_.reads; }
  // Start conditions seen (each begins one logged message on the bus).
  uint64_t starts() const { return state_.starts; }

 private:
  enum class Phase {
    kIdle,      // no message: clocks ignored
    kReceive,   // master sends the bits of a byte (address or data)
    kAckOut,    // 8 bits in: the slave's acknowledge goes out on the 9th clock
    kTransmit,  // slave sends the bits of a byte
    kAckIn,     // 8 bits out: the master's acknowledge comes in on the 9th clock
  };
  struct State {
    bool scl = true, master_sda = true, slave_sda = true;
    Phase phase = Phase::kIdle;
    bool address_byte = false;  // the byte being received is the address
    bool reading = false;       // the message is a read
    bool acked = false;         // acknowledge of the last byte (slave's or master's)
    bool ack_driven = false;    // kAckOut: the slave is driving its acknowledge
    bool ack_clocked = false;   // the 9th clock has risen
    int bits = 0;
    uint8_t shift = 0;
    uint64_t reads = 0;
    uint64_t starts = 0;
  };
  void falling_edge();
  void rising_edge(bool sda);
  void load_byte();

  I2cBus& bus_;
  uint16_t base_;
  State state_;
};

}  // namespace sim
