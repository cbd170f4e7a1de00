// The results view shown during a results download and the results edit dialog.
#include "shell/results_dialogs.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/resources/results_dialogs.h"
#include "shell/shell_state.h"
#include "store/share_slots.h"
#include "store/share_store.h"
#include "teletext/download_loop.h"
#include "teletext/results.h"

namespace {

// Shows results pages while a download runs and lets the user edit the stored results of one
// share. The download reaches the view through two hooks: a page goes to the open view, or opens
// one that files the page as it starts, and the closing hook ends the view and clears its handle.
// Editing runs separately: the record is looked up on opening, written into the fields, and read
// back on OK alone. The record number is kept in a file variable between those messages, so one
// edit dialog can be served at a time.
constexpr int kFirstShownYear = 1991;  // earlier items are shown, and stored, as zeros

int g_rec = -1;  // the record the edit dialog shows, -1 when the share has none

// A name that fills its whole field has no terminator; strnlen stops at n, so nothing beyond the
// field is read.
std::string text_of(const char* s, size_t n) {
  return std::string(s, strnlen(s, n));
}

void open_view() {
  ui::dialog_box("RESDISPLAY", hwndMain, RESULTDISPPROC);
}

}  // namespace

ui::LParam RESULTDISPPROC(ui::Window dlg, ui::Msg msg, ui::WParam, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      // Published before the page is processed, because the page hook uses this handle to decide
      // between the open view and a new one.
      hDlg_Res = dlg;
      Process_Results(dlg);
      return 1;
    case ui::Msg::Command:
      return 1;
    case ui::Msg::Close:
      // During a download closing just asks for cancellation, and the view stays until the closing
      // hook ends it. With no download running it ends itself.
      if (download_running())
        download_cancel();
      else
        ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

void write_res(ui::Window dlg, int rec) {
  using namespace resedit;
  const ResultsRecord* r = rec >= 0 ? &rmb[rec] : nullptr;
  pputs(dlg, kFullName, r ? text_of(r->fullName, sizeof r->fullName).c_str() : "");
  for (int k = 0; k < kRows; ++k) {
    // Decides for the whole row: a year of 1990 puts 0 in all five fields, whatever the record
    // holds.
    const bool shown = r && r->years[k].year >= kFirstShownYear;
    if (r == nullptr) {
      for (int id : {kYear0, kTurnover0, kProfit0, kEps0, kDividend0}) pputs(dlg, id + k, "");
      continue;
    }
    const ResultsYear y = r->years[k];
    pputi(dlg, kYear0 + k, shown ? y.year : 0);
    pputf(dlg, kTurnover0 + k, shown ? y.turnover : 0);
    pputf(dlg, kProfit0 + k, shown ? y.profit : 0);
    pputf(dlg, kEps0 + k, shown ? y.eps : 0);
    pputf(dlg, kDividend0 + k, shown ? y.dividend : 0);
  }
  if (r) {
    pputf(dlg, kInterimDiv, r->interimDiv);
    pputf(dlg, kFinalDiv, r->finalDiv);
  } else {
    pputs(dlg, kInterimDiv, "");
    pputs(dlg, kFinalDiv, "");
  }
}

void read_res(ui::Window dlg, int rec) {
  using namespace resedit;
  if (rec < 0) return;
  ResultsRecord& r = rmb[rec];
  // Kept whole so that the end of the function can tell whether anything really changed.
  const ResultsRecord before = r;
  for (int k = 0; k < kRows; ++k) {
    int year = FNival(dlg, kYear0 + k);
    // Clamped before narrowing to 16 bits: 40000 becomes 32767 instead of wrapping to a negative
    // year.
    if (year < INT16_MIN) year = INT16_MIN;
    if (year > INT16_MAX) year = INT16_MAX;
    r.years[k].year = static_cast<int16_t>(year);
    r.years[k].turnover = FNval(dlg, kTurnover0 + k);
    r.years[k].profit = FNval(dlg, kProfit0 + k);
    r.years[k].eps = FNval(dlg, kEps0 + k);
    r.years[k].dividend = FNval(dlg, kDividend0 + k);
  }
  r.interimDiv = FNval(dlg, kInterimDiv);
  r.finalDiv = FNval(dlg, kFinalDiv);
  // The flag is set here but not cleared, so an earlier unsaved change stays marked. Rows shown as
  // zeros count as changed if the record held other figures.
  if (std::memcmp(&before, &r, sizeof r) != 0) data_changed = 1;
}

ui::LParam RESULTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog: {
      const int slot = static_cast<int>(lp);
      // Remembered because OK arrives as a later message, which no longer carries the slot.
      g_rec = share_results_record(slot);
      pputs(dlg, resedit::kShare,
            slot >= 0 && slot < kSlots ? text_of(d2->shareName[slot], kNameSize).c_str() : "");
      write_res(dlg, g_rec);
      return 1;
    }
    case ui::Msg::Command:
      switch (ui::command_id(wp)) {
        case resedit::kOk:
          read_res(dlg, g_rec);
          ui::end_dialog(dlg, 1);
          return 1;
        case resedit::kCancel:
          ui::end_dialog(dlg, 2);
          return 1;
        default:
          return 1;
      }
    case ui::Msg::Close:
      ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

void init_results(ui::Window owner, int slot) {
  // The dialog reads names from d2 and records from rmb, so without both it is not opened.
  if (rmb == nullptr || d2 == nullptr || slot < 0 || slot >= kSlots) return;
  init_proc(owner, "RESULTS", RESULTPROC, slot);
}

void install_results() {
  register_results_dialogs();
  download_ui.results_page = [](int, int) {
    if (ui::is_dialog(hDlg_Res))
      Process_Results(hDlg_Res);
    else
      open_view();
  };
  download_ui.close_results_view = [] {
    if (ui::is_dialog(hDlg_Res)) ui::end_dialog(hDlg_Res, 1);
    // Cleared even when the view has already gone, so the next results page opens a new one.
    hDlg_Res = 0;
  };
}
