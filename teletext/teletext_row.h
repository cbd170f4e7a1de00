// Decodes teletext rows into character cells by the Level 1 presentation rules.
//
// A page is 25 rows of 40 bytes (row 0 the header, row 24 the fast-text row). Bytes below 0x20
// are spacing attributes: each occupies a cell of its own, shown as a space (or, with hold
// mosaics, as the held mosaic), and changes the look of what follows. Some act in their own
// cell ("set-at": steady, normal size, conceal, contiguous, separated, black background, new
// background, hold), the others from the next cell ("set-after": the colours, flash, double
// height, release). Every row starts white on black, alphanumerics, contiguous, normal size,
// steady, not concealed, hold off. A row 1 to 22 with any double-height cell covers the next
// row, which then shows the lower halves (ETS 300 706, 12.2). The view, the copy to the
// clipboard and the tests all read pages through this one decoder; it has no window.
#pragma once

#include <cstdint>

constexpr int kTeletextColumns = 40;
constexpr int kTeletextRows = 25;

// The part of a double-height character a cell shows.
enum class CellSize : uint8_t { Normal, DoubleUpper, DoubleLower };

struct TeletextCell {
  // 0x20..0x7F: a character of the English set, or with mosaic the page code of a block mosaic
  // (0x20..0x3F, 0x60..0x7F; its blocks are mosaic_bits(code)).
  uint8_t code = ' ';
  uint8_t fg = 7;  // palette index: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white
  uint8_t bg = 0;
  bool mosaic = false;
  bool separated = false;  // a mosaic drawn separated
  CellSize size = CellSize::Normal;
  bool flash = false;
  bool conceal = false;
  bool operator==(const TeletextCell& o) const {
    return code == o.code && fg == o.fg && bg == o.bg && mosaic == o.mosaic && separated == o.separated &&
           size == o.size && flash == o.flash && conceal == o.conceal;
  }
};

// The six blocks of a mosaic page code as bits: 0 top left, 1 top right, 2 middle left,
// 3 middle right, 4 bottom left, 5 bottom right (bit 6 of the code is the bottom-right block).
constexpr int mosaic_bits(int code) {
  return (code & 0x1F) | ((code & 0x40) >> 1);
}

// One row of 40 bytes (bit 7, a parity bit, is left out). With double_height false (rows 0, 23 and 24) the
// double-height code changes nothing. True when any cell came out double height.
bool decode_teletext_row(const uint8_t* row, TeletextCell out[kTeletextColumns], bool double_height = true);

// The lower halves a double-height row leaves on the row below it: its double-height cells
// as lower halves, every other column a space in the upper row's colours.
void lower_half_row(const TeletextCell upper[kTeletextColumns], TeletextCell out[kTeletextColumns]);

// Concealed cells as a television shows them until the viewer reveals them: spaces in their
// colours.
void hide_concealed(TeletextCell* cells, int n);

// A whole page as shown.
struct TeletextScreen {
  TeletextCell cells[kTeletextRows][kTeletextColumns];
  bool covered[kTeletextRows] = {};  // the row shows the lower halves of the row above
};
// Rows 0..24 of the 1000 bytes; a covered row's own bytes are not shown.
void decode_teletext_page(const uint8_t* page, TeletextScreen& out);

// The fast-text prompts of row 24: the columns of the codes 0x01, 0x02, 0x03 and 0x06 (red,
// green, yellow, cyan) from the left, at most four, with the link each stands for (0 red,
// 1 green, 2 yellow, 3 cyan). The number found.
int fast_text_prompts(const uint8_t* row24, int16_t columns[4], int16_t links[4]);
// The link (0..3) of a click at column on row 24: that of the last prompt at or left of the
// column; -1 left of the first prompt or with none.
int fast_link_at(int column, const int16_t columns[4], const int16_t links[4], int count);
