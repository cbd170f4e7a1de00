// The recorded maximum and minimum of every share.
#include "analysis/max_min.h"

#include "analysis/share_analysis.h"
#include "store/share_slots.h"
#include "store/share_store.h"

// Recomputes each share's maximum and minimum one share per step: start fixes the range and count,
// step is repeated until it returns false, and finish marks the store changed only if some
// recorded value differed.
void all_max_min_start(MaxMinRun& run) {
  run = MaxMinRun();
  clamp_analysis_range();
  run.count = fullns < kMaxShares ? fullns : kMaxShares;
}

bool all_max_min_step(MaxMinRun& run) {
  if (d == nullptr || run.next >= run.count) return false;
  const int s = run.next++;
  if (share_in_use(s)) {
    const float hi = d->maxPrice[s], lo = d->minPrice[s];
    MaxMinCalc(s, tbot, ttop);
    if (d->maxPrice[s] != hi || d->minPrice[s] != lo) run.changed = true;
  }
  return run.next < run.count;
}

void all_max_min_finish(const MaxMinRun& run) {
  if (run.changed) data_changed = 1;
}
