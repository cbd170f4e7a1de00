// Inserting a time point at a typed date and deleting the time points between two dates: the
// checks the dialogs ask about and the edits themselves, for every share at once.
#pragma once

#include "store/dates.h"

// What inserting a date would do.
enum class InsertCheck {
  kNoDate,       // 0: nothing to insert
  kUsed,         // a time point already has the date
  kFull,         // all 250 time points are in use
  kAfterNewest,  // it would become the new newest time point (np + 1)
  kInOrder,      // it goes between two time points (or into an empty store)
};
InsertCheck check_insert_date(DayNumber date);

// Inserts the date in date order (later columns of every row move up one) and marks the change
// (time_points_changed). Returns the new time point, or -1 with nothing changed.
int insert_time_point(DayNumber date);

// Deletes time points start..np at once: np becomes start - 1, and deleting from time point 0
// empties the store. The dropped columns are cleared in every row. False for a start outside
// 0..np or an empty store.
bool delete_to_newest(int start);

// After deleting, pruning or inserting time points: the analyses and charts read 0..np again
// (ttop = np, tbot at most ttop), the averages and indications are stale (bAvg = bBuySell = 0)
// and the store holds unsaved changes (data_changed = 1).
void time_points_changed();
