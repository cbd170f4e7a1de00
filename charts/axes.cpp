// The chart frame, the price axes and the date axis.
#include "charts/axes.h"

#include <cmath>
#include <cstdio>

#include "charts/chart_state.h"
#include "charts/primitives.h"

namespace {

constexpr int kSteps = static_cast<int>(sizeof kAxisSteps / sizeof kAxisSteps[0]);
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The index of the smallest step above h; kSteps (for 1000) when none is.
int step_index(double h) {
  // The step must be strictly larger than h: h = 10 passes over 10 and gives 50, and h = 500 runs
  // off the table to kSteps.
  int i = 0;
  while (i < kSteps && !(kAxisSteps[i] > h)) ++i;
  return i;
}
long long step_at(int index) {
  return index < kSteps ? kAxisSteps[index] : kLargestStep;
}

void grid_colour() {
  linecol(0, 100, 100);
}
void black() {
  linecol(0, 0, 0);
}
void line(ui::DC& dc, int x1, int y1, int x2, int y2) {
  const int x[2] = {x1, x2}, y[2] = {y1, y2};
  gpolyline(dc, 2, x, y);
}

// Sets the width, font and colour but not the line type, so the gridlines take the type that
// do_axes or do_log_axes chose for the frame.
void price_axis(ui::DC& dc, const std::vector<PriceGridline>& lines, int label_x) {
  linewidth(1);
  gtxtsize(kSmallFontSize);
  for (const PriceGridline& g : lines) {
    grid_colour();
    line(dc, kPlotLeft, g.y, kPlotRight, g.y);
    black();
    gtxt(dc, label_x, g.y, g.label);
  }
  grid_colour();
}

}  // namespace

long long linear_step(double h) {
  return step_at(step_index(h));
}

std::vector<PriceGridline> linear_gridlines(float min, float max) {
  std::vector<PriceGridline> out;
  if (!(max - min != 0.0f)) return out;
  const int h = static_cast<int>((max - min) / 10.0f);
  const long long step = linear_step(h);
  // Starts above min even when min is itself a multiple: 100 to 480 gives h = 38 and step 50, so
  // the lines are 150, 200 and so on to 450.
  for (double v = static_cast<double>(static_cast<long long>(min / step) * step + step); v <= max;
       v += static_cast<double>(step)) {
    // The y coordinate grows downwards: min falls on kPlotBottom and max on 0.
    const int y = static_cast<int>(kPlotBottom - (static_cast<float>(v) - min) * kPlotBottom / (max - min));
    out.push_back({y, std::to_string(static_cast<long long>(v))});
  }
  return out;
}

std::vector<PriceGridline> log_gridlines(float min, float max) {
  std::vector<PriceGridline> out;
  // A min of 0 or less must stop here, before its logarithm is taken.
  if (!(max - min != 0.0f) || !(min > 0.0f)) return out;
  int index = step_index((max - min) / 10.0f);
  long long step = step_at(index);
  long long v = static_cast<long long>(min / step) * step + step;
  const float lg_min = std::log10(min), lg_span = std::log10(max) - lg_min;
  while (v <= max) {
    const int y =
        kPlotBottom - static_cast<int>((std::log10(static_cast<float>(v)) - lg_min) * kPlotBottom / lg_span);
    // Equal steps crowd together towards the top of a logarithmic scale. The gap is measured from
    // the last line kept, not the last one tried. With the plot 280 high, 100 to 1000 starts at
    // step 100: 900 falls at y 13, exactly 15 above 800 at y 28, and stays, while 1000 at y 0 is
    // only 13 further and is left out.
    if (!out.empty() && out.back().y - y < kLogMinGap) {
      // Too close to the last one: leave it out and go on with a coarser step.
      if (index < kSteps) ++index;
      step = step_at(index);
      // The next multiple of the new step is always above v, so the loop ends even once the step
      // stays at 1000. Leaving out 1000 with a new step of 200 gives v = 1200.
      v = (v / step + 1) * step;
      continue;
    }
    char label[32];
    std::snprintf(label, sizeof label, "%.0f", static_cast<double>(v));
    out.push_back({y, label});
    v += step;
  }
  return out;
}

std::vector<DateGridline> date_gridlines(DayNumber start, DayNumber end) {
  std::vector<DateGridline> out;
  if (start == 0 || end == 0) return out;
  // Serial days can be subtracted to count days, which the x positions below depend on.
  const int32_t d_start = serial_day(start), d_end = serial_day(end);
  if (d_end <= d_start) return out;
  int day = 0, month = 0, year = 0, end_day = 0, end_month = 0, end_year = 0;
  rdmy(start, &day, &month, &year);
  rdmy(end, &end_day, &end_month, &end_year);
  // Only the year numbers count: November 1995 to March 1997 gives 2, so February, April and the
  // other even months are labelled.
  const int spacing = end_year - year < 1 ? 1 : end_year - year;
  // The first gridline is in the month after start's, even when start is the first of its month.
  if (++month > 12) {
    month = 1;
    ++year;
  }
  for (int32_t g = julian(1, month, year); g <= d_end; g = julian(1, month, year)) {
    DateGridline line;
    // Multiplying before the integer division keeps the precision; dividing first would give 0 for
    // every day before end.
    line.x = (g - d_start) * kPlotWidth / (d_end - d_start) + kPlotLeft;
    line.month = month;
    // Neighbouring months differ in parity, December and January included, so their labels sit on
    // two levels.
    line.label_y = month % 2 == 1 ? 300 : 320;
    if (month % spacing == 0) line.month_label = kMonthNames[month - 1];
    if (month == 1) line.year_label = std::to_string(year + 1900);
    out.push_back(line);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return out;
}

void y_axis(ui::DC& dc, float min, float max) {
  price_axis(dc, linear_gridlines(min, max), 0);
}

void ly_axis(ui::DC& dc, float min, float max) {
  price_axis(dc, log_gridlines(min, max), 10);
}

void x_axis(ui::DC& dc, int start_date, int end_date) {
  // Tested while the dates are still plain ints, before the casts to DayNumber. A negative value
  // for either one leaves out the whole date axis.
  if (start_date < 0 || end_date < 0) return;
  linewidth(1);
  gtxtsize(kSmallFontSize);
  for (const DateGridline& g :
       date_gridlines(static_cast<DayNumber>(start_date), static_cast<DayNumber>(end_date))) {
    grid_colour();
    line(dc, g.x, kPlotBottom, g.x, 0);
    black();
    if (!g.month_label.empty()) {
      gtxt(dc, g.x, g.label_y, g.month_label);
      // A labelled month gets a black line over its gridline, starting lower down, nearer the
      // label.
      line(dc, g.x, 290, g.x, 0);
    }
    if (!g.year_label.empty()) gtxt(dc, g.x, 340, g.year_label);
  }
  grid_colour();
}

void do_axes(ui::DC& dc, int start_date, int end_date, float min, float max) {
  // The frame is drawn first at width 3; the axes then set the width to 1 for their gridlines.
  linetype(0);
  grid_colour();
  linewidth(3);
  line(dc, kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom);
  line(dc, kPlotLeft, 0, kPlotLeft, kPlotBottom);
  line(dc, kPlotLeft, 0, kPlotRight, 0);
  line(dc, kPlotRight, 0, kPlotRight, kPlotBottom);
  y_axis(dc, min, max);
  x_axis(dc, start_date, end_date);
}

void do_log_axes(ui::DC& dc, int start_date, int end_date, float min, float max) {
  linetype(1);
  linewidth(3);
  line(dc, kPlotLeft, kPlotBottom, 500, kPlotBottom);
  line(dc, kPlotLeft, 0, kPlotLeft, kPlotBottom);
  ly_axis(dc, min, max);
  x_axis(dc, start_date, end_date);
}

void axes(ui::DC& dc, int start_date, int end_date, float min, float max, bool linear) {
  if (linear) {
    do_axes(dc, start_date, end_date, min, max);
  } else {
    do_log_axes(dc, start_date, end_date, min, max);
  }
}
