// Hamming 8/4, odd parity and the page check word.
#include "sim/teletext_coding.h"

#include <array>

namespace sim {
namespace {

constexpr uint8_t kHamming84[16] = {0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F,
                                    0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

// Nearest codeword of every byte: distance 0 or 1 decodes, 2 or more is a double error.
const std::array<int8_t, 256>& decode_table() {
  static const std::array<int8_t, 256> table = [] {
    std::array<int8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      t[b] = -1;
      for (int n = 0; n < 16; ++n) {
        if (__builtin_popcount(static_cast<unsigned>(b ^ kHamming84[n])) <= 1) t[b] = static_cast<int8_t>(n);
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

uint8_t hamming84_encode(int nibble) {
  return kHamming84[nibble & 15];
}

int hamming84_decode(uint8_t byte) {
  return decode_table()[byte];
}

uint8_t with_odd_parity(uint8_t byte) {
  uint8_t c = byte & 0x7F;
  return (__builtin_popcount(c) & 1) ? c : static_cast<uint8_t>(c | 0x80);
}

bool has_odd_parity(uint8_t byte) {
  return (__builtin_popcount(byte) & 1) != 0;
}

namespace {

// The 8 bits of b (already with its parity bit), bit 7 first, into the feedback shifter.
uint16_t shift_in(uint16_t r, uint8_t b) {
  for (int i = 7; i >= 0; --i) {
    unsigned bit = (b >> i) & 1u;
    unsigned f = bit ^ ((r >> 15) & 1u) ^ ((r >> 11) & 1u) ^ ((r >> 8) & 1u) ^ ((r >> 6) & 1u);
    r = static_cast<uint16_t>((r << 1) | f);
  }
  return r;
}

// The shifter is linear, so the 8 bits a byte shifts in are the XOR of what the byte, the
// register's high byte and its low byte each shift in alone: three tables of 256.
struct ShiftTables {
  uint8_t by_byte[256], by_high[256], by_low[256];
};

const ShiftTables& shift_tables() {
  static const ShiftTables t = [] {
    ShiftTables x{};
    for (int v = 0; v < 256; ++v) {
      x.by_byte[v] = static_cast<uint8_t>(shift_in(0, static_cast<uint8_t>(v)));
      x.by_high[v] = static_cast<uint8_t>(shift_in(static_cast<uint16_t>(v << 8), 0));
      x.by_low[v] = static_cast<uint8_t>(shift_in(static_cast<uint16_t>(v), 0));
    }
    return x;
  }();
  return t;
}

}  // namespace

uint16_t check_word_add(uint16_t r, uint8_t byte) {
  return shift_in(r, with_odd_parity(byte));
}

uint16_t check_word_add(uint16_t r, const uint8_t* bytes, size_t n) {
  const ShiftTables& t = shift_tables();
  for (size_t i = 0; i < n; ++i) {
    uint8_t in = t.by_byte[with_odd_parity(bytes[i])] ^ t.by_high[r >> 8] ^ t.by_low[r & 0xFF];
    r = static_cast<uint16_t>((r << 8) | in);
  }
  return r;
}

uint16_t page_check_word(const uint8_t* const rows[26]) {
  static const uint8_t spaces[40] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                     ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                     ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  uint16_t r = 0;
  r = check_word_add(r, (rows[0] ? rows[0] : spaces) + 8, 24);
  for (int row = 1; row <= 25; ++row) r = check_word_add(r, rows[row] ? rows[row] : spaces, 40);
  return r;
}

}  // namespace sim
