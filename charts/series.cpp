// A series' x positions, polyline and key entry.
#include "charts/series.h"

#include <vector>

#include "charts/chart_state.h"
#include "charts/primitives.h"

int graph_init(ChartOutput& out, int* x, const int32_t* tx, DayNumber start, DayNumber end, int first,
               int last, const char* title) {
  out.texts[sgraph::kStartDate] = date_field_text(start);
  out.texts[sgraph::kEndDate] = date_field_text(end);
  out.texts[sgraph::kTitle] = title;
  // The dates and the title are already in out at this point, so they are set even when the range
  // has no length.
  if (x_positions(tx, first, last, x)) return 1;
  out.messages.emplace_back(kDivideByZero);
  return 0;
}

void graph_draw(ChartOutput& out, ui::DC* key, ui::DC& dc, int first, int last, Series s, const int* x,
                float min, float max, int line_type, int line_width, int key_pos, const std::string& text,
                bool linear) {
  // Stops before series_y, whose height formula divides by the distance between min and max.
  if (min == max) {
    out.messages.emplace_back(kDivideByZero);
    return;
  }
  // One height per time point, with first at index 0 just as in x, so both arrays go to gpolyline
  // together. last must not be below first.
  std::vector<int> y(static_cast<size_t>(last - first + 1));
  series_y(s, first, last, min, max, linear, y.data());
  linetype(line_type);
  linewidth(line_width);
  gpolyline(dc, last - first + 1, x, y.data());
  if (key_pos <= kPrintKeyOffset) {
    if (key) dokey(*key, line_type, line_width, key_pos, text);
  } else {
    dokey(dc, line_type, line_width, key_pos, text);
  }
}

// Position 25 gives (35, 25), 75 gives (125, 25) and the printed 410 gives (35, 360). Exactly 400
// stays in the first column at y 400.
void key_place(int pos, int* x, int* y) {
  *x = pos > 50 && pos < kPrintKeyOffset ? 125 : 35;
  *y = pos > 50 && pos != kPrintKeyOffset ? pos - 50 : pos;
}

void dokey(ui::DC& dc, int line_type, int line_width, int key_pos, const std::string& text) {
  int x = 0, pos = 0;
  key_place(key_pos, &x, &pos);
  linetype(line_type);
  linewidth(line_width);
  // The sample line ends 10 units left of the text: x 5 to 25 in the first column, 95 to 115 in
  // the second.
  const int lx[2] = {x - 30, x - 10}, ly[2] = {pos, pos};
  gpolyline(dc, 2, lx, ly);
  gtxtsize(kSmallFontSize);
  gtxt(dc, x, pos - 5, text);
}
