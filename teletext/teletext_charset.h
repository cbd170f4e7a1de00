// The characters of teletext pages in Unicode: the English set and the block mosaics.
//
// The English set is ASCII but for thirteen codes (0x23 pound, 0x5B to 0x5F arrows, one half
// and hash, 0x60 dash, 0x7B to 0x7E one quarter, double bar, three quarters and divide,
// 0x7F a block). A block mosaic of six blocks is one of the Unicode sextants U+1FB00 to
// U+1FB3B, or one of the four patterns Unicode keeps elsewhere: none (a space), the left
// column (U+258C), the right column (U+2590) and all six (U+2588). Copies of pages to the
// clipboard are written in these; the generated screen font draws the same code points.
#pragma once

#include <cstdint>
#include <string>

// The character of a code 0x20..0x7F of the English set.
char32_t english_code_point(uint8_t code);
// The character of a mosaic's blocks (mosaic_bits, teletext/teletext_row.h: 0 to 63).
char32_t mosaic_code_point(int bits);
// Appends a character as UTF-8.
void append_utf8(std::string& out, char32_t c);
