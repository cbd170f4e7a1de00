// The analysis formula dialog: the weight and the two ends of the analysis range.
#include "shell/formula_dialog.h"

#include "analysis/share_analysis.h"
#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/resources/analysis_dialogs.h"
#include "shell/shell_state.h"
#include "store/share_store.h"

namespace {

// Edits the analysis weight and the range tbot..ttop that the analyses use. init_formula opens the
// dialog and FORMPROC drives it: a scroll bar message goes to range_bar, which changes tbot or
// ttop at once and has write_formula show the new dates and limits. The weight is taken from its
// field only on OK, by read_formula.
constexpr float kMaxWeight = 8.0f;

// Gives 0 when np is out of range, so the upper limit can still index the dates.
int newest() {
  return np_in_range() ? np : 0;
}

void range_bar(ui::Window dlg, int id, ui::ScrollCode code, int thumb) {
  // A dragged thumb changes nothing until it is released; EndScroll brings no new position.
  if (code == ui::ScrollCode::EndScroll || code == ui::ScrollCode::ThumbTrack) return;
  clamp_analysis_range();
  const bool from = id == sform::kFromBar;
  int value = from ? tbot : ttop;
  lastpage = value;
  // Each end limits the other. With tbot 10, ttop 40 and newest 50, From runs 0..40 and Until
  // 10..50, so the ends may meet but not cross.
  const int lo = from ? 0 : tbot, hi = from ? ttop : newest();
  if (scroll(code, ui::item(dlg, id), thumb, lo, hi, 1, &value) == 0) return;
  (from ? tbot : ttop) = static_cast<int16_t>(value);
  write_formula(dlg);
}

}  // namespace

void write_formula(ui::Window dlg) {
  // Must come first: both ends index d->dates below.
  clamp_analysis_range();
  pputf(dlg, sform::kWeight, weight);
  pputd(dlg, sform::kFrom, d->dates[tbot]);
  pputd(dlg, sform::kUntil, d->dates[ttop]);
  check_scroll(dlg, ui::item(dlg, sform::kFromBar), 0, ttop, tbot);
  check_scroll(dlg, ui::item(dlg, sform::kUntilBar), tbot, newest(), ttop);
}

void read_formula(ui::Window dlg) {
  float w = FNval(dlg, sform::kWeight);
  if (w > kMaxWeight) {
    alert("Maximum weight is 8");
    w = kMaxWeight;
  }
  if (w < 0.0f) {
    alert("Minimum weight is 0");
    w = 0.0f;
  }
  weight = w;
}

ui::LParam FORMPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog:
      write_formula(dlg);
      return 1;
    case ui::Msg::Command:
      if (ui::command_id(wp) == sform::kOk) {
        read_formula(dlg);
        ui::end_dialog(dlg, 1);
      } else if (ui::command_id(wp) == 2) {
        ui::end_dialog(dlg, 2);
      }
      return 1;
    case ui::Msg::HScroll: {
      const auto bar = static_cast<ui::Window>(lp);
      for (int id : {sform::kFromBar, sform::kUntilBar})
        if (bar == ui::item(dlg, id))
          range_bar(dlg, id, static_cast<ui::ScrollCode>(ui::low_word(wp)),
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

void init_formula(ui::Window w) {
  // write_formula reads d->dates, so the dialog needs a loaded store.
  if (d == nullptr) return;
  init_proc(w, "SFORMULA", FORMPROC, 0);
}
