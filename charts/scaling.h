// From prices and days to chart units: the range of a series, the common relative scale of
// several series, x positions by calendar day and y heights on a linear or logarithmic scale.
//
// Several series of different price levels share one scale by being measured relative to their
// own first price (their base): a series is drawn with the limits (common minimum x its base,
// common maximum x its base), so they all start at the same height.
#pragma once

#include <cstdint>

// A price series: one value per time point 0..249 (a row of the price matrix, or a chart's own
// line), read like stored prices: a value outside 1e-6..1e32 is no price (0).
using Series = const float*;
// The price of a series at a time point; 0 outside 0..249 or for no series.
float series_price(Series s, int t);
// The series of a price matrix row (null for a row outside the matrix).
Series row_series(int row);

// Highest and lowest non-zero price over first..last; both start from the price at first, so a
// series without a price there keeps 0 as its lowest.
void pmaxmin(Series s, int last, float* max, float* min, int first);
// Widens the common range *min..*max (callers start with 1e10 and 0) by the series' range relative
// to its base, the first price at or after first, and stores the base. 0 when the series has no
// price before last, or when the common range is a single value.
int graph_norm(Series s, float* min, float* max, float* base, int first, int last);

// x of each time point first..last into x[0..]: (tx(i) - tx(first)) x 500 / (tx(last) - tx(first))
// + 30, truncated. 0 (x all 0) when the range has no length in days.
int x_positions(const int32_t* tx, int first, int last, int* x);
// The height of a price between min (y 280) and max (y 0), truncated: linear, or by the base-10
// logarithm in single precision. Not limited to 0..280.
int price_y(float price, float min, float max, bool linear);
// The heights of first..last into y[0..]; a time point without a price gets the gap marker.
void series_y(Series s, int first, int last, float min, float max, bool linear, int* y);
