// The price matrix: float prices in pence, 2500 rows (share slots) by 250 time points.
//
// Rows 0..1249 live in block pr1, rows 1250..2499 in pr2; row r is a contiguous run of 250 floats
// (element (r mod 1250) x 250 + t), so the data file moves a whole row in one transfer. A stored 0
// means no price; a value outside 1e-6 .. 1e32 (negative, NaN and infinity included) is stored
// and read as 0. Rows above the shares: 2421 + s = average of sector s (0..59), 2481 = sum of
// shares with an out-of-range sector (also the stop-loss working row), 2482 working row of the
// sector share chart, 2483 = market average, 2484/2485 short and long moving averages.
//
// Every row and time point is range-checked: a bad index reads 0 and writes nothing.
#pragma once

#include <cstdint>

#include "store/share_store.h"

constexpr int kBlockRows = 1250;
constexpr int kSectorRow0 = 2421;     // row of sector 0's average
constexpr int kOutOfRangeRow = 2481;  // shares whose sector is out of range; stop-loss working row
constexpr int kSectorChartRow = 2482;
constexpr int kMarketRow = 2483;
constexpr int kShortAvgRow = 2484;
constexpr int kLongAvgRow = 2485;
constexpr float kMinPrice = 1e-6f;  // smallest price kept
constexpr float kMaxPrice = 1e32f;  // largest price kept

extern float* pr1;  // rows 0..1249, kPriceBlockAlloc bytes
extern float* pr2;  // rows 1250..2499

// The value a price is stored and read as: itself within 1e-6 .. 1e32, else 0.
inline float clamp_price(float p) {
  return (p >= kMinPrice && p <= kMaxPrice) ? p : 0.0f;
}

// The 250 floats of a row, or null for a row outside 0..2499 or while the blocks are missing.
inline float* price_row(int row) {
  if (row < 0 || row >= kSlots) return nullptr;
  float* block = row < kBlockRows ? pr1 : pr2;
  if (block == nullptr) return nullptr;
  return block + (row < kBlockRows ? row : row - kBlockRows) * kTimePoints;
}

// Reads the price at (row, time point), 0 for a bad index or a value outside the clamp.
// With the blocks missing it alerts "Invalid Price" and reads 0.
float get_pr_fault();
inline float get_pr(int row, int t) {
  if (row < 0 || row >= kSlots || t < 0 || t >= kTimePoints) return 0.0f;
  const float* r = price_row(row);
  return r ? clamp_price(r[t]) : get_pr_fault();
}

// Stores the price at (row, time point), or 0 when it lies outside the clamp; a bad index or
// missing blocks store nothing.
inline void set_pr(int row, int t, float price) {
  if (t < 0 || t >= kTimePoints) return;
  if (float* r = price_row(row)) r[t] = clamp_price(price);
}

// Makes both price blocks addressable and sets lalloc; null (after "Not enough memory",
// lalloc 0) when they are missing. Bulk loops lock once around the whole loop.
float* lock_mem();
// Releases the blocks when lalloc is set.
void unlock_mem();

// get_pr under its own lock; -1.0 when the blocks cannot be made addressable.
float get_prices(int row, int t);
// The row's price at time point t or, when it has none there, its latest earlier one; 0 when it
// has none. The blocks must be locked.
inline float latest_price_locked(int row, int t) {
  for (; t >= 0; --t)
    if (const float p = get_pr(row, t); p != 0.0f) return p;
  return 0.0f;
}
// latest_price_locked under its own lock; 0 when the blocks cannot be made addressable.
float latest_price_at(int row, int t);
// set_pr under its own lock; stores nothing when the blocks cannot be made addressable.
void set_prices(int row, int t, float price);
// Stores prices[0..np] into time points 0..np of the row under one lock.
void set_prices_array(int row, const float* prices);
