// The sector bar chart's page for the printer.
#include "charts/bar_print.h"

#include <cstdio>

namespace {

constexpr ui::Colour kBarColour = ui::rgb(40, 110, 170);
constexpr ui::Colour kScaleColour = ui::rgb(0, 100, 100);

ui::Font chart_font(int height) {
  ui::Font f;
  f.face = "Arial";
  f.height = height;
  f.pitch = ui::FontPitch::Variable;
  return f;
}

// Maps kBarScale on the screen to kPrintedBarScale on paper. Bars and ticks both go through here,
// which keeps them aligned. The product comes first so that the integer division loses less than
// one unit.
int scaled(int screen_x) {
  return screen_x * kPrintedBarScale / kBarScale;
}

}  // namespace

const char* bar_kind_name(BarKind kind) {
  return kind == BarKind::Yield ? "Yield" : "PE Ratio";
}

void draw_bar_page(ui::DC& dc, const std::string& title, BarKind kind, const BarPage& rows, float maximum) {
  dc.set_background_mode(ui::BackgroundMode::Transparent);
  dc.set_text_colour(ui::kBlack);
  dc.select_font(chart_font(16));
  dc.text_out(20, 4, title);
  dc.select_font(chart_font(11));
  dc.text_out(20, 22, bar_kind_name(kind));
  for (int r = 0; r < kBarsPerPage; ++r) {
    const BarRow& row = rows[r];
    const int y = kPrintedRowTop + r * kPrintedRowHeight;
    if (row.shown) dc.text_out(20, y, row.label);
    // Comes after the label, so a row without a bar still shows its name.
    if (row.width <= 0) continue;
    const int right = kPrintedBarLeft + scaled(row.width);
    dc.fill_rect(kPrintedBarLeft, y + 1, right, y + 11, kBarColour);
    // A row with a negative item keeps its bar but gets no figure beside it.
    if (row.item >= 0 && row.value > 0.0f) {
      char v[24];
      std::snprintf(v, sizeof v, "%.1f", row.value);
      dc.text_out(right + 3, y, v);
    }
  }
  // With thirty rows this is 40 + 30 * 14 + 4 = 464, which puts the tick labels at 473 on a page
  // 500 high.
  const int scale_y = kPrintedRowTop + kBarsPerPage * kPrintedRowHeight + 4;
  dc.select_pen({ui::PenStyle::Solid, 1, kScaleColour});
  dc.line(kPrintedBarLeft, scale_y, kPrintedBarLeft + kPrintedBarScale, scale_y);
  dc.select_pen({ui::PenStyle::Solid, 1, ui::rgb(128, 128, 128)});
  // The ticks run from 0 to the same maximum that a full-length bar stands for.
  for (const AxisTick& t : axis_ticks(0.0f, maximum)) {
    const int x = kPrintedBarLeft + scaled(t.x);
    dc.line(x, scale_y - 3, x, scale_y + 7);
    dc.text_out(x, scale_y + 9, std::to_string(t.value));
  }
}
