// The charts' pen, polyline, text and circle calls over a ui::DC.
#include "charts/primitives.h"

namespace {

struct LineType {
  int red, green, blue, style;
};
constexpr LineType kLineTypes[10] = {
    {255, 0, 0, 0},   {0, 100, 50, 1},  {0, 100, 100, 2}, {0, 0, 255, 3},     {255, 0, 255, 4},
    {128, 128, 0, 0}, {0, 100, 128, 1}, {100, 0, 100, 2}, {100, 100, 100, 3}, {128, 255, 128, 4},
};

ui::Pen current_pen() {
  // Unset values are -1 and have to become defaults before the cast to a pen style.
  init_draw();
  return ui::Pen{static_cast<ui::PenStyle>(drawing.style), drawing.width, current_colour()};
}

}  // namespace

ui::Font small_font() {
  return ui::Font{"Arial", 10, 6, 400, false, false, ui::FontPitch::Variable};
}

void init_draw() {
  if (drawing.style < 0) drawing.style = 0;
  if (drawing.colour < 0) drawing.colour = static_cast<long>(ui::kBlack);
  if (drawing.width < 0) drawing.width = 1;
}

void linetype(int type) {
  const LineType& t = kLineTypes[type >= 0 && type < 10 ? type : 0];
  drawing.colour = static_cast<long>(ui::rgb(t.red, t.green, t.blue));
  // The width is left alone, so linewidth may be called before or after this.
  drawing.style = t.style;
}

void linewidth(int w) {
  drawing.width = w;
}

void linecol(int red, int green, int blue) {
  drawing.colour = static_cast<long>(ui::rgb(red, green, blue));
}

ui::Colour current_colour() {
  return drawing.colour < 0 ? ui::kBlack : static_cast<ui::Colour>(drawing.colour);
}

std::vector<QPoint> polyline_points(int count, const int* x, const int* y, bool printing) {
  std::vector<QPoint> pts;
  if (count <= 0 || x == nullptr || y == nullptr) return pts;
  int i = 0;
  while (i < count && y[i] == kGap) ++i;
  pts.reserve(static_cast<size_t>(count - i));
  for (; i < count; ++i) {
    if (printing) {
      if (y[i] != kGap) pts.emplace_back(x[i], y[i]);
    } else if (y[i] <= kScreenMaxY) {
      pts.emplace_back(x[i] > kScreenMaxX ? kScreenMaxX : x[i], y[i]);
    }
  }
  return pts;
}

void gpolyline(ui::DC& dc, int count, const int* x, const int* y) {
  const std::vector<QPoint> pts = polyline_points(count, x, y, bPrinting != 0);
  // A single point makes no line, so a series with one visible price draws nothing here.
  if (pts.size() < 2) return;
  const ui::Pen old = dc.select_pen(current_pen());
  dc.polyline(pts);
  dc.select_pen(old);
}

void gtxtsize(int size) {
  drawing.small_font = true;
  // Only the flag changes here; the DC's font is switched by the next gtxt.
  drawing.lsmall = size == kSmallFontSize ? 1 : 0;
}

void gtxt(ui::DC& dc, int x, int y, std::string_view text) {
  // The small font stays selected between texts: choosing a font costs a lookup per change.
  static const ui::Font small = small_font();
  if (drawing.lsmall) {
    if (!(dc.font() == small)) dc.select_font(small);
  } else if (dc.font() == small) {
    dc.select_font(ui::system_font());
  }
  dc.set_text_colour(current_colour());
  dc.set_background_mode(ui::BackgroundMode::Transparent);
  dc.text_out(x, y, text);
}

void circle(ui::DC& dc, int x, int y, int radius) {
  init_draw();
  const ui::Colour c = current_colour();
  // The circle has its own solid pen of width 1, so a dashed or wide series pen does not alter its
  // outline. The old pen and brush are put back afterwards for the caller.
  const ui::Pen old_pen = dc.select_pen(ui::Pen{ui::PenStyle::Solid, 1, c});
  const ui::Brush old_brush = dc.select_brush(ui::solid_brush(c));
  // The ellipse is given by its bounding box: radius 5 at (100, 50) spans 95..105 by 45..55.
  dc.ellipse(x - radius, y - radius, x + radius, y + radius);
  dc.select_brush(old_brush);
  dc.select_pen(old_pen);
}
