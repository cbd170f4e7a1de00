// The teletext screen font: block-mosaic glyphs beside a fixed-pitch text face, and the drawing
// of decoded teletext cells (teletext/teletext_row.h) with it.
//
// A mosaic glyph divides the character cell into 2 columns by 3 rows. Glyph 0x80 + b lights the
// cells of the bits of b: bit 0 top left, 1 top right, 2 middle left, 3 middle right, 4 bottom
// left, 5 bottom right (the bits of mosaic_bits, teletext/teletext_row.h).
//
// Two forms: a small TrueType font made at start-up from the same cells (family
// kTeletextFamily), which the text window uses ahead of the text face: it maps the block
// characters a copied page is written in (the sextants U+1FB00 to U+1FB3B, U+258C, U+2590,
// U+2588) and nothing else, so every other character keeps the text face; and cell-by-cell
// drawing into an image, which places every character exactly in its cell for the 40-column
// view.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/colour.h"
#include "platform/ui/window.h"
#include "teletext/teletext_row.h"

constexpr const char* kTeletextFamily = "Quotix Teletext";
constexpr const char* kTeletextTextFace = "DejaVu Sans Mono";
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

// The colours of the teletext palette, 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white (full intensity).
ui::Colour teletext_colour(int index);

// The ink of a character of the English set (0x20..0x7F) in a cell of w x h pixels, row by row
// (w x h bytes, 1 = ink): the text face without smoothing, so a drawn cell holds only its two
// colours. Made once per code and size.
const std::vector<uint8_t>& character_mask(uint8_t code, int w, int h);

// Draws n cells from (x, y) into an RGB32 image, each w x h pixels: the background, then a
// mosaic's blocks or a character's ink in the foreground. A separated mosaic leaves the left
// pixel column and the bottom pixel row of each block in the background. A double-height cell
// draws its half of the glyph 2h high (the character's ink rows doubled). Flashing text is
// drawn steady and concealed text visible.
void draw_teletext_cells(QImage& image, int x, int y, int w, int h, const TeletextCell* cells, int n);
// The rows first..last of a decoded page from (x, y): row r at y + r * h.
void draw_teletext_screen(QImage& image, int x, int y, int w, int h, const TeletextScreen& screen,
                          int first = 0, int last = kTeletextRows - 1);
