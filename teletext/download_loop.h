// The download loop: start checks, the group and poll steps of the download dialog, the slot
// results, the missing-pages report and the two ways a download ends.
//
// No window here. The dialog side (shell/download_dialog.*) runs the dialog and forwards its
// commands; what the loop asks of windows goes through download_ui. Without those hooks the
// loop runs headless: read_tdata() steps the download itself (a 15 ms pause between polls on
// the platform clock), the missing-pages question answers "Accept Data" and the share list view
// is a parse without a window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "teletext/teletext_hooks.h"
#include "ttxgrab/ttxgrab.h"

// Download counters.
inline int16_t GrabEnd = 0;       // slots in the group being fetched, 0..4
inline int32_t TopCnt = 0;        // polls since the group started
inline int16_t crc_fcnt = 0;      // check-word failures in this download
inline int16_t bFixit = 0;        // ask again for slot 0's page after a group break
inline int16_t bTdem = 0;         // no adapter: the teletext window works off air
inline FILE* seq_file = nullptr;  // "SHARES.SEQ" while a download reads it

// Poll results of a slot (non-negative: the sub-code received).
constexpr int kPollRestart = -4;  // reopen the instances and ask again
constexpr int kPollNothing = -3;  // nothing yet
constexpr int kPollCrcFail = -2;
constexpr int kPollPageError = -1;

constexpr int kMissingAfterPolls = 20000;  // polls of a group before the missing-pages dialog
constexpr int kHeaderRetryMs = 5;          // header reads after a channel change, at most this long
constexpr int kCrcPauseMs = 2;             // pause after a check-word failure
constexpr int kCrcFailLimit = 200;         // failures before the download gives up
constexpr unsigned kDownloadTimerMs = 15;  // the main window's timer while the dialog is open
constexpr unsigned kIdleTimerMs = 100;

// Controls of the download dialog.
constexpr int kIdTopLine = 3001;
constexpr int kIdStatus = 3002;
constexpr int kIdSlotProgress = 3003;  // 3003..3006 for slots 0..3
constexpr int kIdCancel = 2;
// Commands the idle pump sends the download dialog.
constexpr int kCmdGroupStart = 4096;
constexpr int kCmdPoll = 7001;

// Buttons of the missing-pages dialog.
constexpr int kMissingAbort = 101;
constexpr int kMissingRetry = 102;
constexpr int kMissingAccept = 103;

// What the loop asks of the window side. Every hook may be empty (headless).
struct DownloadUi {
  // Runs the download dialog modally; its start calls download_dialog_start() with its handle,
  // and its commands go to download_command(). Returns when the dialog ended.
  std::function<void()> run_dialog;
  // Ends the download dialog (the modal run returns once the current step is done).
  std::function<void(DialogHandle)> close_dialog;
  // Runs the missing-pages dialog modally; the button pressed (101, 102 or 103).
  std::function<int()> run_missing;
  // Opens the share list view of the download modally; its start calls download_view_opened().
  std::function<void()> open_list_view;
  std::function<void(DialogHandle)> close_list_view;
  // Hides the view's controls 194, 109, 2201 and 108 for the download header.
  std::function<void(DialogHandle)> hide_list_controls;
  // A new announcement (load kind 3) of slot s, sub-page r, in TPage. The first of a download
  // opens the results view modally, which files it as it opens and publishes hDlg_Res (the call
  // returns when the download closes the view); later ones are filed in the open view
  // (Process_Results). Without the hook every announcement is filed with no view.
  std::function<void(int slot, int subpage)> results_page;
  // Closes the results view (both ends of a results download).
  std::function<void()> close_results_view;
  std::function<void(unsigned ms)> set_timer;
  // The pages done of the pages the sequence requests, whenever it changes.
  std::function<void(int done, int requested)> show_progress;
};
extern DownloadUi download_ui;

// What the last download did, for its progress bar and the line that reports its end.
struct DownloadCounts {
  int pages_requested = 0;  // pages the sequence requests for the load kind
  int pages_done = 0;       // of them, the pages whose every sub-page was handled
};
extern DownloadCounts download_counts;

// The one line that reports the end of the last download (of the kind in MinState), e.g.
// "Loaded 9 of 9 pages, 301 prices, 23/12 (Teletext 2000) and 24/12 (Teletext 400)", or what an
// aborted one kept.
std::string download_report(bool aborted);

// Starts a download of the kind in MinState (the load command's call). Afterwards State is 0
// when it ended normally and 999 when it was aborted or could not start. An aborted price
// download removes exactly the time points it added.
void read_tdata();

// The date check before the dialog: 1 to go on, 0 to abandon (State 999).
int check_tdate();

// Dialog start: resets the download and opens the sequence file.
void download_dialog_start(DialogHandle dialog);
// One command of the download dialog: 4096 or 6001 group start, 7001 poll, 2 cancel.
void download_command(int id);
// Group start and poll steps.
void download_group_start();
void download_poll();
// Polls slot s on its instance h (result as the constants above).
int Get_Topline(DialogHandle dialog, TtxHandle h, int slot);
// True while the download dialog is open.
bool download_running();

// The share list view of the download has opened: header and first page.
void download_view_opened(DialogHandle view);

// The two ends: normal (also "Accept Data") and cancel (also "Abort").
void download_end();
void download_cancel();

// The window side sets this while the adapter library lets the window run inside one of its
// calls (a page's reply takes about a second at 9600 baud). A cancel asked for meanwhile (the
// Cancel button, Escape) is carried out when the call has returned, before the download looks
// at what it brought; no step of the download starts inside the call.
inline bool adapter_waiting = false;

// The progress text of slot s: "P221 (123..)".
std::string slot_progress_text(int slot);

// The missing-pages report of the unfinished slots of the group.
struct MissingReport {
  std::string page[4];     // page number of a slot that misses sub-pages, else empty
  std::string missing[4];  // "2,5," the sub-pages it misses
  std::string advice;      // field 112
};
MissingReport CheckWhatsLeft();
// The missing-pages dialog's outcome: Abort cancels, Accept ends normally, Retry goes on.
void missing_pages_answer(int button);
