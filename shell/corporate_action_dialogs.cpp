// The four corporate-action dialogs over one engine: a table of their controls and kinds.
#include "shell/corporate_action_dialogs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/corporate_actions.h"
#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/report.h"
#include "shell/resources/history_dialogs.h"
#include "shell/share_list.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"

namespace {

// Runs the scrip, rights, multiplier and part-paid dialogs through one procedure, action_proc,
// with an ActionKind saying which controls to use and how to read them. A click in the share list
// opens a dialog for that row's slot, and InitDialog keeps the slot and the newest time point in
// g. Scrolling the date or typing refreshes a preview without touching the prices. OK validates
// the inputs, applies the action and writes a report, after which the list is redrawn.
constexpr const char* kMustEnterText = "Must enter some data\nCancel to End";

// Holds its control table by reference, so the table must outlive it.
struct ActionKind {
  const ActionControls& ids;
  CorporateAction kind;
  bool whole_numbers;  // scrip and rights read N and E as whole numbers
};
const ActionKind kScrip{kScripControls, CorporateAction::kScrip, true};
const ActionKind kRights{kRightsControls, CorporateAction::kRights, true};
const ActionKind kMult{kMultControls, CorporateAction::kMultiplier, false};
const ActionKind kPart{kPartControls, CorporateAction::kPartPaid, false};

// The open dialog's share and chosen time point (these dialogs never nest).
struct ActionState {
  int slot = -1;
  int chosen = 0;
};
// Shared by all four dialogs and set afresh by InitDialog, before anything is drawn from it.
ActionState g;

ActionInputs typed_inputs(ui::Window dlg, const ActionKind& k) {
  ActionInputs in;
  in.kind = k.kind;
  if (k.whole_numbers) {
    in.first = FNival(dlg, k.ids.first);
    in.second = FNival(dlg, k.ids.second);
  } else {
    // Only the first field is read here; in.second keeps the default that ActionInputs gives it.
    in.first = FNval(dlg, k.ids.first);
  }
  return in;
}

// The price at the time point before the chosen date, and what the typed inputs make of it.
void write_preview(ui::Window dlg, const ActionKind& k) {
  // The preview uses the point just before the chosen one: with point 10 chosen it shows the date
  // and price of point 9. Point 0 has no predecessor, so the preview is blank.
  const int t = g.chosen - 1;
  if (t < 0 || !share_in_use(g.slot)) {
    pputs(dlg, kIdActionPreview, "");
    return;
  }
  const float p = get_prices(g.slot, t);
  std::string text = "Price on " + date_text(d->dates[t]) + ": " + real_text(p);
  const ActionInputs in = typed_inputs(dlg, k);
  // While the inputs are incomplete or invalid, the old price stands alone, without "becomes".
  if (action_inputs_valid(in)) text += " becomes " + real_text(adjusted_price(in, p));
  pputs(dlg, kIdActionPreview, text.c_str());
}

void write_action(ui::Window dlg, const ActionKind& k) {
  // Date 0 is passed when there is no store or the chosen index lies outside 0..kMaxNp, which
  // keeps the array access in range.
  pputd(dlg, k.ids.date, d != nullptr && g.chosen >= 0 && g.chosen <= kMaxNp ? d->dates[g.chosen] : 0);
  write_preview(dlg, k);
}

// The result says whether the dialog may close. Invalid input gives an alert and false, so the
// user can correct it; an action that changes nothing still returns true but writes no report.
bool read_action(ui::Window dlg, const ActionKind& k) {
  const ActionInputs in = typed_inputs(dlg, k);
  if (!action_inputs_valid(in)) {
    alert(kMustEnterText);
    return false;
  }
  if (apply_corporate_action(g.slot, g.chosen, in) < 0) return true;  // nothing a share could take
  WriteWin(corporate_action_report(g.slot, g.chosen, in) + "\r\n");
  return true;
}

void move_chosen(ui::Window dlg, const ActionKind& k, ui::ScrollCode code, int thumb) {
  // Thumb tracking is ignored, so dragging does not redraw the date and preview at every step.
  if (code == ui::ScrollCode::EndScroll || code == ui::ScrollCode::ThumbTrack) return;
  const int newest = np_in_range() ? np : 0;
  int value = g.chosen;
  lastpage = value;
  if (scroll(code, ui::item(dlg, k.ids.bar), thumb, 0, newest, 1, &value)) {
    g.chosen = value;
    write_action(dlg, k);
  }
}

ui::LParam action_proc(const ActionKind& k, ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog: {
      // lp carries the share slot that open_for handed to init_proc.
      g.slot = static_cast<int>(lp);
      g.chosen = np_in_range() ? np : 0;
      pputs(dlg, k.ids.first, "");
      if (k.ids.second) pputs(dlg, k.ids.second, "");
      // strnlen bounds the copy because a name may fill all kNameSize bytes without a terminator.
      const std::string name =
          share_in_use(g.slot) ? std::string(d2->shareName[g.slot], strnlen(d2->shareName[g.slot], kNameSize))
                               : std::string();
      pputs(dlg, kIdActionShare, name.c_str());
      check_scroll(dlg, ui::item(dlg, k.ids.bar), 0, g.chosen, g.chosen);
      write_action(dlg, k);
      return 1;
    }
    case ui::Msg::Command: {
      const int id = ui::command_id(wp);
      if (id == k.ids.ok) {
        if (read_action(dlg, k)) ui::end_dialog(dlg, 1);
      } else if (id == k.ids.cancel) {
        ui::end_dialog(dlg, 2);
      } else if ((id == k.ids.first || id == k.ids.second) && ui::command_code(wp) == ui::Notify::Changed) {
        write_preview(dlg, k);
      } else {
        return 0;
      }
      return 1;
    }
    case ui::Msg::HScroll:
    case ui::Msg::VScroll:
      // lp identifies the bar that sent the message; scrolls from any other control are swallowed
      // without effect.
      if (static_cast<ui::Window>(lp) == ui::item(dlg, k.ids.bar))
        move_chosen(dlg, k, static_cast<ui::ScrollCode>(ui::low_word(wp)),
                    static_cast<int>(ui::high_word(wp)));
      return 1;
    case ui::Msg::Close:
      ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

// A click on a share name in mode 605..608: the dialog for that share; an empty or deleted row
// beeps.
ListAction open_for(const char* name, ui::WindowProc proc) {
  return [name, proc](ui::Window list, int, int slot) {
    if (!share_in_use(slot) || store_is_empty()) {
      ui::beep();
      return;
    }
    // OK ends the dialog with 1 and the list is rewritten; Cancel and Close give 2 and leave it as
    // it is.
    if (init_proc(list, name, proc, slot) == 1) write_plist(list);
  };
}

}  // namespace

ui::LParam SCRIPPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  return action_proc(kScrip, dlg, msg, wp, lp);
}
ui::LParam RIGHTSPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  return action_proc(kRights, dlg, msg, wp, lp);
}
ui::LParam MULTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  return action_proc(kMult, dlg, msg, wp, lp);
}
ui::LParam PARTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  return action_proc(kPart, dlg, msg, wp, lp);
}

// These wrappers work on the slot and date in g, so they are meaningful only while the matching
// dialog is open.
void write_scrip(ui::Window dlg) {
  write_action(dlg, kScrip);
}
void write_rights(ui::Window dlg) {
  write_action(dlg, kRights);
}
void write_mult(ui::Window dlg) {
  write_action(dlg, kMult);
}
void write_part(ui::Window dlg) {
  write_action(dlg, kPart);
}
bool read_scrip(ui::Window dlg) {
  return read_action(dlg, kScrip);
}
bool read_rights(ui::Window dlg) {
  return read_action(dlg, kRights);
}
bool read_mult(ui::Window dlg) {
  return read_action(dlg, kMult);
}
bool read_part(ui::Window dlg) {
  return read_action(dlg, kPart);
}

// Each number serves twice: as the command that opens the share list and as the list mode whose
// name click opens the dialog.
void install_corporate_actions() {
  const struct {
    int mode;
    const char* name;
    ui::WindowProc proc;
  } actions[] = {{605, kScripControls.name, SCRIPPROC},
                 {606, kRightsControls.name, RIGHTSPROC},
                 {607, kPartControls.name, PARTPROC},
                 {608, kMultControls.name, MULTPROC}};
  for (const auto& a : actions) {
    set_list_action(a.mode, open_for(a.name, a.proc));
    // The handler runs long after this loop and its table are gone, so it captures its own copy of
    // the number.
    const int mode = a.mode;
    register_command(mode, [mode](ui::Window main) { init_list(main, mode); });
  }
}
