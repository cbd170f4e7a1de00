// Opening the chart state and moving its range.
#include "charts/chart_state.h"

#include <algorithm>

#include "store/dates.h"

void open_chart(int kind, int share) {
  chart.choices[0] = static_cast<int16_t>(share);
  chart.ch_cnt = 0;
  chart.kind = kind;
  chart.zoom_mode = 0;
  chart.selecting = 0;
  chart.selection = SelRect{};
  // Line and comparison charts set no delta, so the value of the previous window stays in force.
  switch (kind) {
    case kPointFigure:
      chart.delta = 8;
      break;
    case kMovingAverage:
      chart.delta = 30;
      break;
    case kStopLoss:
      chart.delta = 15;
      break;
    default:
      break;
  }
  // An np out of range falls back to time point 0, which keeps every later index into tx valid.
  chart.newest = np_in_range() ? np : 0;
  for (int t = 0; t < kTimePoints; ++t)
    chart.tx[t] = d != nullptr && t <= chart.newest ? serial_day(d->dates[t]) : 0;
  chart.j = 0;
  chart.end = static_cast<uint16_t>(chart.newest);
  chart.llog = 1;
  chart.xmin = chart.tx[0];
  chart.xmax = chart.tx[chart.newest];
}

bool scroll_start(int value) {
  const int newest = chart.newest;
  const int old_j = chart.j, old_end = chart.end;
  int j = std::clamp(value, 0, newest), end = chart.end;
  // With newest 100 and end 50, a value of 60 gives 60..61, while a value of 100 gives 99..100.
  if (j >= end) {
    end = j + 1;
    if (end > newest) {
      end = newest;
      j = std::max(0, newest - 1);
    }
  }
  chart.j = static_cast<uint16_t>(j);
  chart.end = static_cast<uint16_t>(end);
  return j != old_j || end != old_end;
}

bool scroll_end(int value) {
  const int newest = chart.newest;
  const int old_j = chart.j, old_end = chart.end;
  int end = std::clamp(value, 0, newest), j = chart.j;
  if (end <= j) {
    // A value of 0 gives the range 0..1. With a single time point in the store, both ends stay 0.
    if (end < 1) end = std::min(1, newest);
    j = std::max(0, end - 1);
  }
  chart.j = static_cast<uint16_t>(j);
  chart.end = static_cast<uint16_t>(end);
  return j != old_j || end != old_end;
}

void zoom_out() {
  chart.j = 0;
  chart.end = static_cast<uint16_t>(chart.newest);
}

void zoom_in(const int32_t* tx, uint16_t* j, uint16_t* end, int32_t xmin, int32_t xmax, int left, int right,
             int newest) {
  if (left > right) std::swap(left, right);
  // Multiplying before dividing keeps the precision of the whole-number sum: for days 1000..1100,
  // x = 280 gives 1000 + 250 * 100 / 500 = 1050.
  auto day_at = [&](int x) { return xmin + (x - kPlotLeft) * (xmax - xmin) / kPlotWidth; };
  auto first_on_or_after = [&](int32_t day) {
    // The scan must stop at newest, since open_chart sets the days after it to 0.
    for (int t = 0; t <= newest; ++t)
      if (tx[t] >= day) return t;
    return newest;
  };
  *end = static_cast<uint16_t>(first_on_or_after(day_at(right)));
  *j = static_cast<uint16_t>(first_on_or_after(day_at(left)));
}
