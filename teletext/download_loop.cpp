// The download loop's steps: start checks, group start, poll, slot results, ends.
#include "teletext/download_loop.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/sys/file_util.h"
#include "state/download_state.h"
#include "state/read_ini.h"
#include "state/run_state.h"
#include "state/startup_mode.h"
#include "store/dates.h"
#include "store/share_store.h"
#include "store/time_points.h"
#include "teletext/broadcast_date.h"
#include "teletext/front_end.h"
#include "teletext/page_sequence.h"
#include "teletext/price_page.h"
#include "teletext/results.h"
#include "teletext/snames_file.h"
#include "teletext/tname_table.h"

DownloadUi download_ui;
DownloadCounts download_counts;

namespace {

constexpr DialogHandle kHeadlessDialog = 0xFFFFFF00u;  // stands for the dialog when there is none
constexpr int kHeaderRetries = 100;
constexpr int kNoAerialRestart = 140;  // failed header reads before the instances are reopened
constexpr int kNoAerialEnd = 1200;     // unchanged headers before the download gives up
constexpr int kFixitPolls = 10;

bool running = false;                // the download dialog is open
bool view_open = false;              // the share list view of this download has been opened
bool results_open = false;           // the results view of this download has been opened
bool missing_open = false;           // the missing-pages dialog is open: no step runs meanwhile
bool slot_counted[kGrabSlots] = {};  // the slot's page is in download_counts.pages_done

// A cancel came while the adapter library waited inside a call: carried out once it returned.
bool cancel_pending = false;

enum class Next { kSlot, kStopPoll };

bool finished(int s) {
  return slot_done[s] >= loop[s];
}

void status(const char* text) {
  tt_set_text(hDlg_Top, kIdStatus, text);
}

void set_timer(unsigned ms) {
  if (download_ui.set_timer) download_ui.set_timer(ms);
}

bool price_download() {
  return static_cast<LoadKind>(MinState) != LoadKind::kResults;
}

// How many time points a load of this kind may add: two for Teletext 2000 + 400.
int time_points_added_by_load() {
  switch (static_cast<LoadKind>(MinState)) {
    case LoadKind::k2000And400:
      return 2;
    case LoadKind::kResults:
      return 0;
    default:
      return 1;
  }
}

// Reopens the instances and asks again for the page of every unfinished slot.
void restart_slots() {
  hGrabTop = reopen_teletext();
  CurrentGrab[1] = 0;  // the next poll refreshes the header on the new instances
  std::string text = "Searching for Pages ";
  for (int s = 0; s < GrabEnd; ++s) {
    if (finished(s)) {
      close_slot(s);
      continue;
    }
    req_telepage(hGrab[s], chans[s], pag[s], Ref[s] != kRefColumns ? subpag : -1);
    text += std::to_string(pag[s]) + " ";
  }
  status(text.c_str());
}

// What one download leaves behind must not steer the next: its counters, flags, slots, the
// channel of the last header read and the state of its views. (crc_fcnt, a count the caller may
// report, is cleared at the start only.)
void reset_download_values() {
  bCh = bBreak = bFixit = 0;
  for (int s = 0; s < kGrabSlots; ++s) {
    slot_done[s] = loop[s] = lastsub[s] = slot_result[s] = 0;
    Ref[s] = kRefColumns;
    std::memset(bSubCodes[s], 0, sizeof bSubCodes[s]);
  }
  NoAerialCnt = 0;
  subpag = -1;
  OldTl[0] = '\0';
  GrabEnd = 0;
  TopCnt = 0;
  CurrentGrab[0] = CurrentGrab[1] = 0;
  lastchan = 0;
  view_open = false;
  missing_open = false;
  cancel_pending = false;
  for (bool& c : slot_counted) c = false;
}

void show_progress() {
  if (download_ui.show_progress)
    download_ui.show_progress(download_counts.pages_done, download_counts.pages_requested);
}

// A slot's page counts as done once, when the slot finishes.
void count_finished(int s) {
  // A cleared slot (nothing to collect, nothing handled) is no page.
  if (slot_counted[s] || (loop[s] <= 0 && slot_done[s] <= 0) || !finished(s)) return;
  slot_counted[s] = true;
  ++download_counts.pages_done;
  show_progress();
}

// A slot whose page is complete: its instance closes, or with "NextPageEarly=Yes" it takes the
// next page of its channel's section at once and the group goes on.
void slot_complete(int s) {
  count_finished(s);
  close_slot(s);
  if (!bNextEarly || !price_download() || !open_slot(s)) return;
  if (!read_next_page_into(seq_file, s, chans[s])) {
    close_slot(s);
    return;
  }
  slot_done[s] = lastsub[s] = 0;
  slot_counted[s] = false;
  std::memset(bSubCodes[s], 0, sizeof bSubCodes[s]);
  tt_set_text(hDlg_Top, kIdSlotProgress + s, "");
  TopCnt = 0;  // the missing-pages wait counts from the newest page
}

// The end of every download: its instances close, so that no request of theirs holds a circuit
// or hands an old page to the next download's instances.
void release_download() {
  fini_teletext();
  hGrabTop = 0;
  reset_download_values();
}

void clear_slot_counts() {
  for (int s = 0; s < kGrabSlots; ++s) slot_done[s] = loop[s] = lastsub[s] = 0;
}

void write_tlist(DialogHandle view) {
  hDlg_Tele = view;
  if (download_ui.hide_list_controls) download_ui.hide_list_controls(view);
  tt_set_text(view, 111, "Auto Teletext Load");
  const DayNumber day = (d != nullptr && np_in_range()) ? d->dates[np] : 0;
  tt_set_text(view, 112, date_text(day).c_str());
  if (teletext_hooks.busy_mouse) teletext_hooks.busy_mouse();
}

void close_views() {
  if (view_open && download_ui.close_list_view && hDlg_Tele != 0) download_ui.close_list_view(hDlg_Tele);
  view_open = false;
  hDlg_Tele = 0;
  hDlg_Res = 0;
}

void close_sequence() {
  if (seq_file != nullptr) std::fclose(seq_file);
  seq_file = nullptr;
}

void close_download_dialog() {
  const DialogHandle dlg = hDlg_Top;
  hDlg_Top = 0;
  if (download_ui.close_dialog && dlg != kHeadlessDialog) download_ui.close_dialog(dlg);
}

Next handle_result(int s, int r) {
  char text[160];
  const int page_no = pag[s];
  if (r == kPollRestart) {
    restart_slots();
    if (NoAerialCnt > kNoAerialEnd) {
      status("No Aerial Connection");
      download_end_reason = DownloadEnd::kNoAerial;
      download_end();
      return Next::kStopPoll;
    }
    return Next::kSlot;
  }
  if (r == kPollNothing) return Next::kSlot;
  if (r == kPollPageError) {
    status("Page No. Error");
    download_end_reason = DownloadEnd::kPageError;
    download_end();
    return Next::kStopPoll;
  }
  if (r == kPollCrcFail) {
    status("CRC Fail");
    platform::sleep_ms(kCrcPauseMs);
    if (crc_fcnt++ > kCrcFailLimit) {
      status("CRC check is failing constantly\nEither improve aerial connection\nor turn CRC checking off");
      download_end_reason = DownloadEnd::kCrcFailing;
      download_end();
      return Next::kStopPoll;
    }
    return Next::kSlot;
  }
  // A sub-code beyond the 50 tracked sub-pages is out of range for every slot. A results page
  // has as many sub-pages as the day has announcements: its count does not bound them.
  if (r > kMaxLoop || (Ref[s] == kRefColumns && r > loop[s] && price_download())) {
    std::snprintf(text, sizeof text, "P.%d/%d Out of Range", page_no, r);
    status(text);
    if (bAutoSub[s] && r <= kMaxLoop) {
      loop[s] = static_cast<int16_t>(r);
    } else if (bT2000) {
      std::strcat(text, "\r\n");
      tt_write_win(text);
    }
    return Next::kSlot;
  }
  if (bIgnore && r == 0 && loop[s] > 1) {
    // The slot's instance still asks for its page, so the library takes the next sub-page
    // by itself; asking again for every page would drop what the other circuits have found.
    std::snprintf(text, sizeof text, "P.%d/0 Ignored", page_no);
    status(text);
    return Next::kSlot;
  }
  if (r < 0) {
    download_end();
    return Next::kStopPoll;
  }
  if (bAutoSub[s]) {
    if (lastsub[s] != 0 && r == 1) loop[s] = std::max<int16_t>(lastsub[s], 1);
    lastsub[s] = static_cast<int16_t>(r);
  }
  if (bSubCodes[s][r]) {
    std::snprintf(text, sizeof text, "P.%d/%d repeated", page_no, r);
    status(text);
    if (!price_download()) {
      loop[s] = slot_done[s];
      return Next::kStopPoll;
    }
    return Next::kSlot;
  }
  bSubCodes[s][r] = 1;
  std::snprintf(text, sizeof text, "Found Requested Page %d/Sub Page %d", page_no, r);
  status(text);
  tt_set_text(hDlg_Top, kIdSlotProgress + s, slot_progress_text(s).c_str());

  if (!price_download()) {
    // The first announcement opens the results view and counts once; the open view files the
    // later ones without counting, so a results page is read until its sub-pages repeat.
    if (!results_open) {
      results_open = true;
      ++slot_done[s];
    }
    if (download_ui.results_page)
      download_ui.results_page(s, r);
    else
      Process_Results(hDlg_Res);
    return Next::kStopPoll;
  }
  if (!view_open) {
    if (Ref[s] == kRefPositionFile) loop[s] = slot_done[s];
    ++slot_done[s];
    count = static_cast<int16_t>(s);
    view_open = true;
    // The view is modal: while it is open the idle pump keeps polling through the dialog, so
    // this poll is over when it returns.
    if (download_ui.open_list_view)
      download_ui.open_list_view();
    else
      download_view_opened(0);
    return Next::kStopPoll;
  }
  write_tlist(hDlg_Tele);
  if (process_telepage(hDlg_Tele, r, Ref[s]) == 0) loop[s] = slot_done[s];
  Ref[s] = kRefColumns;
  ++slot_done[s];
  return Next::kSlot;
}

void run_headless() {
  download_dialog_start(kHeadlessDialog);
  while (running) {
    switch (static_cast<PumpState>(state_code())) {
      case PumpState::kDownload:
        download_group_start();
        break;
      case PumpState::kDownloadPage:
        download_poll();
        platform::sleep_ms(kDownloadTimerMs);
        break;
      default:
        download_end();
        break;
    }
  }
}

// An auto-load mode has nobody to answer the missing-pages dialog: its report goes to the text
// window (and so the log) and what has come is kept, as "Accept Data" keeps it.
int report_missing_pages() {
  const MissingReport r = CheckWhatsLeft();
  for (int s = 0; s < kGrabSlots; ++s) {
    if (r.page[s].empty()) continue;
    const std::string line =
        "Page " + r.page[s] + " did not arrive: sub pages " + r.missing[s] + " missing\r\n";
    tt_write_win(line.c_str());
  }
  if (!r.advice.empty()) tt_write_win((r.advice + "\r\n").c_str());
  return kMissingAccept;
}

}  // namespace

std::string download_report(bool aborted) {
  const int done = download_counts.pages_done, requested = download_counts.pages_requested;
  char text[160];
  const auto kind = static_cast<LoadKind>(MinState);
  if (kind == LoadKind::kResults) {
    std::snprintf(text, sizeof text,
                  aborted ? "Results Download aborted after %d of %d pages" : "Loaded %d of %d results pages",
                  done, requested);
    return text;
  }
  if (aborted) {
    std::snprintf(text, sizeof text,
                  "Download aborted after %d of %d pages: nothing kept, the store is as it was", done,
                  requested);
    return text;
  }
  if (bNameOnly) {
    std::snprintf(text, sizeof text, "Loaded %d of %d pages, %d names", done, requested,
                  static_cast<int>(DLCnt));
    return text;
  }
  auto day_month = [](DayNumber day) {
    int dd = 0, mm = 0, yy = 0;
    rdmy(day, &dd, &mm, &yy);
    return std::to_string(dd) + "/" + std::to_string(mm);
  };
  std::string days;
  if (kind != LoadKind::k400) days = day_month(ClosestDay(-1)) + " (Teletext 2000)";
  if (kind != LoadKind::k2000)
    days += (days.empty() ? "" : " and ") + day_month(teletext400_date()) + " (Teletext 400)";
  std::snprintf(text, sizeof text, "Loaded %d of %d pages, %d prices, ", done, requested, prices_stored);
  return text + days;
}

bool download_running() {
  return running;
}

std::string slot_progress_text(int s) {
  char head[16];
  std::snprintf(head, sizeof head, "P%3d (", pag[s]);
  std::string text = head;
  if (bSubCodes[s][0] && loop[s] <= 1) {
    text += "0";
  } else {
    for (int n = 1; n <= loop[s] && n < kSubCodeFlags; ++n) {
      if (!bSubCodes[s][n])
        text += '.';
      else if (n < 10)
        text += static_cast<char>('0' + n);
      else
        text += n == 10 ? ':' : '|';
    }
  }
  text += ")";
  return text;
}

int check_tdate() {
  if (bNameOnly || !price_download()) return 1;
  const DayNumber today = bT2000 ? ClosestDay(-1) : Gettime();
  if (d == nullptr || np <= 0 || !np_in_range()) return 1;
  if (d->dates[np - 1] != today) return 1;
  if (tt_q_alert("Overwriting data for today \nContinue?") == 1) {
    cut_time_points(np - 1);  // the last time point is added again by the reader
    return 1;
  }
  download_end_reason = DownloadEnd::kAborted;
  State = static_cast<int16_t>(PumpState::kAborted);
  return 0;
}

void read_tdata() {
  State = 0;
  download_end_reason = DownloadEnd::kNone;
  CheckSeq();
  const bool prices = price_download() && !bNameOnly;
  // What the store held before: an aborted price download and a names-only one put it back.
  TimePointsCopy before;
  if (price_download()) copy_time_points(before);
  auto finish = [&before, prices] {
    fini_teletext();
    hGrabTop = 0;
    running = false;
    const bool aborted = state_code() == static_cast<int>(PumpState::kAborted);
    if (price_download() && (bNameOnly || aborted)) {
      restore_time_points(before);
    } else if (prices && prices_stored == 0) {
      // No price at all: the store as it was (the oldest days dropped for room and a day given
      // up for today's data come back), with the found flags of this download (none).
      restore_time_points(before);
      if (d2 != nullptr)
        for (int s = 0; s < kSlots; ++s) d2->foundToday[s] = 0;
    } else if (prices) {
      // A day the download began and stored nothing in would be a gap in every chart.
      drop_unfilled_time_points(before);
    }
  };
  if (price_download() && !bNameOnly && d2 != nullptr) {
    for (int s = 0; s < kSlots; ++s) d2->foundToday[s] = 0;
  }
  if (prices && d != nullptr && !store_is_empty()) {
    const int room_needed = time_points_added_by_load();
    if (np >= kMaxNp && !bAuto) {
      tt_alert(kTooManyDatesText);
      download_end_reason = DownloadEnd::kStoreFull;
      State = static_cast<int16_t>(PumpState::kAborted);
      finish();
      return;
    }
    if (np + room_needed > kMaxNp && bAuto) {
      tt_write_win("Automatically removing oldest data\r\n");
      tt_write_win("Please be patient the computer will appear to lock up\r\n");
      while (np + room_needed > kMaxNp && !store_is_empty())
        if (drop_oldest_time_point() != 0) break;
    }
  }
  if (teletext_hooks.busy_mouse) teletext_hooks.busy_mouse();
  hGrabTop = init_teletext();
  if (hGrabTop == 0) {
    tt_alert("Teletext Hardware failed to initialise");
    download_end_reason = DownloadEnd::kNoAdapter;
    bTdem = 1;
    State = static_cast<int16_t>(PumpState::kAborted);
    finish();
    return;
  }
  if (!check_tdate()) {
    finish();
    return;
  }
  if (download_ui.run_dialog)
    download_ui.run_dialog();
  else
    run_headless();
  finish();
  // The prices a finished download brought are not on disk yet: leaving the program asks to save
  // them. An aborted one is not marked, so a save at exit never writes a half-filled day.
  if (price_download() && !bNameOnly && ShareCnt > 0 && state_code() != static_cast<int>(PumpState::kAborted))
    data_changed = 1;
}

void download_dialog_start(DialogHandle dialog) {
  reset_download_values();
  crc_fcnt = 0;
  prices_stored = 0;
  download_counts = DownloadCounts{};
  alloc_Tbuf();
  ShareCnt = 0;
  State = static_cast<int16_t>(PumpState::kDownload);
  hDlg_Top = dialog;
  running = true;
  tt_set_text(dialog, kIdTopLine, "Initialising...");
  close_sequence();
  seq_file = std::fopen("SHARES.SEQ", "r");
  bResults = 0;
  if (seq_file == nullptr) {
    download_end_reason = DownloadEnd::kNoSequence;
    // Nothing was fetched: the dialog closes without touching the T-name file. No step may run
    // while the message shows.
    running = false;
    State = 0;
    tt_alert("Cannot find SHARES.SEQ");
    close_download_dialog();
    return;
  }
  begin_sequence();
  download_counts.pages_requested = count_sequence_pages(seq_file);
  show_progress();
  set_timer(kDownloadTimerMs);
}

void download_command(int id) {
  // While the missing-pages dialog is open its own loop keeps the idle pump going; only the
  // dialog's answer moves the download on.
  if (!running || (missing_open && id != kIdCancel)) return;
  // Inside a call of the adapter library only a cancel is taken, and kept for later.
  if (adapter_waiting && id != kIdCancel) return;
  switch (id) {
    case kCmdGroupStart:
    case static_cast<int>(PumpState::kDownload):
      download_group_start();
      break;
    case kCmdPoll:
      if (state_code() == static_cast<int>(PumpState::kDownloadPage)) download_poll();
      break;
    case kIdCancel:
      download_cancel();
      break;
    default:
      break;
  }
  if (cancel_pending && !adapter_waiting) download_cancel();
}

void download_group_start() {
  if (!running) return;
  RememberDate();
  NoAerialCnt = 0;
  GrabEnd = 0;
  CurrentGrab[0] = CurrentGrab[1] = 0;
  lastchan = 0;
  hGrabTop = reopen_teletext();
  for (int s = 0; s < kGrabSlots; ++s) {
    Ref[s] = kRefColumns;
    slot_done[s] = lastsub[s] = 0;
    slot_counted[s] = false;
  }
  // Lines are read until four slots are filled or the group ends; a line that fills no slot
  // ("[", an unknown marker, a "#" before any page) does not shorten the group.
  for (;;) {
    const int r = read_a_line(hDlg_Top, seq_file);
    if (r == kSeqEnd || r == kSeqSpecialEnd || (r == kSeqGroupEnd && CurrentGrab[0] > 0)) {
      GrabEnd = CurrentGrab[0];
      break;
    }
    if (CurrentGrab[0] >= kGrabSlots) {
      GrabEnd = kGrabSlots;
      break;
    }
  }
  CurrentGrab[0] = 0;
  for (int s = 0; s < kGrabSlots; ++s) {
    std::memset(bSubCodes[s], 0, sizeof bSubCodes[s]);
    tt_set_text(hDlg_Top, kIdSlotProgress + s, "");
  }
  TopCnt = 0;
  State = static_cast<int16_t>(PumpState::kDownloadPage);
  if (GrabEnd == 0) download_end();
}

int Get_Topline(DialogHandle dialog, TtxHandle h, int s) {
  if (ttx.READHEADER == nullptr) return kPollRestart;
  uint8_t header[kTopLineSize] = {};
  if (chans[s] != CurrentGrab[1]) {
    CurrentGrab[1] = chans[s];
    ttx.PAGEREADY(h);
    // The adapter needs a moment after a channel change; a few milliseconds at most.
    const uint32_t start = platform::now_ms();
    for (int i = 0; i < kHeaderRetries; ++i) {
      if (ttx.READHEADER(h, header) == 1) break;
      if (platform::now_ms() - start >= static_cast<uint32_t>(kHeaderRetryMs)) break;
    }
  }
  if (ttx.READHEADER(h, header) == 0) {
    ++NoAerialCnt;
    // Every 140 failed reads the instances start afresh; in between the tuner has time to settle.
    const bool restart = NoAerialCnt > kNoAerialRestart && (NoAerialCnt - 1) % kNoAerialRestart == 0;
    return restart ? kPollRestart : kPollNothing;
  }
  if (ttx.PAGEREADY(h) == 1) {
    process_tl(dialog);
    const uint16_t computed = GetPage(h);
    const int r = ttx.READSUBCODE(h);
    if (bCheckCRC && ttx.READTXCRC(h) != computed) return kPollCrcFail;
    return r;
  }
  process_tl(dialog);
  if (bFixit) {
    bFixit = 0;
    return kPollRestart;
  }
  if (TopCnt > kMissingAfterPolls) {
    TopCnt = 0;
    missing_open = true;
    int button = kMissingAccept;
    if (bOffLine)
      button = report_missing_pages();
    else if (download_ui.run_missing)
      button = download_ui.run_missing();
    missing_open = false;
    missing_pages_answer(button);
    return kPollRestart;
  }
  return kPollNothing;
}

void download_poll() {
  if (!running) return;
  if (adapter_lost()) {
    // Nothing more can come: what arrived so far stays, and the download ends at once.
    status("Adapter lost during download");
    tt_write_win("Adapter lost during download\r\n");
    download_end_reason = DownloadEnd::kAdapterLost;
    download_end();
    return;
  }
  ++TopCnt;
  char text[80];
  if (bFixit && TopCnt > kFixitPolls) {
    req_telepage(hGrab[0], chans[0], pag[0], -1);
    std::snprintf(text, sizeof text, "Searching for Page %d", pag[0]);
    status(text);
  }
  if (bBreak && !(GrabEnd > 0 && lastchan == chans[0]) && TopCnt == 1) {
    bBreak = 0;
    bFixit = 1;
    req_telepage(hGrab[0], chans[0], pag[0], -1);
    std::snprintf(text, sizeof text, "Searching for New Page %d", pag[0]);
    status(text);
    TopCnt = 0;
  }
  if (GrabEnd == 0) {
    // Only a group start makes slots; with none the download is over.
    download_end();
    return;
  }
  for (int s = 0; s < GrabEnd; ++s) {
    // A complete slot's page is not captured again: its instance closes until the group ends.
    if (finished(s)) {
      if (hGrab[s] != 0) slot_complete(s);
      if (finished(s)) continue;
    }
    const int r = Get_Topline(hDlg_Top, hGrab[s], s);
    slot_result[s] = static_cast<int16_t>(r);
    if (!running || cancel_pending) return;
    const Next next = handle_result(s, r);
    if (!running || cancel_pending) return;
    if (finished(s)) slot_complete(s);
    if (next == Next::kStopPoll) return;
  }
  for (int s = 0; s < GrabEnd; ++s)
    if (!finished(s)) return;
  subpag = -1;
  State = static_cast<int16_t>(PumpState::kDownload);
  clear_slot_counts();
}

void download_view_opened(DialogHandle view) {
  write_tlist(view);
  const int s = count;
  if (s < 0 || s >= kGrabSlots) return;
  process_telepage(view, loop[s], Ref[s]);
}

void download_end() {
  if (!running) return;
  running = false;
  set_timer(kIdleTimerMs);
  close_sequence();
  DLCnt = std::min<int16_t>(ShareCnt, kTnameEntries);
  if (download_end_reason == DownloadEnd::kNone) download_end_reason = DownloadEnd::kComplete;
  const auto kind = static_cast<LoadKind>(MinState);
  snames_not_saved = false;
  if (kind == LoadKind::k2000 || kind == LoadKind::k2000And400) {
    int error = 0;
    if (!SaveTName(&error)) {
      snames_not_saved = true;
      tt_alert("Error reading/writing file");
      const std::string line = std::string("Error reading/writing file ") + kSnamesFile + ": " +
                               platform::describe_error(error) + "\r\n";
      tt_write_win(line.c_str());
    }
  }
  State = 0;
  if (kind == LoadKind::kResults) {
    bIgnore = 1;
    if (download_ui.close_results_view) download_ui.close_results_view();
  }
  close_views();
  release_download();
  close_download_dialog();
}

void download_cancel() {
  if (!running) return;
  if (adapter_waiting) {
    cancel_pending = true;
    return;
  }
  cancel_pending = false;
  running = false;
  if (download_end_reason == DownloadEnd::kNone) download_end_reason = DownloadEnd::kAborted;
  State = static_cast<int16_t>(PumpState::kAborted);
  if (!price_download() && download_ui.close_results_view) download_ui.close_results_view();
  close_views();
  close_sequence();
  set_timer(kIdleTimerMs);
  release_download();
  close_download_dialog();
}

MissingReport CheckWhatsLeft() {
  MissingReport rep;
  char text[400];
  for (int s = 0; s < GrabEnd && s < kGrabSlots; ++s) {
    if (finished(s)) continue;
    const int n_loop = std::min<int>(loop[s], kMaxLoop);
    // The page's sub-pages are 1..loop (sub-page 0 is none of them, so it counts neither as
    // missing nor as a change); a change is a step between received and missing from n - 1 to n.
    // One change from received to missing with the last one missing means the page is shorter
    // than the sequence says: the advice names the count that did arrive.
    int changes = 0, first_missing = 0;
    bool any_missing = false;
    for (int n = 1; n <= n_loop; ++n) {
      if (!bSubCodes[s][n]) {
        rep.missing[s] += std::to_string(n) + ",";
        any_missing = true;
      }
      if (n >= 2 && (bSubCodes[s][n] != 0) != (bSubCodes[s][n - 1] != 0)) {
        ++changes;
        if (!bSubCodes[s][n]) first_missing = n;
      }
    }
    if (!any_missing && n_loop > 0) continue;
    rep.page[s] = std::to_string(pag[s]);
    if (changes > 1) {
      std::snprintf(text, sizeof text,
                    "A number of subpages are missing for page %d. You may have a weak signalPress Abort.  "
                    "Then try switching off CRC checking in the Teletext menu or check Aerial connections",
                    pag[s]);
      rep.advice = text;
    } else if (changes == 0) {
      std::snprintf(text, sizeof text, "No subpages found for page %d.  Check Aerial connection", pag[s]);
      rep.advice = text;
    } else if (first_missing > 0 && !bSubCodes[s][n_loop]) {
      const int keep = first_missing - 1;  // the sub-pages that do arrive
      std::snprintf(text, sizeof text,
                    "Final sub pages are missing. It may help to change line in SHARES.SEQ from %d,%d,%d to "
                    "%d,%d,%d.  %s",
                    chans[s], pag[s], loop[s], chans[s], pag[s], keep,
                    n_loop - keep > 3 ? "In the meantime try either ReTry or Accept"
                                      : "In the meantime suggest you press Accept");
      rep.advice = text;
    }
  }
  return rep;
}

void missing_pages_answer(int button) {
  if (button == kMissingAbort)
    download_cancel();
  else if (button == kMissingAccept) {
    if (download_end_reason == DownloadEnd::kNone) download_end_reason = DownloadEnd::kPagesMissing;
    download_end();
  }
}
