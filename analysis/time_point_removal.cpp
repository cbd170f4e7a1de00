// The stepped removal of time points and what it leaves marked.
#include "analysis/time_point_removal.h"

#include <algorithm>
#include <cstring>

#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"

// A removal request becomes a list of runs of kept columns, which is then applied to every price
// row and finally to the dates. The factories only record the request; start validates it and
// builds the runs, step moves one band of rows, and finish completes the remaining bands before it
// touches the dates and np. All of them share the runs and the newest_ value taken at start, so np
// must not change while the job is under way.
TimePointRemoval TimePointRemoval::range(int first, int last) {
  TimePointRemoval job;
  if (first <= last && last - first < kTimePoints)
    for (int t = first; t <= last; ++t) job.requested_.push_back(t);
  else
    job.requested_.push_back(-1);  // refused by start
  return job;
}

TimePointRemoval TimePointRemoval::points(const std::vector<int>& points) {
  TimePointRemoval job;
  job.requested_ = points;
  return job;
}

bool TimePointRemoval::start() {
  if (started_ || d == nullptr || !np_in_range() || store_is_empty() || requested_.empty()) return false;
  // One flag per time point makes repeated requests count once and puts them in order.
  std::vector<bool> drop(np + 1, false);
  for (int t : requested_) {
    if (t < 0 || t > np) return false;
    drop[t] = true;
  }
  if (lock_mem() == nullptr) return false;
  newest_ = np;
  lowest_ = static_cast<int>(std::find(drop.begin(), drop.end(), true) - drop.begin());
  removed_ = static_cast<int>(std::count(drop.begin(), drop.end(), true));
  int to = lowest_;
  // With np = 5 and points 1 and 3 removed, column 2 goes to 1 and columns 4..5 go to 2..3, giving
  // two runs.
  for (int t = lowest_; t <= newest_; ++t) {
    if (drop[t]) continue;
    if (!runs_.empty() && runs_.back().from + runs_.back().length == t) {
      ++runs_.back().length;
    } else {
      runs_.push_back({t, to, 1});
    }
    ++to;
  }
  started_ = true;
  return true;
}

void TimePointRemoval::compact_row(float* row) const {
  // Later runs start above where earlier ones land, so no source is overwritten before it moves.
  for (const Run& r : runs_) std::memmove(row + r.to, row + r.from, r.length * sizeof(float));
  // The freed columns are the last removed_ ones up to the old newest: columns 4 and 5 in that
  // example.
  std::memset(row + newest_ + 1 - removed_, 0, removed_ * sizeof(float));
}

bool TimePointRemoval::step() {
  if (!started_ || finished_ || next_row_ >= kSlots) return false;
  if (lock_mem() == nullptr) return false;
  const int end = std::min(next_row_ + kRowsPerStep, kSlots);
  for (; next_row_ < end; ++next_row_) compact_row(price_row(next_row_));
  unlock_mem();
  return next_row_ < kSlots;
}

void TimePointRemoval::finish() {
  if (!started_ || finished_) return;
  while (step()) {
  }
  // Set only after the loop, since step refuses to work once this flag is true.
  finished_ = true;
  uint16_t* dates = d->dates;
  for (const Run& r : runs_) std::memmove(dates + r.to, dates + r.from, r.length * sizeof(dates[0]));
  std::memset(dates + newest_ + 1 - removed_, 0, removed_ * sizeof(dates[0]));
  const int left = newest_ + 1 - removed_;
  // When every time point went, np is 0 and the date at 0 has been cleared.
  np = static_cast<int16_t>(left > 0 ? left - 1 : 0);
}

double TimePointRemoval::progress() const {
  return started_ ? static_cast<double>(next_row_) / kSlots : 0.0;
}
