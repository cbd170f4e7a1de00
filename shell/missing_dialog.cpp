// The missing-pages dialog of a download.
#include "shell/missing_dialog.h"

#include <vector>

#include "platform/ui/dialog.h"
#include "shell/shell_state.h"
#include "teletext/download_loop.h"

namespace {
// Shows which of up to four pages still lack sub-pages and gives the caller the user's answer:
// abort, retry or accept. register_missing_dialog stores the template under the name "MISSING", so
// it has to run before run_missing_dialog opens a dialog by that name. MISSINGPROC takes its texts
// from CheckWhatsLeft once, as the dialog opens; the number of the button pressed then travels
// through end_dialog to the caller.
constexpr int kIdPage = 104;     // 104..107: page numbers of slots 0..3
constexpr int kIdMissing = 108;  // 108..111: their missing sub-pages
constexpr int kIdAdvice = 112;
}  // namespace

ui::LParam MISSINGPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog: {
      const MissingReport r = CheckWhatsLeft();
      for (int s = 0; s < 4; ++s) {
        // An empty slot is skipped and keeps the empty texts of the template.
        if (r.page[s].empty()) continue;
        ui::set_item_text(dlg, kIdPage + s, r.page[s]);
        ui::set_item_text(dlg, kIdMissing + s, r.missing[s]);
      }
      ui::set_item_text(dlg, kIdAdvice, r.advice);
      return 1;
    }
    case ui::Msg::Command: {
      const int id = ui::command_id(wp);
      if (id == kMissingAbort || id == kMissingRetry || id == kMissingAccept) ui::end_dialog(dlg, id);
      return 1;
    }
    case ui::Msg::Close:
      // Closing the window counts as a retry, like the default button.
      ui::end_dialog(dlg, kMissingRetry);
      return 1;
    default:
      return 0;
  }
}

int run_missing_dialog() {
  const ui::Window owner = hDlg_Top != 0 ? hDlg_Top : hwndMain;
  const ui::LParam r = ui::dialog_box("MISSING", owner, MISSINGPROC);
  // A negative result is no button's number and also becomes a retry.
  return r < 0 ? kMissingRetry : static_cast<int>(r);
}

void register_missing_dialog() {
  using ui::ControlKind;
  using ui::ControlTemplate;
  std::vector<ControlTemplate> c = {
      ControlTemplate(ControlKind::StaticText, -1, "Page", {10, 6, 30, 10}),
      ControlTemplate(ControlKind::StaticText, -1, "Missing sub pages", {45, 6, 150, 10}),
  };
  for (int s = 0; s < 4; ++s) {
    // Rows are 12 units apart: slot 3 starts at 18 + 36 = 54 and ends at 64, above the advice at
    // 70.
    c.emplace_back(ControlKind::StaticText, kIdPage + s, "", ui::Rect{10, 18 + 12 * s, 30, 10});
    c.emplace_back(ControlKind::StaticText, kIdMissing + s, "", ui::Rect{45, 18 + 12 * s, 170, 10});
  }
  c.emplace_back(ControlKind::StaticText, kIdAdvice, "", ui::Rect{10, 70, 205, 40});
  c.emplace_back(ControlKind::PushButton, kMissingAbort, "Abort", ui::Rect{15, 116, 55, 14});
  c.emplace_back(ControlKind::DefaultButton, kMissingRetry, "Retry", ui::Rect{85, 116, 55, 14});
  c.emplace_back(ControlKind::PushButton, kMissingAccept, "Accept Data", ui::Rect{155, 116, 55, 14});
  ui::register_dialog(ui::DialogTemplate("MISSING", "Missing Teletext Pages", 225, 138, c));
}
