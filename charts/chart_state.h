// The state of the one chart window: the kind, the shares, the shown range, the scale and the
// zoom box, with the range's moves (scrolling, zooming).
//
// A chart shows time points j..end of the store; x is proportional to calendar days, through the
// serial day of each time point (tx), so weekends and missed days leave their gaps.
#pragma once

#include <cstdint>

#include "charts/selection.h"
#include "platform/ui/window.h"
#include "store/share_store.h"

enum ChartKind : int {
  kLineGraph = 1001,
  kPointFigure = 1002,
  kMovingAverage = 1003,
  kComparison = 1004,
  kStopLoss = 1005,
};
constexpr int kMaxCompared = 9;  // the charted share and eight more

// The plot area in chart units: x 30..530 (time), y 0 (highest) .. 280 (lowest).
constexpr int kPlotLeft = 30;
constexpr int kPlotRight = 530;
constexpr int kPlotWidth = 500;
constexpr int kPlotBottom = 280;

struct ChartState {
  int16_t choices[kMaxCompared] = {};  // 0: the charted share; 1..ch_cnt: shares compared with it
  uint16_t ch_cnt = 0;
  int kind = kLineGraph;
  uint16_t j = 0;    // first time point shown
  uint16_t end = 0;  // last time point shown
  int16_t llog = 1;  // 1 linear ("Lin"), 0 logarithmic ("Log")
  int16_t zoom_mode = 0;
  int16_t selecting = 0;
  SelRect selection;             // the zoom box, in the drawing area's pixels
  int16_t delta = 30;            // move threshold (pence), days or percentage, by kind; kept between windows
  int32_t tx[kTimePoints] = {};  // serial day of each time point
  int32_t xmin = 0, xmax = 0;    // serial days of the first and last shown time point
  int newest = 0;                // the newest time point when the window opened
  ui::Window hGrafWnd = 0;       // the comparison window, 0 when none is open
};
inline ChartState chart;

// The state of a window opening for a kind and share: choices, kind, delta by kind (8 point and
// figure, 30 moving average, 15 stop loss), tx from the store's dates 0..np, the whole range,
// linear scale, no zoom.
void open_chart(int kind, int share);

// Range moves; each answers whether j or end changed.
// The start bar: j = value (within 0..newest); when j reaches end, end becomes j + 1, or at the
// newest time point j becomes newest - 1, so the range keeps two points.
bool scroll_start(int value);
// The end bar: end = value (within 0..newest); when it reaches j, j becomes end - 1 (end 1 at the
// least), so the range keeps two points.
bool scroll_end(int value);
// The whole range again.
void zoom_out();
// Turns the box's edges (x in chart units) into the range: j is the first time point on or after
// the day under the left edge, end the first on or after the day under the right edge (the newest
// when none is). Edges given right to left are ordered first.
void zoom_in(const int32_t* tx, uint16_t* j, uint16_t* end, int32_t xmin, int32_t xmax, int left, int right,
             int newest);
