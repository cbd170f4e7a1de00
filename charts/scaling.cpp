// Ranges, the common relative scale and the conversion of days and prices into chart units.
#include "charts/scaling.h"

#include <cmath>
#include <limits>

#include "charts/chart_state.h"
#include "charts/primitives.h"
#include "store/prices.h"

namespace {

// Heights far off the chart stay finite and clear of the gap marker's meaning on screen.
int to_units(float v) {
  // NaN is the one value unequal to itself. It is caught first because both comparisons below are
  // false for it and converting it to int is undefined.
  if (!(v == v)) return kGap;
  if (v > 30000.0f) return 30000;
  if (v < -30000.0f) return -30000;
  return static_cast<int>(v);
}

}  // namespace

float series_price(Series s, int t) {
  if (s == nullptr || t < 0 || t >= kTimePoints) return 0.0f;
  return clamp_price(s[t]);
}

Series row_series(int row) {
  return price_row(row);
}

void pmaxmin(Series s, int last, float* max, float* min, int first) {
  *max = *min = series_price(s, first);
  for (int t = first; t <= last; ++t) {
    const float p = series_price(s, t);
    if (p > *max) *max = p;
    if (p != 0.0f && p < *min) *min = p;
  }
}

int graph_norm(Series s, float* min, float* max, float* base, int first, int last) {
  float hi = 0.0f, lo = 0.0f;
  pmaxmin(s, last, &hi, &lo, first);
  int k = first;
  while (k < last && series_price(s, k) == 0.0f) ++k;
  // A price found only at last counts as none, and *base, *min and *max then keep their values.
  // Past this line the base is not 0, so the divisions are defined.
  if (k >= last) return 0;
  *base = series_price(s, k);
  // A base of 50 with a high of 75 and a low of 40 gives 1.5 and 0.8.
  const float rel_max = std::fabs(hi / *base), rel_min = std::fabs(lo / *base);
  if (rel_min < *min) *min = rel_min;
  if (rel_max > *max) *max = rel_max;
  return *min != *max ? 1 : 0;
}

int x_positions(const int32_t* tx, int first, int last, int* x) {
  const int32_t span = tx[last] - tx[first];
  // Multiplying before dividing keeps the fraction: day 50 of a 200-day span lands at 50 x 500 /
  // 200 + 30 = 155.
  for (int i = first; i <= last; ++i)
    x[i - first] = span == 0 ? 0 : (tx[i] - tx[first]) * kPlotWidth / span + kPlotLeft;
  return span == 0 ? 0 : 1;
}

// Callers must pass max different from min, since both forms divide by their distance. A price of
// 100 between 10 and 1000 lies at y 254 on the linear scale and halfway, at y 140, on the
// logarithmic one.
int price_y(float price, float min, float max, bool linear) {
  if (linear) return to_units(kPlotBottom - (price - min) * kPlotBottom / (max - min));
  const float lg_min = std::log10(min);
  return to_units(kPlotBottom - (std::log10(price) - lg_min) * kPlotBottom / (std::log10(max) - lg_min));
}

void series_y(Series s, int first, int last, float min, float max, bool linear, int* y) {
  for (int i = first; i <= last; ++i) {
    const float p = series_price(s, i);
    y[i - first] = p == 0.0f ? kGap : price_y(p, min, max, linear);
  }
}
