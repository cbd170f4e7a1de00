// The PLL tuner model.
#include "sim/pll_tuner.h"

#include "platform/sys/clock.h"

namespace sim {

// Holds the divider, band and time of last change that bus writes leave behind, and judges
// reception from them. write() sorts bytes into pairs by bit 7 of the pair's first byte, select()
// restarts the pair count, and receives() compares the stored values with those the tuning word
// needs.
void PllTuner::reset() {
  state_ = State{};
  // With 0xFF here receives() answers false until a band byte arrives.
  state_.band = 0xFF;
  state_.changed_ms = platform::now_ms();
}

bool PllTuner::select(uint8_t address_byte) {
  state_.selected_write = address_byte == kWriteAddress;
  state_.selected_read = address_byte == (kWriteAddress | 1);
  state_.index = 0;
  return state_.selected_write || state_.selected_read;
}

bool PllTuner::write(uint8_t byte) {
  if (!state_.selected_write) return false;
  // Bytes come in pairs; the first byte of a pair says which pair it is.
  if (state_.index % 2 == 0) {
    state_.first = byte;
    state_.group_is_divider = (byte & 0x80) == 0;
    if (!state_.group_is_divider) state_.control = byte;  // a control byte counts on its own
  } else if (state_.group_is_divider) {
    uint16_t divider = static_cast<uint16_t>((state_.first & 0x7F) << 8 | byte);
    // Sending the same divider again does not restart the lock time.
    if (divider != state_.divider) state_.changed_ms = platform::now_ms();
    state_.divider = divider;
  } else {
    if (byte != state_.band) state_.changed_ms = platform::now_ms();
    state_.band = byte;
  }
  ++state_.index;
  return true;
}

uint8_t PllTuner::read() {
  if (!state_.selected_read) return 0xFF;
  return settled(state_.changed_ms, platform::now_ms()) ? 0x40 : 0x00;
}

void PllTuner::stop() {
  state_.selected_write = state_.selected_read = false;
}

bool PllTuner::receives(uint16_t word, uint32_t now_ms) const {
  if (word == 0 || state_.band == 0xFF) return false;
  uint16_t divider = divider_for(word);
  // For word 5000 the divider must be 4000 and the band 0xD7, both unchanged long enough to have
  // settled.
  return state_.divider == divider && state_.band == band_for(divider) && settled(state_.changed_ms, now_ms);
}

}  // namespace sim
