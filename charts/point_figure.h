// The point and figure chart: only the moves of more than delta pence, as columns of "X" (rises)
// and "O" (falls), a new column 15 units to the right at each reversal, no time axis.
//
// The price range of the shown period is divided into 36 rows, row r at y = 8r (0 at the top).
// The first box of each new month carries the month's number instead of a mark, and a January's
// box has the two-digit year written under its column.
#pragma once

#include <string>
#include <vector>

#include "charts/chart_output.h"
#include "charts/scaling.h"
#include "store/dates.h"

struct ChartCanvas;

constexpr int kPfFirstColumn = 60;
constexpr int kPfColumnStep = 15;
constexpr int kPfLastColumn = 500;  // a column that would start further right ends the chart
constexpr int kPfRowHeight = 8;
constexpr int kPfYearY = 290;

struct PfMark {
  enum Kind { kX, kO, kMonth, kYear } kind;
  int x, y;  // the text's top-left corner
  std::string text;
};

// The marks for time points first..last of a series (dates[t] the date of time point t) with the
// threshold delta between the lowest and highest price lo and hi. Time points without a price are
// passed over; a column going on in its direction starts at the row after the one it reached.
// Empty when hi = lo.
std::vector<PfMark> point_figure_marks(Series s, const DayNumber* dates, int first, int last, int delta,
                                       float lo, float hi);
// Lowest and highest price among the priced time points first..last (both 0 when none).
void pf_range(Series s, int first, int last, float* lo, float* hi);

// The pass for the share in chart.choices[0] over chart.j..chart.end: frame and price axis (no
// date axis), then the marks; the key area is left empty.
void point_graph(ChartCanvas& c, ChartOutput& out);
