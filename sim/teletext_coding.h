// Teletext line coding: Hamming 8/4, odd parity and the page check word (ETS 300 706).
//
// Shared by the broadcast generator (which encodes), the decoder model (which decodes and
// computes the check word as the hardware does) and tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

// Hamming 8/4 codeword of a nibble 0-15 (15 02 49 5E 64 73 38 2F D0 C7 8C 9B A1 B6 FD EA).
uint8_t hamming84_encode(int nibble);
// Decodes a Hamming 8/4 byte: 0-15 (one flipped bit corrected), or -1 for a double error.
int hamming84_decode(uint8_t byte);

// The 7-bit character with bit 7 set or cleared so that the byte has an odd number of 1 bits.
uint8_t with_odd_parity(uint8_t byte);
bool has_odd_parity(uint8_t byte);

// Page check word register: one byte (given odd parity first), bit 7 first, into r.
// Generator x^16 + x^12 + x^9 + x^7 + 1.
uint16_t check_word_add(uint16_t r, uint8_t byte);
uint16_t check_word_add(uint16_t r, const uint8_t* bytes, size_t n);

// The check word of a page: header columns 8-31, then rows 1-25 (40 columns each).
// rows[0] is the header row; a row pointer of nullptr counts as 40 spaces.
uint16_t page_check_word(const uint8_t* const rows[26]);

}  // namespace sim
