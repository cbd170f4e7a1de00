// The teletext page check word: a 16-bit shift register over the page bytes, odd parity restored.
//
// Generator x^16 + x^12 + x^9 + x^7 + 1 (ETS 300 706), register starting at 0 with the header,
// bytes fed bit 7 first after bit 7 was replaced so that each byte has odd parity.
#pragma once

#include <cstdint>

namespace ttxgrab {

// The byte with bit 7 chosen so that it has an odd number of 1 bits.
inline uint8_t with_odd_parity(uint8_t b) {
  uint8_t low = b & 0x7F;
  int ones = __builtin_popcount(low);
  return (ones & 1) ? low : static_cast<uint8_t>(low | 0x80);
}

// Feeds one byte into the register r and returns the new register.
inline uint16_t check_word_add(uint16_t r, uint8_t byte) {
  uint8_t b = with_odd_parity(byte);
  for (int i = 7; i >= 0; --i) {
    unsigned bit = (b >> i) & 1u;
    unsigned f = bit ^ ((r >> 15) & 1u) ^ ((r >> 11) & 1u) ^ ((r >> 8) & 1u) ^ ((r >> 6) & 1u);
    r = static_cast<uint16_t>((r << 1) | f);
  }
  return r;
}

}  // namespace ttxgrab
