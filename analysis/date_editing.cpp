// The date checks and whole-column edits behind the insert and delete dialogs.
#include "analysis/date_editing.h"

#include "state/run_state.h"
#include "store/share_store.h"
#include "store/time_points.h"

// Classifies a date before insertion and carries out inserts and deletions of time points, each
// successful edit ending in time_points_changed. A duplicate date is reported before a full store.
InsertCheck check_insert_date(DayNumber date) {
  if (date == 0 || d == nullptr || !np_in_range()) return InsertCheck::kNoDate;
  if (store_is_empty()) return InsertCheck::kInOrder;
  for (int t = 0; t <= np; ++t)
    if (d->dates[t] == date) return InsertCheck::kUsed;
  if (np >= kMaxNp) return InsertCheck::kFull;
  return date > d->dates[np] ? InsertCheck::kAfterNewest : InsertCheck::kInOrder;
}

int insert_time_point(DayNumber date) {
  const int t = insert_date(date);
  if (t >= 0) time_points_changed();
  return t;
}

bool delete_to_newest(int start) {
  if (d == nullptr || !np_in_range() || store_is_empty() || start < 0 || start > np) return false;
  cut_time_points(start - 1);
  time_points_changed();
  return true;
}

void time_points_changed() {
  ttop = np;
  // ttop is set first because tbot is limited by it. After emptying the store both become -1, and
  // the next line returns tbot to 0.
  if (tbot > ttop) tbot = ttop;
  if (tbot < 0) tbot = 0;
  bAvg = bBuySell = 0;
  data_changed = 1;
}
