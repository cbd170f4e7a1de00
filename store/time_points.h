// Time points: finding, appending and inserting a date's column, and dropping columns.
//
// Time points are 0..np with strictly increasing dates; an empty store has np 0 and dates[0] 0.
// Every column above np is empty (all 2500 rows 0, date 0): whenever np goes down the dropped
// columns are cleared, so an old day never reappears under a new date. Columns move for all
// 2500 rows at once (shares, averages and working rows), so the averages stay in step.
//
// A 251st time point is never made: when all 250 are in use and a new date arrives, CheckAddDate
// and insert_date change nothing and answer -1. Callers then show
// "Delete some of the \nDates using the Edit \nmenu function" and stop, or drop the oldest time
// point first (drop_oldest_time_point).
#pragma once

#include <cstdint>
#include <vector>

#include "store/dates.h"

// The message callers show when CheckAddDate answers -1.
constexpr const char* kTooManyDatesText = "Delete some of the \nDates using the Edit \nmenu function";

// The time point whose date is TwoDate, appending it after dates[np] or inserting it in date
// order when no time point has it (an empty store gives it time point 0). With clear != 0 an
// inserted column (not the new last one) is set to 0 in every row. Answers -1, changing nothing,
// when TwoDate is 0 or a new column would make a 251st time point.
int CheckAddDate(int clear);

// Inserts a time point for date in date order: after the newest date it becomes np + 1, else it
// takes the index of the first later date and every row's prices from there on move up one
// column (the new column keeps a copy of the later one). Returns the new index, or -1 when the
// date is 0, already present, or all 250 time points are in use.
int insert_date(DayNumber date);

// Removes time points first..last (0 <= first <= last <= np): later columns of every row and
// their dates move down and the freed columns are cleared. Removing every time point leaves an
// empty store. Returns 0, or -1 (nothing changed) for a bad range or an empty store.
int delete_time_points(int first, int last);
// Removes the one time point t.
inline int delete_time_point(int t) {
  return delete_time_points(t, t);
}

// Removes time point 0 (the oldest) for every row; the one routine for every caller that needs
// room for a new day. Returns 0, or -1 for an empty store.
int drop_oldest_time_point();

// Lowers np to new_np (0..np), clearing the dates and all rows of the dropped columns (an aborted
// download, pruning). A new_np of -1 empties the store. Does nothing for other values.
void cut_time_points(int new_np);

// A copy of everything a download may change in the store: every row of every column, the dates,
// np, the found flags and the broadcast date. An aborted download puts it back, so that the store
// is exactly as before, also the column it gave up for today's data and the prices it overwrote.
struct TimePointsCopy {
  bool taken = false;
  int16_t np = 0;
  std::vector<float> prices;  // rows 0..2499, 250 time points each
  std::vector<uint16_t> dates;
  std::vector<int16_t> found;
  uint16_t teletext_date = 0;
};
// False (and an empty copy) while the store is not allocated.
bool copy_time_points(TimePointsCopy& out);
// Restores a copy taken by copy_time_points; nothing for an empty one.
void restore_time_points(const TimePointsCopy& in);

// Removes the time points whose dates the copy does not hold and whose columns have no price in
// any row: the days a download began and stored nothing in. Returns how many went.
int drop_unfilled_time_points(const TimePointsCopy& before);

// True when the store has no time point (np 0 and dates[0] 0).
bool store_is_empty();
