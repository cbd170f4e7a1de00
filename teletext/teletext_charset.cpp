// The English teletext set and the block mosaics as Unicode characters.
#include "teletext/teletext_charset.h"

namespace {

constexpr int kLeftColumn = 0x15;   // blocks 0, 2 and 4
constexpr int kRightColumn = 0x2A;  // blocks 1, 3 and 5
constexpr int kAllBlocks = 0x3F;

}  // namespace

char32_t english_code_point(uint8_t code) {
  switch (code) {
    case 0x23:
      return U'\u00A3';  // pound
    case 0x5B:
      return U'\u2190';  // left arrow
    case 0x5C:
      return U'\u00BD';  // one half
    case 0x5D:
      return U'\u2192';  // right arrow
    case 0x5E:
      return U'\u2191';  // up arrow
    case 0x5F:
      return U'#';
    case 0x60:
      return U'\u2014';  // dash
    case 0x7B:
      return U'\u00BC';  // one quarter
    case 0x7C:
      return U'\u2016';  // double bar
    case 0x7D:
      return U'\u00BE';  // three quarters
    case 0x7E:
      return U'\u00F7';  // divide
    case 0x7F:
      return U'\u25A0';  // block
    default:
      return code >= 0x20 && code < 0x7F ? static_cast<char32_t>(code) : U' ';
  }
}

char32_t mosaic_code_point(int bits) {
  bits &= kAllBlocks;
  switch (bits) {
    case 0:
      return U' ';
    case kLeftColumn:
      return U'\u258C';
    case kRightColumn:
      return U'\u2590';
    case kAllBlocks:
      return U'\u2588';
    default:
      // The sextants in order of their bits (block n is sextant n + 1), without the two columns.
      return static_cast<char32_t>(0x1FB00 + bits - 1 - (bits > kLeftColumn) - (bits > kRightColumn));
  }
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
