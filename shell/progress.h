// The progress dialogs "WAITING" (title, text line, bar) and "WAITESC" (also Cancel and Escape).
//
// A long job runs inside one of them as start / slices / finish: the dialog sets State, the idle
// pump sends it the slice command whenever it is idle, and each slice does as many steps as fit
// in about 8 ms. A slice that leaves work posts the dialog a message, so the next idle comes as
// soon as the waiting input, paints and timers are through rather than at the next timer tick:
// a full-store job runs near its raw computing time while the window stays responsive. Timer 1 runs at the job's period while the dialog is open (5 ms for files, 20 ms
// for computing), so idle notifications keep coming, and at 100 ms again afterwards.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/window.h"

namespace files {
class FileSteps;
}

constexpr unsigned kSliceBudgetMs = 8;     // work per slice
inline unsigned slice_budget_ms = kSliceBudgetMs;  // tests lower it to cut a short job into slices
constexpr int kMaxStepsPerSlice = 100000;  // bound when the clock stands still (fake clock)
constexpr unsigned kFilePeriodMs = 5;      // timer 1 while a data file loads or saves
constexpr unsigned kComputePeriodMs = 20;  // timer 1 while averages and the like run
constexpr int kProgressUnits = 1000;       // the progress bar's full width

struct ProgressJob {
  std::string title;  // the dialog's caption ("Loading ....")
  std::string text;   // the text line
  int state = 5001;   // State while running; the pump sends kSliceCommand for 5001, else the value
  // When not 0: once the steps are done State becomes this code, and the finish runs when the
  // pump sends it (at once, not a timer tick later).
  int finish_state = 0;
  // When not 0: State holds this code as the dialog opens, and the start runs when the pump sends
  // it; otherwise the start runs as the dialog opens.
  int start_state = 0;
  unsigned period_ms = kFilePeriodMs;
  bool cancellable = false;     // "WAITESC": Cancel and Escape end the job early
  std::function<bool()> start;  // false: nothing to do (finish still runs)
  std::function<bool()> step;   // false when nothing is left
  std::function<void()> finish;
  std::function<double()> progress;  // 0..1: shown after the start and after every slice; full at the end
};

// Runs the job in its dialog and returns when it has finished; true when it ran to its end
// (not cancelled). Without a main window the job runs straight through.
bool run_progress(ProgressJob job);
// What the last run_progress did with the dialog: its slices and the longest of them.
struct ProgressStats {
  int slices = 0;
  unsigned longest_slice_ms = 0;
};
ProgressStats last_progress_stats();
// The data file's steps at 5 ms, with "Please Wait..." under the steps' title: in "WAITESC" when
// the steps may be cancelled, else in "WAITING".
void run_file_steps(files::FileSteps& steps);
// The averages as a job for "WAITING" ("Calculating Average", "Please Wait...", 20 ms): the full
// run over every time point, or the update of np. The bar stands at 10 units after the start and
// at average_progress(t) after the step for time point t.
ProgressJob averages_job(bool full);
void run_averages(bool full);
// pavg / pavgupd through the dialog: only when bAvg is 0.
void shell_pavg();
void shell_pavgupd();
// Registers "WAITING", "WAITESC" and "AboutBox".
void register_dialogs();
