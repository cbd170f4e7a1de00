// The drawing passes of the chart window: one pass draws the chart of the window's kind for the
// chart state (charts/chart_state.h) onto a device context.
//
// line_graph: the share against the market ("FTSE", or the all-share average) and its sector;
// compare: up to nine shares, each relative to its own first price; stop_graph: the share with a
// trailing stop-loss line, both on one scale that takes in the line; move_graph: the share with two moving averages and buy/sell markers
// where the price crosses the short one; point_graph (charts/point_figure.h): point and figure.
#pragma once

#include <string>
#include <vector>

#include "analysis/moving_average.h"
#include "charts/chart_output.h"
#include "charts/scaling.h"
#include "platform/ui/dc.h"
#include "store/share_store.h"

// Where a pass draws: the drawing area (or the printed page, mapped to chart units) and, on
// screen, the key area.
struct ChartCanvas {
  ui::DC& dc;
  ui::DC* key = nullptr;  // null when printing: the key goes onto the page below the chart
  bool print = false;
};

constexpr const char* kDataError = "A data error has occured check all prices";
constexpr const char* kNoDataForShare = "No Data for this share";
constexpr const char* kCannotDraw = "Cannot Draw Graph without data";

// The stop-loss line of the last stop-loss pass (not a price matrix row: row 2481 holds the
// out-of-range sectors' average).
inline float stop_line[kTimePoints] = {};

// One pass: on screen the drawing area is erased first; printing writes "Print out of <share>" at
// (20, 340) first. Then the pass of chart.kind.
void paint_graph(ChartCanvas& c, ChartOutput& out);
void line_graph(ChartCanvas& c, ChartOutput& out);
void compare(ChartCanvas& c, ChartOutput& out);
void stop_graph(ChartCanvas& c, ChartOutput& out);
void move_graph(ChartCanvas& c, ChartOutput& out);

// The stop-loss line over time points 0..newest at percent below the price: set from the price
// wherever it rises above the last priced point, kept otherwise (a missing price changes nothing).
void fill_stop_loss(Series price, int newest, int percent, float* stop);

// The row of the market series for a share: the first share in use named "FTSE" in list order,
// unless that is the share itself; otherwise the all-share average row. text gets its key text.
int market_row(int share, std::string* text);
// The row and key text of a share's sector average; a sector outside 0..59 has row 2481, "UNKNOWN".
int sector_row(int share, std::string* text);

// A buy/sell marker of the moving-average chart, in chart units.
struct ChartMarker {
  int x, y;
  int signal;  // 1, 2, -1, -2 (analysis/moving_average.h)
};
// The markers of the crossings of the price with its short average (row 2484, long row 2485) at
// the average points of list whose time point lies in j + 1..end of the chart state, placed by the
// chart's x range and the price scale min..max. A step whose short average is 0 at either end is
// no crossing.
std::vector<ChartMarker> move_markers(Series price, const AverageList& list, float min, float max,
                                      bool linear);
