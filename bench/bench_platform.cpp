// Cost of chart-sized drawing on a 640 x 400 drawing area: a 2000-segment polyline per pass.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/ui/dc.h"
#include "platform/ui/drawing_area.h"

namespace {

// A price-like random walk over the plot area, 2001 points (2000 segments) at x 30-530, y 0-280.
std::vector<QPoint> walk() {
  std::vector<QPoint> pts;
  // The fixed seed makes every benchmark draw the same points, so their times differ by pen and
  // raster operation, not by shape.
  unsigned seed = 12345;
  int y = 140;
  for (int i = 0; i <= 2000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Each step is -10 to 10, held inside the plot: from y = 5 a step of -7 gives 0, not -2.
    y = std::clamp(y + static_cast<int>((seed >> 16) % 21) - 10, 0, 280);
    // Whole-number division puts four points on each x: i = 4 to 7 all give 31, and i = 2000 gives
    // 530.
    pts.emplace_back(30 + i * 500 / 2000, y);
  }
  return pts;
}

void draw_polyline(benchmark::State& state, ui::PenStyle style, int width, ui::RasterOp op) {
  // Made once outside the timing and not shown, so the loop measures drawing on its surface alone.
  ui::DrawingArea area(nullptr, QSize(640, 400));
  const std::vector<QPoint> pts = walk();
  for (auto _ : state) {
    ui::DC dc(area.surface());
    dc.set_raster_op(op);
    dc.select_pen(ui::Pen{style, width, ui::rgb(0, 100, 50)});
    dc.polyline(pts);
  }
  // Counts segments, so the reported rate is segments per second.
  state.SetItemsProcessed(state.iterations() * 2000);
}

void BM_Polyline2000Solid(benchmark::State& s) {
  draw_polyline(s, ui::PenStyle::Solid, 1, ui::RasterOp::Copy);
}
void BM_Polyline2000Dash(benchmark::State& s) {
  draw_polyline(s, ui::PenStyle::Dash, 1, ui::RasterOp::Copy);
}
void BM_Polyline2000Wide3(benchmark::State& s) {
  draw_polyline(s, ui::PenStyle::Solid, 3, ui::RasterOp::Copy);
}
void BM_Polyline2000NotXor(benchmark::State& s) {
  draw_polyline(s, ui::PenStyle::Solid, 1, ui::RasterOp::NotXor);
}
BENCHMARK(BM_Polyline2000Solid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polyline2000Dash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polyline2000Wide3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polyline2000NotXor)->Unit(benchmark::kMicrosecond);

// A whole screen pass: erase, polyline, and the widget repainting from the backing image.
void BM_ErasePolylineRepaint(benchmark::State& state) {
  ui::DrawingArea area(nullptr, QSize(640, 400));
  // Qt ignores repaint() on a hidden widget, so the area has to be shown for the loop to measure
  // it.
  area.show();
  const std::vector<QPoint> pts = walk();
  for (auto _ : state) {
    {
      // The inner block ends the DC before the repaint reads the surface it drew on.
      ui::DC dc(area.surface());
      dc.fill_rect(0, 0, 640, 400, ui::kWhite);
      dc.select_pen(ui::Pen{ui::PenStyle::Solid, 1, ui::rgb(255, 0, 0)});
      dc.polyline(pts);
    }
    area.repaint();
  }
}
BENCHMARK(BM_ErasePolylineRepaint)->Unit(benchmark::kMicrosecond);

// A teletext-window pass: 25 rows of 40 single characters, each in its own colours.
void BM_TeletextPageText(benchmark::State& state) {
  ui::DrawingArea area(nullptr, QSize(640, 400));
  for (auto _ : state) {
    ui::DC dc(area.surface());
    // The font matches the 8 x 16 cells, so 25 rows fill the height of 400.
    dc.select_font(ui::Font{"DejaVu Sans Mono", 16, 8});
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 40; ++col) {
        const char ch[2] = {static_cast<char>('A' + (row + col) % 26), 0};
        // The highest values are 234 here and 240 for the background, both within a colour's 255.
        dc.set_text_colour(ui::rgb(255, 255, col * 6));
        dc.set_background_colour(ui::rgb(0, 0, row * 10));
        dc.text_out(col * 8, row * 16, ch);
      }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TeletextPageText)->Unit(benchmark::kMicrosecond);

}  // namespace
