// The teletext screen font: block-mosaic glyphs at 0x80 to 0xBF beside a fixed-pitch text face,
// and the drawing of teletext rows with it.
//
// A mosaic glyph divides the character cell into 2 columns by 3 rows. Glyph 0x80 + b lights the
// cells of the bits of b: bit 0 top left, 1 top right, 2 middle left, 3 middle right, 4 bottom
// left, 5 bottom right. The teletext view draws the mosaic characters of a page (0x20 to 0x3F and
// 0x60 to 0x7F in mosaic mode) as these glyphs, and its Copy puts the glyph codes into texts that
// the text window shows with the same font.
//
// Two forms: a small TrueType font made at start-up from the same cells (family
// kTeletextFamily, mapping U+0080 to U+00BF), which the text window uses ahead of the text face;
// and cell-by-cell drawing on a DC, which places every character exactly in its cell for the
// 40-column view.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/colour.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr const char* kTeletextFamily = "Quotix Teletext";
constexpr const char* kTeletextTextFace = "DejaVu Sans Mono";
constexpr int kTeletextColumns = 40;
constexpr uint8_t kFirstMosaicGlyph = 0x80;
constexpr uint8_t kLastMosaicGlyph = 0xBF;

// True for the glyph codes 0x80 to 0xBF.
constexpr bool is_mosaic_glyph(int code) {
  return code >= kFirstMosaicGlyph && code <= kLastMosaicGlyph;
}
// Whether cell (row 0..2 from the top, column 0..1 from the left) of a mosaic glyph is lit; false
// for a code that is not a mosaic glyph.
bool mosaic_cell_lit(int code, int row, int column);
// The glyph code of a page's mosaic character: 0x20..0x3F give 0x80..0x9F, 0x60..0x7F give
// 0xA0..0xBF (bit 6 of the page's code is the bottom-right cell); other codes stay as they are.
int mosaic_glyph_for(int page_code);
// Left edges of the two columns and top edges of the three rows of a w x h cell, with the far
// edges (w and h) as the last entries, so the cells tile the whole cell without gaps.
void mosaic_cell_edges(int w, int h, int xs[3], int ys[4]);
// The glyph as an image of w x h pixels: lit cells in fg, the rest in bg.
QImage mosaic_glyph_image(int code, int w, int h, ui::Colour fg, ui::Colour bg);

// The TrueType font data of the mosaic glyphs (advance and line metrics those of the text face).
QByteArray build_teletext_font_data();
// Adds the font to the application's fonts (once); false when it cannot be made (start-up then
// shows "datafile problem").
bool install_teletext_font();
// The teletext font at a pixel height: the mosaic family first, the fixed text face for the rest.
QFont teletext_qfont(int pixel_height);
// Makes the teletext font the text window's font. False when the window is not a control.
bool apply_text_window_font(ui::Window text_window);
// A text of glyph codes (bytes, mosaics at 0x80..0xBF) in the form controls take: every byte from
// 0x80 as the UTF-8 of the character of that number, which the font maps to its glyph.
std::string glyph_text(std::string_view bytes);

// One character cell: its glyph code (0x80..0xBF a mosaic, else a character drawn in the English
// teletext set, where 0x23 is a pound sign and 0x5F a hash), its colours.
struct TeletextCell {
  uint8_t code = ' ';
  ui::Colour fg = ui::kWhite;
  ui::Colour bg = ui::kBlack;
};
// The colours of the teletext palette, 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white (full intensity).
ui::Colour teletext_colour(int index);
// A page row of 40 bytes as cells: control codes (below 0x20 and from 0x80) become spaces and set
// the colours, mosaic mode and background of what follows; in mosaic mode 0x20..0x3F and
// 0x60..0x7F become mosaic glyphs. Each row starts white on black in text mode. Double height
// and flash are not shown.
void decode_teletext_row(const uint8_t* row, TeletextCell out[kTeletextColumns]);
// Draws n cells from (x, y), each cell_w x cell_h pixels: backgrounds, characters in the fixed
// text face, mosaic glyphs as filled cells.
void draw_teletext_cells(ui::DC& dc, int x, int y, int cell_w, int cell_h, const TeletextCell* cells, int n);
// decode_teletext_row then draw_teletext_cells for the 40 columns.
void draw_teletext_row(ui::DC& dc, int x, int y, int cell_w, int cell_h, const uint8_t* row);
