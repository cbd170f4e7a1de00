// Moving averages over calendar days and the buy/sell crossing of a price with its average.
//
// The buy/sell run and the moving-average chart both use these. Prices come from the price
// matrix (store/prices.h); days are serial days, one per time point, so that an average covers
// calendar days however the captured days are spaced.
#pragma once

#include <cstdint>

// The indications (buySell of the store).
constexpr int kNoSignal = 0;
constexpr int kBuy = 1;
constexpr int kStrongBuy = 2;
constexpr int kSell = -1;
constexpr int kStrongSell = -2;

constexpr int kMaxAveragePoints = 251;

// The averages calcmov computed, each at the day of its time point.
struct AveragePoint {
  int32_t day;
  float value;
};
struct AverageList {
  AveragePoint point[kMaxAveragePoints];
  int count = 0;  // at most kMaxAveragePoints; further points overwrite the last
};

// Fills row target with the moving average of row source over time points 0..last, day[t] being
// the serial day of time point t. The average at k is the mean of the non-zero prices from the
// newest time point more than span days before k up to k, computed where k and k - 1 both have
// a price; other time points of the target are 0.
// - span > 0 (forward, for charts): from the first time point more than span days after the
//   first price (at or after time point 1);
// - span < 0 (backward, for the newest days only): from three time points before the newest one
//   more than |span| days before the newest (at time point 1 at the earliest).
// Time points before the start are cleared in forward mode and left alone in backward mode
// (apart from those passed over while looking for the start). Each average is also appended to
// list (when given) with its day. Returns the number of averages - 1 (at most 250; -1 when a start
// was found but no average), or 0 when no start is found.
int calcmov(int last, const int32_t* day, int source, int target, AverageList* list, int span);

// -1 when a < b, 1 when a > b, 0 when equal (the sign of a - b in single precision).
int FNsign(float a, float b);
// 1 when x lies strictly between p and q (either order), else 0.
int bRange(float x, float p, float q);
// The indication of one step from the day before (price p0, short average s0, long average l0)
// to now (p1, s1, l1): 0 unless the price crosses or touches its short average (the signs of
// p - s on the two days do not add up); then 1 when the price rose, -1 when it did not, doubled
// when the long average lies between the price and the short average on both days.
int bs_point(float p1, float s1, float p0, float s0, float l0, float l1);
// Where the price line (p0 at day t0, p1 at t1) crosses the short average line (s0, s1): at
// (t1, s1) when p1 = s1, else at (t0, p0) when p0 = s0, else where the two straight lines meet.
void Interp(float p1, float s1, float p0, float s0, float t1, float t0, float* day, float* price);
