// The bus card's line logic and I2C state machine.
#include "sim/bus_card.h"

namespace sim {

// Turns each port read into new SCL and SDA levels and steps an I2C state machine by the edges
// between the old levels and the new. read_port() finds the edges and handles start and stop
// itself. falling_edge() changes what the slave drives and rising_edge() samples, so a bit set up
// on one fall is steady at the next rise. Bytes pass to and from bus_ whole, while state_ holds
// the half-finished one.
BusCard::BusCard(I2cBus& bus, uint16_t base) : bus_(bus), base_(base) {}

void BusCard::reset() {
  uint64_t reads = state_.reads, starts = state_.starts;
  state_ = State{};
  state_.reads = reads;
  state_.starts = starts;
}

uint8_t BusCard::read_port(uint16_t port) {
  // base_ + 3 is computed as int, so a base near 0xFFFF does not wrap round to low ports.
  if (port < base_ || port > base_ + 3) return 0xFF;
  ++state_.reads;
  int k = port - base_;
  bool scl = (k & 2) != 0;
  bool master_sda = (k & 1) != 0;

  bool old_line = state_.master_sda && state_.slave_sda;
  bool old_scl = state_.scl;
  // Runs before the new master level is stored: the slave may change its own level here, and the
  // line computed below must include that.
  if (old_scl && !scl) {
    state_.scl = false;
    falling_edge();
  }
  state_.master_sda = master_sda;
  bool line = state_.master_sda && state_.slave_sda;
  if (old_scl && scl) {
    // Tests the combined line, not the master's level: while the slave holds SDA low, the master
    // moving SDA is neither start nor stop.
    if (old_line && !line) {  // start (or repeated start)
      ++state_.starts;
      bus_.start();
      state_.phase = Phase::kReceive;
      state_.address_byte = true;
      state_.reading = false;
      state_.bits = 0;
      state_.shift = 0;
      state_.slave_sda = true;
    } else if (!old_line && line) {  // stop
      bus_.stop();
      state_.phase = Phase::kIdle;
      state_.slave_sda = true;
    }
  }
  if (!old_scl && scl) {
    state_.scl = true;
    rising_edge(line);
  }
  line = state_.master_sda && state_.slave_sda;
  return static_cast<uint8_t>((line ? 0x80 : 0x00) | 0x7F);
}

// Called on a falling edge. Bit 7 goes out at once, so the master can sample it on the next rise.
void BusCard::load_byte() {
  state_.shift = bus_.read();
  state_.bits = 0;
  state_.phase = Phase::kTransmit;
  state_.slave_sda = (state_.shift & 0x80) != 0;
}

void BusCard::falling_edge() {
  switch (state_.phase) {
    case Phase::kIdle:
    case Phase::kReceive:
      break;
    case Phase::kAckOut:
      if (!state_.ack_driven) {  // falling edge after the 8th bit: acknowledge goes out
        state_.ack_driven = true;
        state_.slave_sda = !state_.acked;
        break;
      }
      if (!state_.ack_clocked) break;  // the 9th clock has not risen yet
      state_.slave_sda = true;         // falling edge after the 9th clock: release
      if (state_.reading) {
        if (state_.acked) {
          load_byte();
        } else {
          state_.phase = Phase::kIdle;  // nobody answers the read: wait for stop or start
        }
      } else {
        state_.phase = Phase::kReceive;
        state_.bits = 0;
        state_.shift = 0;
      }
      break;
    case Phase::kTransmit:
      if (state_.bits < 8) {
        // bits was counted up on the rise, so it names the next bit: with shift 0xA5 and bits 1,
        // bit 6 goes out, a 0.
        state_.slave_sda = ((state_.shift << state_.bits) & 0x80) != 0;
      } else {
        state_.slave_sda = true;  // 8 bits out: the master acknowledges
        state_.phase = Phase::kAckIn;
        state_.ack_clocked = false;
      }
      break;
    case Phase::kAckIn:
      if (!state_.ack_clocked) break;
      if (state_.acked) {
        load_byte();
      } else {
        state_.phase = Phase::kIdle;  // not acknowledged: the slave lets go until the stop
      }
      break;
  }
}

void BusCard::rising_edge(bool sda) {
  switch (state_.phase) {
    case Phase::kIdle:
      break;
    case Phase::kReceive:
      state_.shift = static_cast<uint8_t>(state_.shift << 1 | (sda ? 1 : 0));
      if (++state_.bits == 8) {
        if (state_.address_byte) {
          state_.address_byte = false;
          // Bit 0 of the address byte is the direction: 0x23 reads, 0x22 writes.
          state_.reading = (state_.shift & 1) != 0;
        }
        state_.acked = bus_.write(state_.shift);
        state_.phase = Phase::kAckOut;
        state_.ack_driven = false;
        state_.ack_clocked = false;
      }
      break;
    case Phase::kAckOut:
      if (state_.ack_driven) state_.ack_clocked = true;
      break;
    case Phase::kTransmit:
      ++state_.bits;
      break;
    case Phase::kAckIn:
      if (state_.ack_clocked) break;
      state_.ack_clocked = true;
      state_.acked = !sda;
      bus_.master_ack(state_.acked);
      break;
  }
}

}  // namespace sim
