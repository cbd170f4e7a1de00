// The exit status and failure lines of the unattended modes.
#include "shell/run_outcome.h"

#include <cstdio>

#include "shell/dialog_helpers.h"
#include "shell/report.h"
#include "state/download_state.h"
#include "store/share_store.h"

namespace {

// Turns the end of an unattended download into a logged reason, an exit status and a decision
// about saving. The judging function counts the priced shares, maps the end reason to a cause and
// reports it; reporting keeps the first cause and writes the line. The exit status is read from
// that remembered cause, which lasts until it is reset.
RunFailure g_first = RunFailure::kNone;

// Counts slots whose found flag is set, whatever its value. Without a store the count is 0, which
// the caller treats as a download that found nothing.
int prices_found() {
  if (d2 == nullptr) return 0;
  int n = 0;
  for (int s = 0; s < kSlots; ++s) n += d2->foundToday[s] != 0;
  return n;
}

// The test of may_save comes first, so no question is raised when the caller does not want to save
// here.
bool ask_to_save_partial(bool may_save) {
  return may_save && q_alert("The download is incomplete.\nSave the prices captured so far?") == 1;
}

}  // namespace

void run_failed(RunFailure cause, const std::string& line) {
  // Later causes do not replace the first: a lost adapter followed by an unwritten name file still
  // exits with 12.
  if (g_first == RunFailure::kNone) g_first = cause;
  const std::string text = line + "\r\n";
  WriteWin(text);
  // When the log cannot be written WriteWin has put the line on standard error already.
  if (!log_unwritable()) std::fputs(text.c_str(), stderr);
}

int run_exit_status() {
  return static_cast<int>(g_first);
}

void reset_run_outcome() {
  g_first = RunFailure::kNone;
}

bool judge_unattended_download(bool may_save) {
  const int found = prices_found();
  char count[80];
  std::snprintf(count, sizeof count, " (%d shares priced)", found);
  // The default for cases that do not set it themselves, such as a complete download.
  bool save = found > 0;
  switch (download_end_reason) {
    case DownloadEnd::kComplete:
      // Reaching the end is not enough: a complete download with no prices is a failure too, and
      // save is already false.
      if (found == 0) run_failed(RunFailure::kNoPrices, "Capture failed: the download found no prices");
      break;
    case DownloadEnd::kNoAdapter:
      run_failed(RunFailure::kNoAdapter, "Capture failed: the teletext adapter did not answer");
      save = false;
      break;
    case DownloadEnd::kStoreFull:
      run_failed(RunFailure::kStoreFull,
                 "Capture failed: the store is full (250 time points). Turn on \"Auto Oldest Delete\" in "
                 "the Teletext menu, or remove old dates with \"Prune Data\"");
      // With nothing found there is nothing to ask about, so the question is skipped.
      save = found > 0 && ask_to_save_partial(may_save);
      break;
    case DownloadEnd::kAdapterLost:
      run_failed(RunFailure::kAdapterLost,
                 std::string("Capture incomplete: adapter lost during download") + count);
      save = found > 0 && ask_to_save_partial(may_save);
      break;
    case DownloadEnd::kPagesMissing:
    case DownloadEnd::kCrcFailing:
    case DownloadEnd::kPageError:
    case DownloadEnd::kNoAerial:
      // Without a single price these four endings count as "no prices" (13) rather than
      // "incomplete" (16), and save keeps its default of false.
      if (found == 0) {
        run_failed(RunFailure::kNoPrices, download_end_reason == DownloadEnd::kNoAerial
                                              ? "Capture failed: no aerial connection, no teletext received"
                                              : "Capture failed: the download found no prices");
        break;
      }
      run_failed(RunFailure::kDownloadIncomplete,
                 std::string(download_end_reason == DownloadEnd::kPagesMissing
                                 ? "Capture incomplete: some pages never arrived"
                             : download_end_reason == DownloadEnd::kCrcFailing
                                 ? "Capture incomplete: page check words failed constantly"
                             : download_end_reason == DownloadEnd::kPageError
                                 ? "Capture incomplete: the adapter reported a page number error"
                                 : "Capture incomplete: the aerial signal was lost") +
                     count);
      save = ask_to_save_partial(may_save);
      break;
    case DownloadEnd::kNoSequence:
      run_failed(RunFailure::kNoPrices, "Capture failed: SHARES.SEQ is missing from the working folder");
      // Set outright, since the count may be above zero from flags already in the store.
      save = false;
      break;
    case DownloadEnd::kAborted:
    case DownloadEnd::kNone:
      run_failed(RunFailure::kNoPrices, "Capture failed: the download was aborted");
      save = false;
      break;
  }
  // Checked after the switch because it does not depend on how the download ended; even a complete
  // one can fail here. The answer about saving is left as it was.
  if (snames_not_saved)
    run_failed(RunFailure::kSaveFailed, "Capture not saved in full: SNAMES.NNN was not written");
  return may_save && save;
}
