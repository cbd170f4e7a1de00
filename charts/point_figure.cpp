// The point and figure pass.
#include "charts/point_figure.h"

#include <cstdio>
#include <cstring>

#include "charts/axes.h"
#include "charts/chart_passes.h"
#include "charts/chart_state.h"
#include "charts/primitives.h"

namespace {

constexpr int kPfRows = 35;  // rows 0..35

int row_of(float p, float lo, float hi) {
  return static_cast<int>(kPfRows - kPfRows * (p - lo) / (hi - lo));
}

}  // namespace

void pf_range(Series s, int first, int last, float* lo, float* hi) {
  *lo = *hi = 0.0f;
  for (int t = first; t <= last; ++t) {
    const float p = series_price(s, t);
    if (p == 0.0f) continue;
    // 0 also stands for a limit not yet set, so the first priced point sets both.
    if (*hi == 0.0f || p > *hi) *hi = p;
    if (*lo == 0.0f || p < *lo) *lo = p;
  }
}

std::vector<PfMark> point_figure_marks(Series s, const DayNumber* dates, int first, int last, int delta,
                                       float lo, float hi) {
  std::vector<PfMark> marks;
  // Equal limits would make row_of divide by zero; the negated form rejects NaN as well.
  if (!(hi - lo != 0.0f)) return marks;
  enum class Dir { kNone, kRising, kFalling } dir = Dir::kNone;
  int ref = first;
  while (ref <= last && series_price(s, ref) == 0.0f) ++ref;
  if (ref > last) return marks;
  int day = 0, last_month = 0, year = 0;
  // The opening month counts as already labelled, so a number first appears when the month
  // changes.
  rdmy(dates[first], &day, &last_month, &year);
  int x = kPfFirstColumn, column_row = 0;
  for (int i = ref + 1; i <= last; ++i) {
    const float p = series_price(s, i);
    if (p == 0.0f) continue;
    // The change is taken from the last accepted point, not from the day before, so small moves
    // add up. With delta 8 and a reference of 100, 105 is passed over and 109 counts.
    const float change = p - series_price(s, ref);
    const bool rise = change > delta, fall = -change > delta;
    if (!rise && !fall) continue;
    const Dir to = rise ? Dir::kRising : Dir::kFalling;
    const int r = row_of(p, lo, hi);
    int from = column_row;
    if (dir == Dir::kNone) {
      // The first move has no earlier box to start from, so it draws a single one at its own row.
      from = r;
    } else if (dir != to) {
      // A reversal keeps from at the row the old column reached, so the new column starts level
      // with its end.
      x += kPfColumnStep;
      if (x > kPfLastColumn) break;
    } else {
      // From row 20, a rise to row 17 marks 19, 18 and 17. A rise that stays within row 20 starts
      // at 19 and marks nothing, yet still moves the reference on.
      from += rise ? -1 : 1;  // the column goes on above (below) the box it reached
    }
    int month = 0;
    // The month is that of the reference point where the move began, not that of the point that
    // completed it.
    rdmy(dates[ref], &day, &month, &year);
    const int step = rise ? -1 : 1;
    for (int row = from; rise ? row >= r : row <= r; row += step) {
      const int y = row * kPfRowHeight;
      if (month != last_month) {
        last_month = month;
        marks.push_back({PfMark::kMonth, x, y, std::to_string(month)});
        if (month == 1) {
          char yy[8];
          // The double remainder keeps the two digits from going negative: -1 gives 99.
          std::snprintf(yy, sizeof yy, "%02d", ((year % 100) + 100) % 100);
          marks.push_back({PfMark::kYear, x, kPfYearY, yy});
        }
      } else {
        marks.push_back({rise ? PfMark::kX : PfMark::kO, x, y, rise ? "X" : "O"});
      }
    }
    ref = i;
    dir = to;
    column_row = r;
  }
  return marks;
}

void point_graph(ChartCanvas& c, ChartOutput& out) {
  const int share = chart.choices[0];
  const Series s = row_series(share);
  const int j = chart.j, end = chart.end;
  float lo = 0.0f, hi = 0.0f;
  pf_range(s, j, end, &lo, &hi);
  out.texts[sgraph::kTitle] = "Point & Figure";
  const DayNumber* dates = d != nullptr ? d->dates : nullptr;
  out.texts[sgraph::kStartDate] = date_field_text(dates ? dates[j] : 0);
  out.texts[sgraph::kEndDate] = date_field_text(dates ? dates[end] : 0);
  out.texts[sgraph::kName] = d2 != nullptr && share >= 0 && share < kSlots
                                 ? std::string(d2->shareName[share], strnlen(d2->shareName[share], kNameSize))
                                 : "";
  out.texts[sgraph::kDelta] = std::to_string(chart.delta);
  gtxtsize(kSmallFontSize);
  // This chart has no date axis, which the -1 in place of a start date asks for, and its scale is
  // linear whatever chart.llog says.
  axes(c.dc, -1, dates ? dates[end] : 0, lo, hi, true);
  if (dates != nullptr) {
    for (const PfMark& m : point_figure_marks(s, dates, j, end, chart.delta, lo, hi)) {
      switch (m.kind) {
        case PfMark::kX:
          linecol(0, 0, 255);
          break;
        case PfMark::kO:
          linecol(255, 0, 0);
          break;
        case PfMark::kYear:
          linecol(0, 0, 0);
          break;
        case PfMark::kMonth:
          // A month number therefore takes the colour of the mark drawn before it.
          break;  // in the colour in force
      }
      gtxt(c.dc, m.x, m.y, m.text);
    }
  }
  if (c.key != nullptr) {
    const QSize k = c.key->device_size();
    c.key->fill_rect(0, 0, k.width(), k.height(), ui::kWhite);
  }
}
