// The sub-addressed tuner model.
#include "sim/band_tuner.h"

#include "platform/sys/clock.h"

namespace sim {

// Models the tuner as a small state machine fed byte by byte: select opens a message, write sorts
// its bytes into divider or registers, and stop closes it. The state keeps the time of the last
// change of word or band, from which read and receives judge the lock. A reset clears the state
// and starts the lock time afresh.
void BandTuner::reset() {
  state_ = State{};
  state_.changed_ms = platform::now_ms();
}

bool BandTuner::select(uint8_t address_byte) {
  state_.selected_write = address_byte == kWriteAddress;
  state_.selected_read = address_byte == (kWriteAddress | 1);
  state_.index = 0;
  return state_.selected_write || state_.selected_read;
}

bool BandTuner::write(uint8_t byte) {
  if (!state_.selected_write) return false;
  int i = state_.index++;
  if (i == 0) {
    state_.divider = (byte & 0x80) != 0;
    if (state_.divider) {
      state_.high = byte & 0x7F;
    } else {
      state_.subaddress = byte;
    }
    return true;
  }
  if (state_.divider) {
    if (i == 1) {
      // Bytes A7 10 give 0x27 and 0x10, so the word is 0x2710, or 10000. Sending the same word
      // again does not restart the lock time.
      uint16_t word = static_cast<uint16_t>(state_.high << 8 | byte);
      if (word != state_.word) state_.changed_ms = platform::now_ms();
      state_.word = word;
    }
    return true;
  }
  // The sub-address advances with each byte: 28 F9 00 sets 0x28 to F9 and 0x29 to 00. Bytes for
  // other registers are acknowledged but not kept.
  int reg = state_.subaddress++;
  if (reg >= 0x28 && reg <= 0x2A) {
    if (reg == 0x28 && byte != state_.registers[0]) state_.changed_ms = platform::now_ms();
    state_.registers[reg - 0x28] = byte;
  }
  return true;
}

uint8_t BandTuner::read() {
  if (!state_.selected_read) return 0xFF;
  return settled(state_.changed_ms, platform::now_ms()) ? 0x40 : 0x00;
}

void BandTuner::stop() {
  state_.selected_write = state_.selected_read = false;
}

bool BandTuner::receives(uint16_t word, uint32_t now_ms) const {
  if (word == 0 || state_.word != word) return false;
  uint8_t band = state_.registers[0];
  // For word 9980 both 0xFA, its own band, and 0xF9, the band of 9992, pass.
  bool band_ok = band == band_for(word) || band == band_for(static_cast<uint16_t>(word + 12));
  return band_ok && settled(state_.changed_ms, now_ms);
}

}  // namespace sim
