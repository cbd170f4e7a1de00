// The pruning, delete and insert dialogs and the "Deleting Dates" job.
#include "shell/date_edit_dialogs.h"

#include <cstdio>
#include <string>

#include "analysis/date_editing.h"
#include "analysis/pruning.h"
#include "analysis/time_point_removal.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "shell/corporate_action_dialogs.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/resources/history_dialogs.h"
#include "state/run_state.h"
#include "store/share_store.h"
#include "store/time_points.h"

namespace {

// Edits the stored time points through three modal dialogs and one progress job. Each launcher
// opens a dialog procedure that fills its controls on InitDialog and passes the input to a read
// function on OK. Deletion asks and runs while its dialog is still open, whereas pruning starts
// only after its dialog has ended with 1. Both end in run_date_deletion, except that a range
// reaching the newest point is cut off directly. The chosen range and the inserted index are kept
// in file-level variables that InitDialog resets.
constexpr const char* kUsedDateText = "Sorry this date \nhas already been used \nTry Another?";
constexpr const char* kAfterNewestText =
    "Warning this date is after\nlast data point\nDo you want to Continue?";

// --- PRUNE

struct PruneControl {
  int id;
  int field;  // index into dp
};
// read_prune fills its local array only through this table, so each index below kPruneFields must
// appear exactly once, or an unset value would be copied into dp.
constexpr PruneControl kPruneControls[kPruneFields] = {{prune_ids::kSeparation1, kSeparation1},
                                                       {prune_ids::kSpan1, kSpan1},
                                                       {prune_ids::kSeparation2, kSeparation2},
                                                       {prune_ids::kSpan2, kSpan2},
                                                       {prune_ids::kSeparation3, kSeparation3}};

// --- DELDATES: the first and last time point to delete.
struct DeleteRange {
  // Inclusive indices into d->dates. The scroll limits and move_delete_bar keep 0 <= start <= end
  // <= newest().
  int start = 0, end = 0;
};
DeleteRange g_delete;

// With np out of range this gives 0, so both bars collapse to the single value 0 instead of taking
// a bad limit.
int newest() {
  return np_in_range() ? np : 0;
}

void place_delete_bars(ui::Window dlg) {
  check_scroll(dlg, ui::item(dlg, deldates_ids::kStartBar), 0, newest(), g_delete.start);
  check_scroll(dlg, ui::item(dlg, deldates_ids::kEndBar), g_delete.start, newest(), g_delete.end);
}

void move_delete_bar(ui::Window dlg, ui::Window bar, ui::ScrollCode code, int thumb) {
  // A drag takes effect when ThumbPosition arrives, not while the thumb is still being tracked.
  if (code == ui::ScrollCode::EndScroll || code == ui::ScrollCode::ThumbTrack) return;
  const bool start = bar == ui::item(dlg, deldates_ids::kStartBar);
  int value = start ? g_delete.start : g_delete.end;
  // scroll reports no change when the new value equals lastpage, which all bars share. Seeding it
  // with this bar's own value stops one left by the other bar from swallowing the move.
  lastpage = value;
  // The end bar's lower limit is the current start, so it cannot move below it. value is a local
  // copy, and g_delete stays as it was when scroll returns 0.
  if (!scroll(code, bar, thumb, start ? 0 : g_delete.start, newest(), 1, &value)) return;
  if (start) {
    g_delete.start = value;
    // A start moved past the end takes the end along: from 5..8, a start of 10 gives 10..10.
    if (g_delete.end < value) g_delete.end = value;
    // The end bar's minimum has changed, so its thumb must move even if the end did not. With
    // newest 100, end 80 and a bar range of 0..300, raising start from 0 to 60 moves the thumb
    // from 240 to 150.
    check_scroll(dlg, ui::item(dlg, deldates_ids::kEndBar), g_delete.start, newest(), g_delete.end);
  } else {
    g_delete.end = value;
  }
  write_delete(dlg);
}

// --- INSDATES
int g_inserted = -1;

}  // namespace

// --- PRUNE

void write_prune(ui::Window dlg) {
  for (const PruneControl& f : kPruneControls) pputi(dlg, f.id, dp[f.field]);
}

// Works in two passes: every field is checked into a local array before dp is touched, so a
// refused value leaves dp entirely unchanged. An empty or non-numeric field reads as 0 and is
// accepted.
bool read_prune(ui::Window dlg) {
  int16_t values[kPruneFields];
  for (const PruneControl& f : kPruneControls) {
    const int v = FNival(dlg, f.id);
    // The upper limit is the largest int16_t, so the cast below cannot change the value.
    if (v < 0 || v > 32767) {
      ui::beep();
      ui::set_focus(ui::item(dlg, f.id));
      return false;
    }
    values[f.field] = static_cast<int16_t>(v);
  }
  for (int i = 0; i < kPruneFields; ++i) {
    if (dp[i] != values[i]) data_changed = 1;  // so that "alarm.dat" is written
    dp[i] = values[i];
  }
  return true;
}

ui::LParam PRUNEPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      write_prune(dlg);
      return 1;
    case ui::Msg::Command:
      switch (ui::command_id(wp)) {
        case prune_ids::kOk:
          // Only this path ends with 1, which command 610 takes as the signal to prune. Cancel and
          // Close end with 2.
          if (read_prune(dlg)) ui::end_dialog(dlg, 1);
          return 1;
        case prune_ids::kCancel:
          ui::end_dialog(dlg, 2);
          return 1;
        default:
          return 0;
      }
    case ui::Msg::Close:
      ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

void Prune_Dates() {
  if (d == nullptr || !np_in_range()) return;
  // An empty store yields no marks and so ends in the same message as a rule that thins out
  // nothing.
  const std::vector<int> marks = store_is_empty() ? std::vector<int>() : prune_marks(d->dates, np, dp);
  if (marks.empty()) {
    alert("No Data points to Prune");
    return;
  }
  char q[200];
  // np is the index of the newest point, so the count is one more: np = 249 is reported as 250
  // points.
  std::snprintf(q, sizeof q,
                "Found %d dates to delete\nYou currently have %d points used\nout of a maximum of %d "
                "points.\nDo you want to Prune the data?",
                static_cast<int>(marks.size()), np + 1, kTimePoints);
  if (q_alert(q) != 1) return;
  init_deldatewait(marks);
}

// --- DELDATES

void write_delete(ui::Window dlg) {
  const bool any = d != nullptr && !store_is_empty();
  pputd(dlg, deldates_ids::kStartDate, any ? d->dates[g_delete.start] : 0);
  pputd(dlg, deldates_ids::kEndDate, any ? d->dates[g_delete.end] : 0);
}

void read_delete(ui::Window) {
  // Checks the end against np before either index is used on dates; start needs no test of its own
  // because it never exceeds end.
  if (d == nullptr || store_is_empty() || !np_in_range() || g_delete.end > np) return;
  char q[160];
  std::snprintf(q, sizeof q, "Are you sure you want to \ndelete data between \n%s and %s (inclusive)?",
                date_text(d->dates[g_delete.start]).c_str(), date_text(d->dates[g_delete.end]).c_str());
  if (q_alert(q) != 1) return;
  // With the newest point included, no later points have to move down. For np = 100, 90..100 is
  // cut off at 90, while 90..99 needs the job.
  if (g_delete.end == np) {
    delete_to_newest(g_delete.start);
  } else {
    init_deldatewait(g_delete.start, g_delete.end);
  }
}

ui::LParam DATEDELETE(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog:
      // Must come first, since both calls below read g_delete, and indices from an earlier run may
      // lie beyond np after a deletion.
      g_delete = DeleteRange{};
      place_delete_bars(dlg);
      write_delete(dlg);
      return 1;
    case ui::Msg::Command:
      switch (ui::command_id(wp)) {
        case deldates_ids::kOk:
          // The dialog closes with 1 even when the question was answered No; command 604 does not
          // look at the result.
          read_delete(dlg);
          ui::end_dialog(dlg, 1);
          return 1;
        case deldates_ids::kCancel:
          ui::end_dialog(dlg, 2);
          return 1;
        default:
          return 0;
      }
    case ui::Msg::HScroll:
    case ui::Msg::VScroll: {
      const auto bar = static_cast<ui::Window>(lp);
      // move_delete_bar takes any bar other than the start bar for the end bar, so others are
      // filtered out here.
      if (bar == ui::item(dlg, deldates_ids::kStartBar) || bar == ui::item(dlg, deldates_ids::kEndBar))
        move_delete_bar(dlg, bar, static_cast<ui::ScrollCode>(ui::low_word(wp)),
                        static_cast<int>(ui::high_word(wp)));
      return 1;
    }
    case ui::Msg::Close:
      ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

// --- INSDATES

DayNumber read_date(ui::Window dlg) {
  const std::string text = ui::get_item_text(dlg, insdates_ids::kDate);
  if (text.find_first_not_of(" \t") == std::string::npos) return 0;
  const DayNumber date = valid_datetoi(text.c_str());
  // Moves a failed conversion away from 0, which is reserved for an empty box: the empty box
  // closes the dialog, the bad date keeps it open.
  return date == 0 ? kBadDate : date;
}

// Each case either returns or breaks, and only a break reaches the insertion at the end.
int spec_date(DayNumber date) {
  switch (check_insert_date(date)) {
    case InsertCheck::kNoDate:
      return -1;
    case InsertCheck::kUsed:
      // Yes asks for another date and keeps the dialog open; No closes it without inserting.
      return q_alert(kUsedDateText) == 1 ? -2 : -1;
    case InsertCheck::kFull:
      alert(kTooManyDatesText);
      return -1;
    case InsertCheck::kAfterNewest:
      if (q_alert(kAfterNewestText) != 1) return -1;
      break;
    case InsertCheck::kInOrder:
      break;
  }
  return insert_time_point(date);
}

ui::LParam DATEINSERT(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      g_inserted = -1;
      pputs(dlg, insdates_ids::kDate, "");
      return 1;
    case ui::Msg::Command:
      switch (ui::command_id(wp)) {
        case insdates_ids::kOk: {
          const DayNumber date = read_date(dlg);
          if (date == kBadDate) {
            // Not a day of the calendar: as if nothing were entered yet.
            ui::beep();
            ui::set_focus(ui::item(dlg, insdates_ids::kDate));
            return 1;
          }
          const int t = date == 0 ? -1 : spec_date(date);
          // Leaves before g_inserted is set, so -2 never reaches the caller of init_insert.
          if (t == -2) return 1;
          g_inserted = t;
          // Index 0 is a valid time point, hence the test against zero rather than for a nonzero
          // value.
          ui::end_dialog(dlg, t >= 0 ? 1 : 2);
          return 1;
        }
        case insdates_ids::kCancel:
          ui::end_dialog(dlg, 2);
          return 1;
        default:
          return 0;
      }
    case ui::Msg::Close:
      ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

// --- the job

bool run_date_deletion(TimePointRemoval& removal) {
  ProgressJob job;
  job.title = "Deleting Dates";
  job.text = "Please Wait...";
  job.state = static_cast<int>(PumpState::kDateDelete1);
  job.finish_state = static_cast<int>(PumpState::kDateDelete2);
  job.period_ms = kComputePeriodMs;
  // The callbacks hold removal by reference, and it is a local of init_deldatewait, so none of
  // them may be called after this function returns.
  job.start = [&removal] { return removal.start(); };
  job.step = [&removal] { return removal.step(); };
  job.finish = [&removal] { removal.finish(); };
  job.progress = [&removal] { return removal.progress(); };
  run_progress(std::move(job));
  // Without a removal the time points are as before, so time_points_changed is not called.
  if (removal.removed() == 0) return false;
  time_points_changed();
  return true;
}

bool init_deldatewait(int first, int last) {
  TimePointRemoval removal = TimePointRemoval::range(first, last);
  return run_date_deletion(removal);
}

bool init_deldatewait(const std::vector<int>& points) {
  TimePointRemoval removal = TimePointRemoval::points(points);
  return run_date_deletion(removal);
}

// --- launchers and commands

int init_insert(ui::Window w, int param) {
  // Also set here, so that a dialog that never opens answers -1 and not the index of an earlier
  // insertion.
  g_inserted = -1;
  init_proc(w, "INSDATES", DATEINSERT, param);
  return g_inserted;
}

int init_delete(ui::Window w, int param) {
  return static_cast<int>(init_proc(w, "DELDATES", DATEDELETE, param));
}

int init_prune(ui::Window w, int param) {
  return static_cast<int>(init_proc(w, "PRUNE", PRUNEPROC, param));
}

void install_history_edits() {
  register_history_dialogs();
  register_command(603, [](ui::Window main) {
    ResetGrp();
    const int t = init_insert(main, 603);
    bAvg = 0;
    // Packs the list mode into the low word and the new time point into the high word: t = 5 gives
    // 5 * 65536 + 203 = 327883.
    if (t >= 0) init_list(main, static_cast<int>(ui::make_lparam(203, t)));
  });
  register_command(604, [](ui::Window main) {
    init_delete(main, 604);
    bAvg = 0;
  });
  register_command(610, [](ui::Window main) {
    if (init_prune(main, 610) == 1) Prune_Dates();
  });
  install_corporate_actions();
}
