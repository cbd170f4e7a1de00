// The recorded maximum and minimum of every share over the analysis range, as a stepped job.
#pragma once

struct MaxMinRun {
  int next = 0;   // next share slot
  int count = 0;  // the share count (fullns)
  bool changed = false;
};

// Start: keeps the analysis range inside 0..np.
void all_max_min_start(MaxMinRun& run);
// MaxMinCalc over tbot..ttop for the next share in use (deleted and empty slots are passed
// over); false once every slot below fullns is done.
bool all_max_min_step(MaxMinRun& run);
// Sets data_changed when a recorded maximum or minimum changed.
void all_max_min_finish(const MaxMinRun& run);
