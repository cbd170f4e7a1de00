// Removing time points from every row at once, as a stepped job for the progress dialog.
//
// Deleting dates or pruning a full store moves up to 2500 rows x 250 prices. The job compacts
// the rows in bands: each step moves every kept column of a band of rows down to its new place
// in one pass (each later column moves once, however many columns go), so a slice of the
// progress dialog does as much as fits in its budget. The finish moves the dates, clears the
// freed columns' dates and lowers np; every column above the new np is then empty in every
// row, so no deleted day can reappear under a later date. Between the start and the finish the
// rows are part moved: the finish completes any band not yet done, so the store is whole
// whenever the job ends.
#pragma once

#include <vector>

class TimePointRemoval {
 public:
  // Removes time points first..last.
  static TimePointRemoval range(int first, int last);
  // Removes the listed time points (any order; repeats count once).
  static TimePointRemoval points(const std::vector<int>& points);

  // Checks the request against the store: false, changing nothing, for an empty store, no
  // points or a point outside 0..np.
  bool start();
  // Compacts the next band of rows; false once every row is done.
  bool step();
  // Completes the rows left, moves the dates and lowers np (an empty store when every time
  // point went). Does nothing when start refused.
  void finish();
  // The share of the rows done, 0..1.
  double progress() const;
  // The number of time points removed (known after start).
  int removed() const { return removed_; }

  static constexpr int kRowsPerStep = 50;

 private:
  struct Run {
    int from, to, length;  // kept columns from..from+length-1 go to to..to+length-1
  };
  void compact_row(float* row) const;

  std::vector<int> requested_;
  std::vector<Run> runs_;
  int lowest_ = 0;  // the first removed column: columns below it stay
  int newest_ = 0;  // np when the job started
  int removed_ = 0;
  int next_row_ = 0;
  bool started_ = false;
  bool finished_ = false;
};
