// Finding, appending, inserting and removing time points for all rows at once.
#include "store/time_points.h"

#include <algorithm>
#include <cstring>

#include "store/prices.h"
#include "store/share_store.h"

namespace {

// Sets column t of every row to 0.
void clear_column(int t) {
  // The caller holds lock_mem around this call; CheckAddDate releases it afterwards.
  for (int r = 0; r < kSlots; ++r) set_pr(r, t, 0.0f);
}

}  // namespace

bool store_is_empty() {
  // np is the highest index, not a count, so np 0 fits both one time point and none; the date
  // tells them apart.
  return d == nullptr || (np == 0 && d->dates[0] == 0);
}

int insert_date(DayNumber date) {
  // lock_mem comes last in the test, so the earlier refusals return with no lock to release. Date
  // 0 is refused because it marks an empty column.
  if (d == nullptr || date == 0 || !np_in_range() || lock_mem() == nullptr) return -1;
  int result = -1;
  if (store_is_empty()) {
    d->dates[0] = date;
    // np stays 0, since the first time point has index 0.
    result = 0;
  } else if (np < kMaxNp) {
    int at = 0;  // the first time point whose date is later
    while (at <= np && d->dates[at] < date) ++at;
    // With dates 10, 20, 30, a new date 20 stops at index 1 and is refused as present, 25 stops at
    // index 2 and is inserted there, and 40 runs past np and is appended.
    if (at > np || d->dates[at] != date) {
      if (at <= np) {
        // Counts columns at..np inclusive: np 4 and at 2 move three columns, 2, 3 and 4, to 3, 4
        // and 5.
        int moved = np - at + 1;
        for (int r = 0; r < kSlots; ++r) {
          float* row = price_row(r);
          std::memmove(row + at + 1, row + at, moved * sizeof(float));
        }
        std::memmove(&d->dates[at + 1], &d->dates[at], moved * sizeof(d->dates[0]));
      }
      d->dates[at] = date;
      ++np;
      result = at;
    }
  }
  unlock_mem();
  return result;
}

int CheckAddDate(int clear) {
  if (d == nullptr || TwoDate == 0 || !np_in_range()) return -1;
  if (!store_is_empty()) {
    int found = -1;  // the lowest time point with the date
    // The scan does not stop at a match, so a lower index replaces a higher one.
    for (int t = np; t >= 0; --t)
      if (d->dates[t] == TwoDate) found = t;
    if (found >= 0) return found;
  }
  int t = insert_date(TwoDate);
  if (t < 0) return -1;
  // insert_date has already raised np, so t equal to np means the new column is the last one,
  // which was empty before. An inserted column still holds the later day's prices and needs
  // clearing.
  if (clear != 0 && t != np && lock_mem() != nullptr) {
    clear_column(t);
    unlock_mem();
  }
  return t;
}

int delete_time_points(int first, int last) {
  if (d == nullptr || !np_in_range() || store_is_empty() || first < 0 || first > last || last > np) return -1;
  if (lock_mem() == nullptr) return -1;
  int removed = last - first + 1;
  // With np 9 and 3..5 removed, removed is 3 and kept_after is 4: columns 6..9 move to 3..6, and
  // 7..9 are cleared.
  int kept_after = np - last;
  for (int r = 0; r < kSlots; ++r) {
    float* row = price_row(r);
    std::memmove(row + first, row + last + 1, kept_after * sizeof(float));
    std::memset(row + np + 1 - removed, 0, removed * sizeof(float));
  }
  std::memmove(&d->dates[first], &d->dates[last + 1], kept_after * sizeof(d->dates[0]));
  std::memset(&d->dates[np + 1 - removed], 0, removed * sizeof(d->dates[0]));
  // Removing all of 0..4 gives 4 - 5 = -1, which becomes 0; with dates[0] cleared above, that is
  // the empty store.
  np = static_cast<int16_t>(np - removed < 0 ? 0 : np - removed);
  unlock_mem();
  return 0;
}

int drop_oldest_time_point() {
  return delete_time_points(0, 0);
}

void cut_time_points(int new_np) {
  // A new_np of -1 passes, and the call below then removes 0..np.
  if (d == nullptr || new_np < -1 || new_np >= np || store_is_empty()) return;
  delete_time_points(new_np + 1, np);
}

bool copy_time_points(TimePointsCopy& out) {
  out = TimePointsCopy{};
  if (d == nullptr || d2 == nullptr || price_row(0) == nullptr || price_row(kSlots - 1) == nullptr)
    return false;
  out.prices.resize(static_cast<size_t>(kSlots) * kTimePoints);
  for (int r = 0; r < kSlots; ++r)
    std::memcpy(&out.prices[static_cast<size_t>(r) * kTimePoints], price_row(r), kTimePoints * sizeof(float));
  // All kTimePoints columns are kept, not just 0..np, so restoring also overwrites columns added
  // since the copy.
  out.dates.assign(d->dates, d->dates + kTimePoints);
  out.found.assign(d2->foundToday, d2->foundToday + kSlots);
  out.np = np;
  out.teletext_date = d->teletextDate;
  out.taken = true;
  return true;
}

void restore_time_points(const TimePointsCopy& in) {
  if (!in.taken || d == nullptr || d2 == nullptr) return;
  for (int r = 0; r < kSlots; ++r)
    if (float* row = price_row(r))
      std::memcpy(row, &in.prices[static_cast<size_t>(r) * kTimePoints], kTimePoints * sizeof(float));
  std::memcpy(d->dates, in.dates.data(), kTimePoints * sizeof(d->dates[0]));
  std::memcpy(d2->foundToday, in.found.data(), kSlots * sizeof(d2->foundToday[0]));
  np = in.np;
  d->teletextDate = in.teletext_date;
}

int drop_unfilled_time_points(const TimePointsCopy& before) {
  if (!before.taken || d == nullptr || !np_in_range() || store_is_empty()) return 0;
  const bool had_days = !(before.np == 0 && before.dates[0] == 0);
  const auto first = before.dates.begin(), last = first + before.np + 1;
  auto priced = [](int t) {
    bool any = false;
    if (lock_mem() == nullptr) return true;  // unreadable: keep the column
    for (int r = 0; r < kSlots && !any; ++r) any = get_pr(r, t) != 0.0f;
    // Released before the caller goes on, as delete_time_points takes the lock itself.
    unlock_mem();
    return any;
  };
  int dropped = 0;
  // Runs downwards because a removal shifts the later columns down: after 5 goes, the old 6 is at
  // 5 and was already checked. Going upwards would skip it.
  for (int t = np; t >= 0 && !store_is_empty(); --t) {
    if (had_days && std::find(first, last, d->dates[t]) != last) continue;  // a day it held before
    if (!priced(t) && delete_time_point(t) == 0) ++dropped;
  }
  return dropped;
}
