// Cost of a chart pass: each kind on a 640 x 400 drawing area over 250 time points (nine shares
// compared; a point and figure walk of many columns), and a printed pass onto a PDF page in
// memory. Beside each, the bound: the same polylines, gridlines, texts and circles, worked out
// beforehand, drawn straight through the DC.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/moving_average.h"
#include "charts/axes.h"
#include "charts/chart_passes.h"
#include "charts/chart_state.h"
#include "charts/point_figure.h"
#include "charts/primitives.h"
#include "charts/scaling.h"
#include "charts/series.h"
#include "platform/ui/dc.h"
#include "platform/ui/surface.h"
#include "store/averages.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

// Share 0 is the one charted in most kinds and the comparison adds the other eight. The last,
// share 8, is the steep walk kept for point and figure.
constexpr int kShares = 9;
constexpr QSize kArea(640, 400), kKey(240, 60);

// 250 weekdays of nine random walks (the last one steep, so that point and figure makes many
// columns with its threshold of 8).
void fill_store() {
  alloc_store();
  InitData();
  DayNumber day = rdat(2, 1, 95);
  // The day moves on at every turn but t only when a weekday is stored, so weekends are passed
  // over and the loop ends with exactly kTimePoints dates.
  for (int t = 0; t < kTimePoints; day = PreviousDay(day, 1)) {
    if (weekday_of(day) < 5) d->dates[t++] = day;
  }
  np = kMaxNp;
  // A fixed seed gives the same prices in every run, so timings from different runs compare the
  // same drawing.
  unsigned seed = 2024;
  for (int s = 0; s < kShares; ++s) {
    std::snprintf(d2->shareName[s], kNameSize, "SHARE%d", s);
    d->sector[s] = 0;
    float p = 200.0f + 20.0f * s;
    for (int t = 0; t < kTimePoints; ++t) {
      seed = seed * 1103515245u + 12345u;
      const float step = s == kShares - 1 ? 12.0f : 3.0f;
      // The remainder 0 to 200 becomes a factor from -1 to 1. A remainder of 150 gives 0.5, a rise
      // of 1.5 for an ordinary share and of 6 for the last. The floor of 20 keeps a falling walk
      // above zero.
      p = std::max(20.0f, p + step * (static_cast<float>((seed >> 16) % 201) / 100.0f - 1.0f));
      set_pr(s, t, p);
    }
    // Every position holds the share of the same number, so a share index and its place in the
    // list can be used alike here.
    Alarm->shareAt[s] = Alarm->savedShareAt[s] = Alarm->positionOf[s] = Alarm->savedPositionOf[s] =
        static_cast<int16_t>(s);
  }
  fullns = ns = nns = kShares;
  std::snprintf(sectors[0], kSectorNameSize, "Banks");
  bAvg = 0;
  pavg();
}

// Shared by the timed passes and by ops_for, so that both start from the same chart settings. The
// changes come after open_chart so that they are the ones in force when the chart is painted.
void open_kind(int kind, int share) {
  open_chart(kind, share);
  if (kind == kComparison) {
    // Eight choices, in slots 1 to 8, are compared with the share the chart was opened on.
    chart.ch_cnt = kShares - 1;
    for (int k = 1; k < kShares; ++k) chart.choices[k] = static_cast<int16_t>(k);
  }
  if (kind == kMovingAverage) chart.delta = 10;
}

// The drawing a pass does, worked out beforehand.
struct Ops {
  struct Line {
    ui::Pen pen;
    std::vector<QPoint> pts;
  };
  struct Text {
    ui::Colour colour;
    int x, y;
    std::string text;
  };
  struct Dot {
    ui::Colour colour;
    int x, y, r;
  };
  std::vector<Line> lines;
  std::vector<Text> texts;
  std::vector<Dot> dots;
  // Filled for the screen only. On a printout series() puts the key among the ordinary lines and
  // texts, since there is no separate key surface.
  std::vector<Line> key_lines;
  std::vector<Text> key_texts;

  void line(ui::Colour c, int style, int width, std::vector<QPoint> pts) {
    lines.push_back({ui::Pen{static_cast<ui::PenStyle>(style), width, c}, std::move(pts)});
  }
  // Frames the plot area, x 30 to 530 and y 0 to 280, then adds the gridlines for prices lo to hi.
  // A negative start leaves out the date lines, which is how point and figure asks for price lines
  // alone.
  void axes(int start, int end, float lo, float hi) {
    const ui::Colour grid = ui::rgb(0, 100, 100);
    line(grid, 0, 3, {{30, 280}, {530, 280}});
    line(grid, 0, 3, {{30, 0}, {30, 280}});
    line(grid, 0, 3, {{30, 0}, {530, 0}});
    line(grid, 0, 3, {{530, 0}, {530, 280}});
    for (const PriceGridline& g : linear_gridlines(lo, hi)) {
      line(grid, 0, 1, {{30, g.y}, {530, g.y}});
      texts.push_back({ui::kBlack, 0, g.y, g.label});
    }
    if (start < 0) return;
    for (const DateGridline& g : date_gridlines(static_cast<DayNumber>(start), static_cast<DayNumber>(end))) {
      line(grid, 0, 1, {{g.x, 280}, {g.x, 0}});
      // A gridline with a month label gets a second, black line over the first, reaching 10 units
      // below the axis as a tick. Without a label only the thin grid line is drawn.
      if (!g.month_label.empty()) {
        texts.push_back({ui::kBlack, g.x, g.label_y, g.month_label});
        line(ui::kBlack, 0, 1, {{g.x, 290}, {g.x, 0}});
      }
      if (!g.year_label.empty()) texts.push_back({ui::kBlack, g.x, 340, g.year_label});
    }
  }
  // Scales one series to lo..hi and stores its polyline with its key entry. The scale must already
  // cover every series on the chart, as the points are fixed here.
  void series(Series s, float lo, float hi, int type, int width, int key_pos, const std::string& text) {
    // Both ends count: j = 0 and end = 249 give 250 points.
    const int j = chart.j, end = chart.end, n = end - j + 1;
    std::vector<int> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    x_positions(chart.tx, j, end, x.data());
    series_y(s, j, end, lo, hi, true, y.data());
    // linetype has to come before the next lines, because the colour and the pen style are read
    // back from shared drawing state, not returned by it.
    linetype(type);
    const ui::Colour c = current_colour();
    line(c, drawing.style, width, polyline_points(n, x.data(), y.data(), bPrinting != 0));
    int kx = 0;
    // key_pos goes in as the wanted position, and both it and kx are taken as key_place leaves
    // them.
    key_place(key_pos, &kx, &key_pos);
    auto& kl = bPrinting ? lines : key_lines;
    auto& kt = bPrinting ? texts : key_texts;
    // The sample stroke is 20 units long and stops 10 short of the text: with kx = 40 it runs from
    // 10 to 30 and the name starts at 40.
    kl.push_back({ui::Pen{static_cast<ui::PenStyle>(drawing.style), width, c},
                  {{kx - 30, key_pos}, {kx - 10, key_pos}}});
    kt.push_back({c, kx, key_pos - 5, text});
  }

  // Replays the stored drawing with DC calls only, so no chart arithmetic is timed. Pass a null
  // key for a printout, whose key is already in the main lists.
  void draw(ui::DC& dc, ui::DC* key) const {
    // Only a screen surface is erased first; on a printer the page is left as it is.
    if (!dc.is_printer()) dc.fill_rect(0, 0, dc.device_size().width(), dc.device_size().height(), ui::kWhite);
    dc.select_font(small_font());
    dc.set_background_mode(ui::BackgroundMode::Transparent);
    for (const Line& l : lines) {
      dc.select_pen(l.pen);
      dc.polyline(l.pts);
    }
    for (const Text& t : texts) {
      dc.set_text_colour(t.colour);
      dc.text_out(t.x, t.y, t.text);
    }
    for (const Dot& d : dots) {
      dc.select_pen(ui::Pen{ui::PenStyle::Solid, 1, d.colour});
      dc.select_brush(ui::solid_brush(d.colour));
      dc.ellipse(d.x - d.r, d.y - d.r, d.x + d.r, d.y + d.r);
    }
    if (key == nullptr) return;
    key->fill_rect(0, 0, kKey.width(), kKey.height(), ui::kWhite);
    key->select_font(small_font());
    key->set_background_mode(ui::BackgroundMode::Transparent);
    for (const Line& l : key_lines) {
      key->select_pen(l.pen);
      key->polyline(l.pts);
    }
    for (const Text& t : key_texts) {
      key->set_text_colour(t.colour);
      key->text_out(t.x, t.y, t.text);
    }
  }
};

std::string name(int s) {
  return d2->shareName[s];
}

// The bound of each kind: what its pass draws, from the same computations.
Ops ops_for(int kind, bool printing) {
  // Share 0 is opened for every kind; the point and figure case below reads the last share's row
  // by itself.
  open_kind(kind, 0);
  // This global stays set while the drawing is worked out, because series() reads it for the
  // polyline points and to route the key. It is cleared before returning so that later screen
  // passes are not affected.
  bPrinting = printing ? 1 : 0;
  const int off = printing ? kPrintKeyOffset : 0;
  Ops ops;
  const int j = chart.j, end = chart.end;
  const int start_date = d->dates[j], end_date = d->dates[end];
  // The range starts inside out, so the first prices replace both ends. Each graph_norm call then
  // works on the same pair, giving all the series one common range.
  float cmin = 1e10f, cmax = 0.0f;
  if (printing) ops.texts.push_back({ui::kBlack, 20, 340, "Print out of " + name(0)});
  switch (kind) {
    case kLineGraph: {
      std::string market_text, sector_text;
      const Series rows[3] = {row_series(0), row_series(market_row(0, &market_text)),
                              row_series(sector_row(0, &sector_text))};
      float base[3];
      // All three rows are normalised before any is drawn. Drawing inside this loop would scale
      // the first row to a range that later rows may still widen.
      for (int k = 0; k < 3; ++k) graph_norm(rows[k], &cmin, &cmax, &base[k], j, end);
      // The axis is labelled in the first share's own prices: with a base of 200, a range of 0.9
      // to 1.2 becomes 180 to 240.
      ops.axes(start_date, end_date, cmin * base[0], cmax * base[0]);
      const int types[3] = {0, 1, 3}, keys[3] = {10, 25, 40};
      const std::string texts[3] = {name(0), market_text, sector_text};
      for (int k = 0; k < 3; ++k)
        ops.series(rows[k], cmin * base[k], cmax * base[k], types[k], 1, keys[k] + off, texts[k]);
      break;
    }
    case kComparison: {
      float base[kShares];
      for (int k = 0; k < kShares; ++k) graph_norm(row_series(k), &cmin, &cmax, &base[k], j, end);
      ops.axes(start_date, end_date, cmin * base[0], cmax * base[0]);
      // The wanted key positions run from 10 to 90 in steps of 10, before the print offset;
      // key_place settles where each entry goes.
      for (int k = 0; k < kShares; ++k)
        ops.series(row_series(k), cmin * base[k], cmax * base[k], k, 3, 10 + 10 * k + off, name(k));
      break;
    }
    case kStopLoss: {
      float stop[kTimePoints], base = 0;
      fill_stop_loss(row_series(0), chart.newest, chart.delta, stop);
      graph_norm(row_series(0), &cmin, &cmax, &base, j, end);
      float lo = cmin * base, hi = cmax * base;
      // Stop levels can only lower the bottom of the scale. Values of zero or less are skipped so
      // that they do not drag the axis down to zero.
      for (int t = j; t <= end; ++t)
        if (stop[t] > 0) lo = std::min(lo, stop[t]);
      ops.axes(start_date, end_date, lo, hi);
      ops.series(row_series(0), lo, hi, 0, 1, 10 + off, name(0));
      static float kept[kTimePoints];
      std::copy(stop, stop + kTimePoints, kept);
      ops.series(kept, lo, hi, 1, 2, 25 + off, "Stop Loss 15%");
      break;
    }
    case kMovingAverage: {
      AverageList list;
      // The averages land in two store rows that are read back below through row_series. Only the
      // first call collects the list that the buy and sell markers are made from; the spans are 10
      // and 20.
      calcmov(chart.newest, chart.tx, 0, kShortAvgRow, &list, chart.delta);
      calcmov(chart.newest, chart.tx, 0, kLongAvgRow, nullptr, 2 * chart.delta);
      float base = 0;
      graph_norm(row_series(0), &cmin, &cmax, &base, j, end);
      float lo = cmin * base, hi = cmax * base;
      for (int row : {kShortAvgRow, kLongAvgRow})
        for (int t = j; t <= end; ++t) {
          const float v = series_price(row_series(row), t);
          // Zero marks a point without an average and must not stretch the scale.
          if (v == 0) continue;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
      ops.axes(start_date, end_date, lo, hi);
      ops.series(row_series(0), lo, hi, 0, 1, 10 + off, name(0));
      ops.series(row_series(kShortAvgRow), lo, hi, 1, 1, 25 + off, "10 day moving average");
      ops.series(row_series(kLongAvgRow), lo, hi, 3, 1, 40 + off, "20 day moving average");
      // The sign of the signal picks the word and colour, its size the circle: -2 gives a red
      // "Sell" with radius 5, 1 a blue "Buy" with radius 3.
      for (const ChartMarker& m : move_markers(row_series(0), list, lo, hi, true)) {
        const ui::Colour c = m.signal > 0 ? ui::rgb(0, 0, 255) : ui::rgb(255, 0, 0);
        ops.texts.push_back({c, m.x + 5, m.y - 10, m.signal > 0 ? "Buy" : "Sell"});
        ops.dots.push_back({c, m.x, m.y, std::abs(m.signal) == 2 ? 5 : 3});
      }
      break;
    }
    case kPointFigure: {
      float lo = 0, hi = 0;
      const Series s = row_series(kShares - 1);
      pf_range(s, j, end, &lo, &hi);
      // The -1 suppresses the date gridlines.
      ops.axes(-1, end_date, lo, hi);
      for (const PfMark& m : point_figure_marks(s, d->dates, j, end, chart.delta, lo, hi))
        ops.texts.push_back(
            {m.kind == PfMark::kO ? ui::rgb(255, 0, 0) : ui::rgb(0, 0, 255), m.x, m.y, m.text});
      break;
    }
    default:
      break;
  }
  bPrinting = 0;
  return ops;
}

// The surfaces are made once, outside the timing. Opening the chart, making the DCs and painting
// are all timed.
void screen_pass(benchmark::State& state, int kind) {
  ui::Surface area(kArea), key(kKey);
  const int share = kind == kPointFigure ? kShares - 1 : 0;
  for (auto _ : state) {
    open_kind(kind, share);
    ui::DC dc(area), kdc(key);
    ChartCanvas c{dc, &kdc, false};
    ChartOutput out;
    paint_graph(c, out);
    benchmark::DoNotOptimize(out.texts.size());
  }
}

// The drawing is worked out before the loop, so only the DCs and the replay are timed.
void screen_bound(benchmark::State& state, int kind) {
  ui::Surface area(kArea), key(kKey);
  const Ops ops = ops_for(kind, false);
  state.counters["polylines"] = static_cast<double>(ops.lines.size() + ops.key_lines.size());
  state.counters["texts"] = static_cast<double>(ops.texts.size() + ops.key_texts.size());
  if (kind == kPointFigure) {
    std::vector<int> xs;
    // Counts the distinct x positions of the marks. The limit on x leaves out texts left of the
    // first column, such as the price labels at x 0.
    for (const Ops::Text& t : ops.texts)
      if (std::find(xs.begin(), xs.end(), t.x) == xs.end() && t.x >= kPfFirstColumn) xs.push_back(t.x);
    state.counters["columns"] = static_cast<double>(xs.size());
  }
  for (auto _ : state) {
    ui::DC dc(area), kdc(key);
    ops.draw(dc, &kdc);
  }
}

// A page of a PDF document in memory, the 640 x 450 area mapped onto its top, as the print does.
template <typename Draw>
void on_pdf_page(Draw draw) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(600);
  writer.setPageSize(QPageSize(QPageSize::A4));
  QPainter painter(&writer);
  const QSize page(writer.width(), writer.height());
  ui::DC dc(painter, page, 600);
  // Callers keep drawing in the 640 x 450 coordinates, and the mapping scales them to the page
  // without changing their proportions.
  dc.set_mapping(QRect(0, 0, 640, 450), ui::fit_rect(QSize(640, 450), QRect(QPoint(0, 0), page)));
  draw(dc);
  // Ending the painter completes the document, so the size read next is that of the whole PDF.
  painter.end();
  benchmark::DoNotOptimize(buffer.size());
}

void BM_PrintedLinePass(benchmark::State& state) {
  for (auto _ : state) {
    open_kind(kLineGraph, 0);
    on_pdf_page([](ui::DC& dc) {
      // Set only around the paint call, since the screen benchmarks share this global and expect
      // it to be 0.
      bPrinting = 1;
      ChartCanvas c{dc, nullptr, true};
      ChartOutput out;
      paint_graph(c, out);
      bPrinting = 0;
    });
  }
}
void BM_PrintedLineBound(benchmark::State& state) {
  const Ops ops = ops_for(kLineGraph, true);
  for (auto _ : state) on_pdf_page([&](ui::DC& dc) { ops.draw(dc, nullptr); });
}

void BM_LinePass(benchmark::State& s) {
  screen_pass(s, kLineGraph);
}
void BM_LineBound(benchmark::State& s) {
  screen_bound(s, kLineGraph);
}
void BM_ComparisonPass(benchmark::State& s) {
  screen_pass(s, kComparison);
}
void BM_ComparisonBound(benchmark::State& s) {
  screen_bound(s, kComparison);
}
void BM_StopLossPass(benchmark::State& s) {
  screen_pass(s, kStopLoss);
}
void BM_StopLossBound(benchmark::State& s) {
  screen_bound(s, kStopLoss);
}
void BM_MovingAveragePass(benchmark::State& s) {
  screen_pass(s, kMovingAverage);
}
void BM_MovingAverageBound(benchmark::State& s) {
  screen_bound(s, kMovingAverage);
}
void BM_PointFigurePass(benchmark::State& s) {
  screen_pass(s, kPointFigure);
}
void BM_PointFigureBound(benchmark::State& s) {
  screen_bound(s, kPointFigure);
}
// Each pass is registered next to its bound, so the two figures stand together in the report.
BENCHMARK(BM_LinePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineBound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComparisonPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComparisonBound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StopLossPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StopLossBound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingAveragePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingAverageBound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointFigurePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointFigureBound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintedLinePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintedLineBound)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed, which is when Qt picks its platform plugin; no
  // display is then needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Every benchmark reads this one store, so it is filled before any runs and freed after the
  // last.
  fill_store();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  free_store();
  return 0;
}
