// How an unattended run ends: one exit status per cause, and the line that says why.
//
// Nobody watches an auto-load run, so every failure leaves a line in "autoread.log" and on
// standard error, and the program's exit status tells a script what went wrong. The first
// failure of a run decides the status; later ones are still reported.
#pragma once

#include <string>

enum class RunFailure : int {
  kNone = 0,
  kDataUnreadable = 10,      // "SLDATA.DAT" did not load (or only its backup is there)
  kNoAdapter = 11,           // the adapter did not answer at the start
  kAdapterLost = 12,         // the adapter's line failed during the download
  kNoPrices = 13,            // the download brought no price (no aerial, no sequence, aborted)
  kStoreFull = 14,           // every time point in use, and the oldest may not be dropped
  kSaveFailed = 15,          // a file of the save was not written
  kDownloadIncomplete = 16,  // the download stopped early (pages missing, check words, a page error)
};

// Reports a failure of an unattended run: the line goes to the text window (and so to
// "autoread.log") and to standard error; the first failure of the run sets the exit status.
void run_failed(RunFailure cause, const std::string& line);
// The exit status of the run so far: 0, or the first failure's value.
int run_exit_status();
// Forgets the failures (tests).
void reset_run_outcome();

// After a download in an auto-load mode: reports how it ended (download_end_reason, the prices
// found, "SNAMES.NNN") and answers whether the store holds new prices worth saving. With
// may_save, an incomplete download's prices are saved as the unattended answer to "The download
// is incomplete.\nSave the prices captured so far?" says; without (the daily mode, which saves
// at exit) nothing is asked and the answer is false.
bool judge_unattended_download(bool may_save);
