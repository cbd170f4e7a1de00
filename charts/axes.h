// The frame and the axes of a chart: price gridlines (linear or logarithmic) and month gridlines.
//
// Each axis is first computed as a plain list of gridlines with their labels, which the drawing
// then follows; the lists are what the tests check.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dc.h"
#include "store/dates.h"

// Steps of the price axes, smallest first; 1000 when none is large enough.
constexpr int kAxisSteps[] = {1, 5, 10, 50, 100, 200, 500};
constexpr int kLargestStep = 1000;
// The step of a linear scale for h = trunc(range / 10): the smallest of kAxisSteps above h, else
// kLargestStep.
long long linear_step(double h);
// On the logarithmic axis a gridline closer than this to the last one drawn is left out.
constexpr int kLogMinGap = 15;

struct PriceGridline {
  int y;              // line from (30, y) to (530, y); the label's top at y
  std::string label;  // at x 0 (linear) or 10 (logarithmic)
};
// The linear axis from min to max: the step is the smallest table entry above trunc((max - min)
// / 10); gridlines from the first multiple of the step above min up to max. Empty when max = min.
std::vector<PriceGridline> linear_gridlines(float min, float max);
// The logarithmic axis: the step is the smallest entry above (max - min) / 10; a gridline less
// than 15 units above the last one drawn is left out and the step becomes the next larger entry,
// going on from the next multiple of it above the left-out value. Empty when max = min (or
// min <= 0, which has no logarithm).
std::vector<PriceGridline> log_gridlines(float min, float max);

struct DateGridline {
  int x;                    // line from (x, 280) to (x, 0)
  int month;                // 1..12
  std::string month_label;  // "Jan".."Dec" when the month is labelled, else empty
  int label_y;              // 300 for odd months, 320 for even ones
  std::string year_label;   // the four-digit year at (x, 340) for January, else empty
};
// One gridline on the first day of each month after start's month up to end; months divisible
// by the span in years (at least 1) are labelled. Empty when end is not after start.
std::vector<DateGridline> date_gridlines(DayNumber start, DayNumber end);

// Frame and axes: the linear frame (all four sides, width 3, colour 0, 100, 100) with the linear
// axis, or the logarithmic frame (bottom and left side in line type 1) with the logarithmic axis;
// then the date axis unless start_date is -1.
void axes(ui::DC& dc, int start_date, int end_date, float min, float max, bool linear);
void do_axes(ui::DC& dc, int start_date, int end_date, float min, float max);
void do_log_axes(ui::DC& dc, int start_date, int end_date, float min, float max);
void y_axis(ui::DC& dc, float min, float max);
void ly_axis(ui::DC& dc, float min, float max);
void x_axis(ui::DC& dc, int start_date, int end_date);
