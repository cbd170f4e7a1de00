// The pen, text and figure calls every chart draws with, over a ui::DC.
//
// The drawing state is global and stays set until changed, as the chart passes expect: a line type
// or colour chosen for one series holds for its key entry too. A polyline takes the charts' own
// arrays of x and y units, where y 4095 marks a time point without a price.
#pragma once

#include <QPoint>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/dc.h"

constexpr int kGap = 4095;         // y of a time point that has no price: not drawn
constexpr int kScreenMaxX = 580;   // on screen, points further right are pulled back to it
constexpr int kScreenMaxY = 330;   // on screen, points further down are left out
constexpr int kSmallFontSize = 6;  // gtxtsize: this size selects the small font

// The current pen and text state; -1 = not set yet (init_draw gives the defaults).
struct DrawingState {
  int style = -1;           // ui::PenStyle number 0..4
  int width = -1;           // pen width in chart units
  long colour = -1;         // ui::Colour, or -1
  bool small_font = false;  // the small font has been made
  int lsmall = 0;           // 1: gtxt uses the small font
};
inline DrawingState drawing;

// 1 while a chart is drawn for the printer: polylines are not clipped to the screen and the key
// goes below the chart.
inline int16_t bPrinting = 0;

// The small font: "Arial" 10 x 6 (the platform's sans face where Arial is missing).
ui::Font small_font();

// Sets every unset value to its default: style solid, colour black, width 1.
void init_draw();
// Colour and style of line type 0..9 (other numbers: type 0).
void linetype(int type);
void linewidth(int w);
void linecol(int red, int green, int blue);
// The colour in force (black while unset).
ui::Colour current_colour();

// The points gpolyline draws: leading gaps skipped; on screen x beyond 580 becomes 580 and points
// below y 330 (gaps among them) are left out; when printing only gaps are left out. A left-out
// point joins its neighbours.
std::vector<QPoint> polyline_points(int count, const int* x, const int* y, bool printing);
// One open polyline through the points with a pen of the current style, width and colour.
void gpolyline(ui::DC& dc, int count, const int* x, const int* y);
// Text with its top-left corner at (x, y) in the current colour; the small font while lsmall is 1.
void gtxt(ui::DC& dc, int x, int y, std::string_view text);
// Size 6 selects the small font, any other size the DC's normal font.
void gtxtsize(int size);
// A filled circle of the current colour centred at (x, y).
void circle(ui::DC& dc, int x, int y, int radius);
