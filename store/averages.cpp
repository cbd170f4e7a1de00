// Sector and market averages in steps, the discontinuity pass and the end-column reset.
#include "store/averages.h"

#include <cstring>

#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"

namespace {

constexpr int kOutOfRangeSector = 60;

bool in_window(double v) {
  return v >= kUpdateMin && v <= kUpdateMax;
}

// The slot's sector, rewriting an out-of-range value as 60.
int checked_sector(int slot) {
  int16_t& s = d->sector[slot];
  if (s < 0 || s >= kSectors) s = kOutOfRangeSector;
  return s;
}

int slots_in_use() {
  return fullns < 0 ? 0 : (fullns > kMaxShares ? kMaxShares : fullns);
}

// Clears the average rows 2421..2483 at time points first..last.
void clear_average_rows(int first, int last) {
  for (int r = kSectorRow0; r <= kMarketRow; ++r) {
    float* row = price_row(r);
    std::memset(row + first, 0, (last - first + 1) * sizeof(float));
  }
}

// Stores the sector averages, the out-of-range sum and the market average of one time point.
// When windowed (the update run), a sector average outside the window is stored as 0.
void store_averages(int t, const double sums[kSectors + 1], double total, bool windowed) {
  for (int s = 0; s < kSectors; ++s) {
    int count = oth->sectorCount[s];
    double v = count != 0 ? sums[s] / count : 0.0;
    if (windowed && !in_window(v)) v = 0.0;
    set_pr(kSectorRow0 + s, t, static_cast<float>(v));
  }
  set_pr(kOutOfRangeRow, t, static_cast<float>(sums[kOutOfRangeSector]));
  int n = slots_in_use();
  set_pr(kMarketRow, t, n != 0 ? static_cast<float>(total / n) : 0.0f);
}

// The full run's sums for a tile of consecutive time points. A step walks every share row at a
// stride of 1000 bytes; summing one cache line (16 time points) of each row at once reads the
// 2.4 MB matrix once instead of touching each line 16 times.
constexpr int kTile = 16;
struct SumTile {
  int first = 0;
  int count = 0;  // 0 = nothing cached
  double sums[kSectors + 1][kTile];
} tile;

// Adds one full tile of a row's clamped prices to a sector's sums; fixed length and no aliasing,
// so the compiler vectorises it.
void add_tile(float* __restrict acc, const float* __restrict row) {
  for (int k = 0; k < kTile; ++k) acc[k] += clamp_price(row[k]);
}

// Sums time points t..t+15 (at most np) of every slot in use into tile, by sector.
void sum_tile(int t) {
  tile.first = t;
  const int last = np < kMaxNp ? np : kMaxNp;
  tile.count = last - t + 1 < kTile ? last - t + 1 : kTile;
  float acc[kSectors + 1][kTile] = {};
  for (int i = 0, n = slots_in_use(); i < n; ++i) {
    int s = d->sector[i];
    if (s < 0 || s >= kSectors) s = kOutOfRangeSector;  // start rewrote these; never index outside
    const float* row = price_row(i) + t;
    float* a = acc[s];
    if (tile.count == kTile) {
      add_tile(a, row);
    } else {
      for (int k = 0; k < tile.count; ++k) a[k] += clamp_price(row[k]);
    }
  }
  for (int s = 0; s <= kSectors; ++s)
    for (int k = 0; k < kTile; ++k) tile.sums[s][k] = acc[s][k];
}

}  // namespace

bool full_average_start() {
  if (d == nullptr || oth == nullptr || !np_in_range() || lock_mem() == nullptr) return false;
  clear_average_rows(0, np);
  tile.count = 0;
  std::memset(oth->sectorCount, 0, sizeof oth->sectorCount);
  for (int i = 0, n = slots_in_use(); i < n; ++i) {
    int s = checked_sector(i);
    if (s < kSectors) ++oth->sectorCount[s];
  }
  return true;
}

void full_average_step(int t) {
  if (t < 0 || t > np || t >= kTimePoints || pr1 == nullptr || pr2 == nullptr || d == nullptr ||
      oth == nullptr)
    return;
  if (t < tile.first || t >= tile.first + tile.count) sum_tile(t);
  const int k = t - tile.first;
  double sums[kSectors + 1];
  double total = 0.0;
  for (int s = 0; s <= kSectors; ++s) total += sums[s] = tile.sums[s][k];
  store_averages(t, sums, total, false);
}

void full_average_finish() {
  unlock_mem();
  bAvg = 1;
}

bool update_average_start() {
  if (d == nullptr || oth == nullptr || !np_in_range() || lock_mem() == nullptr) return false;
  clear_average_rows(np, np);
  std::memset(oth->sectorCount, 0, sizeof oth->sectorCount);
  return true;
}

void update_average_step() {
  if (pr1 == nullptr || pr2 == nullptr || d == nullptr || oth == nullptr || !np_in_range()) return;
  const int t = np;
  double sums[kSectors + 1] = {};
  double total = 0.0;
  for (int i = 0, n = slots_in_use(); i < n; ++i) {
    int s = checked_sector(i);
    float* row = price_row(i);
    double p = clamp_price(row[t]);
    if (!in_window(p)) {
      row[t] = 0.0f;
      p = 0.0;
    }
    total += p;
    sums[s] += p;
    if (s < kSectors) ++oth->sectorCount[s];
  }
  if (!in_window(total)) total = 0.0;
  store_averages(t, sums, total, true);
}

void update_average_finish() {
  unlock_mem();
  bAvg = 1;
}

int average_progress(int t, int width) {
  if (np <= 0) return width;
  return kAverageProgressStart + t * (width - kAverageProgressStart) / np;
}

void pavg() {
  if (bAvg != 0 || !full_average_start()) return;
  for (int t = 0; t <= np; ++t) full_average_step(t);
  full_average_finish();
}

void pavgupd() {
  if (bAvg != 0 || !update_average_start()) return;
  update_average_step();
  update_average_finish();
}

void PrCorrect(int row, float factor, int t) {
  if (!in_window(factor) || t < 0 || t >= kTimePoints || lock_mem() == nullptr) return;
  for (int m = t; m >= 0; --m) {
    float p = get_pr(row, m);
    if (!in_window(p)) break;
    set_pr(row, m, p * factor);
  }
  unlock_mem();
}

void RemoveDiscontinuities() {
  if (d == nullptr || !np_in_range() || lock_mem() == nullptr) return;
  auto pass = [](int row) {
    for (int n = np - 1; n >= 0; --n) {
      float later = get_pr(row, n + 1);
      float earlier = get_pr(row, n);
      if (!in_window(later) || !in_window(earlier)) continue;
      float ratio = later / earlier;
      if (ratio >= 0.8f && ratio <= 1.2f) continue;
      // The packed dates' difference: the day difference within one month.
      if (static_cast<uint16_t>(d->dates[n + 1] - d->dates[n]) >= 10) continue;
      PrCorrect(row, ratio, n);
    }
  };
  for (int s = 0; s < kSectors; ++s) pass(kSectorRow0 + s);
  pass(kMarketRow);
  unlock_mem();
}

void ZeroEndPrices() {
  // An impossible np (from a file) clears no prices; an empty store has column 0 cleared too.
  if (np_in_range() && lock_mem() != nullptr) {
    int first = store_is_empty() ? 0 : np + 1;
    for (int r = 0; r < kSlots; ++r)
      std::memset(price_row(r) + first, 0, (kTimePoints - first) * sizeof(float));
    unlock_mem();
  }
  int from = fullns < 0 ? 0 : fullns;
  if (Alarm != nullptr)
    for (int i = from; i < kSlots; ++i) Alarm->shareAt[i] = -1;
  if (rmb != nullptr)
    for (int i = from; i < kSlots; ++i) clear_results_record(rmb[i]);
}
