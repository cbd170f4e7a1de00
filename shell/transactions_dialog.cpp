// The ledger dialog "TRANSACTIONS": six rows of a holding's entries, the selected row's
// comment, and the rows applied to the holding; OK writes the ledger file.
#include <cstring>
#include <string>

#include "platform/ui/dialog.h"
#include "portfolio/ledger.h"
#include "portfolio/qif_file.h"
#include "shell/dialog_helpers.h"
#include "shell/portfolio_dialogs.h"
#include "shell/resources/portfolio_dialogs.h"
#include "store/share_slots.h"
#include "store/share_store.h"

namespace {

// Shows six entries of oth->ledger at a time and lets the user change them; the file-wide g holds
// the holding, the scroll position and the selected row. init_transactions packs share and holding
// into one parameter, TRANSACTPROC unpacks it, loads the ledger and has write_transact fill the
// controls. Typing reaches read_transact, which only marks the row and moves the selection.
// RecalcTrans then reads the row's controls and hands the values to apply_ledger_row, and
// SaveTrans writes the result when OK is pressed.
constexpr int kMaxScroll = 5;  // rows show entries k + 5 x position: entries 0..30
constexpr int kScrollStep = 5;

// One instance serves the dialog and is reset when it opens, so nothing carries over from the
// holding shown before.
struct TransState {
  int share = -1, p = 0, h = 0;
  int position = 0;  // scroll position 0..5
  int selected = 0;  // row 0..5
  bool filling = false;
  bool edited[trans::kRows] = {};  // typed in since the row was last shown or applied
};
TransState g;

// Six rows move five entries a step, so neighbouring pages share one entry: entry 5 is row 5 at
// position 0 and row 0 at position 1. Row 5 at position 5 gives 30, the highest index.
int entry_of(int row) {
  return row + kScrollStep * g.position;
}

// Each column's controls are numbered in a run of kRows from its base. The comment box and the
// buttons fall outside these runs, and read_transact leaves them alone.
bool row_control(int id) {
  for (int base :
       {trans::kAction0, trans::kNumber0, trans::kPrice0, trans::kCharges0, trans::kBalance0, trans::kDate0})
    if (id >= base && id < base + trans::kRows) return true;
  return false;
}

// The comment box into the selected row's entry: up to the field's 99 characters.
void store_comment(ui::Window dlg) {
  // The target comes from g.selected and g.position, so callers must store the comment before
  // changing either, or the text lands in another entry.
  LedgerRecord& e = oth->ledger[entry_of(g.selected)];
  const std::string t = ui::get_item_text(dlg, trans::kComment);
  // Clearing first keeps the tail of a longer old comment from showing behind a shorter new one.
  std::memset(e.comment, 0, sizeof e.comment);
  std::memcpy(e.comment, t.data(), t.size() < size_t(kCommentChars) ? t.size() : size_t(kCommentChars));
}

void show_comment(ui::Window dlg) {
  const LedgerRecord& e = oth->ledger[entry_of(g.selected)];
  g.filling = true;
  // The field is read with a length limit because a comment of full length need not end in a zero.
  pputs(dlg, trans::kComment, std::string(e.comment, strnlen(e.comment, kCommentChars)).c_str());
  for (int k = 0; k < trans::kRows; ++k) pputs(dlg, trans::kMark0 + k, k == g.selected ? ">" : "");
  g.filling = false;
}

void close_transactions(ui::Window dlg, int result) {
  ui::end_dialog(dlg, result);
}

// The redraw shows the row as the ledger now holds it and clears the typed-in marks.
void apply_selected(ui::Window dlg) {
  RecalcTrans(dlg, g.p, g.h, g.selected);
  write_transact(dlg);
}

// OK applies the selected row only when it was typed in since it was last applied: a row just
// applied by "Buy", "Sell" or "ReCalc" would otherwise be added to the holding twice.
void apply_if_edited(ui::Window dlg) {
  if (g.edited[g.selected]) {
    RecalcTrans(dlg, g.p, g.h, g.selected);
  } else {
    // RecalcTrans stores the comment itself; on this path nothing else would, and a changed
    // comment would be lost on OK.
    store_comment(dlg);
  }
}

void set_row_action(ui::Window dlg, int action) {
  // The action is set in the list control because RecalcTrans takes it from there, not from an
  // argument.
  ui::list_select(ui::item(dlg, trans::kAction0 + g.selected), action);
  apply_selected(dlg);
}

}  // namespace

// Copies the action chosen in a row's list into the ledger entry. A name that action_index does
// not know, or an entry outside the ledger, changes nothing.
void SetAction(ui::Window dlg, int control, int entry) {
  char name[kActionNameSize + 1] = {};
  FNcstr(dlg, control, name, sizeof name);
  const int a = action_index(name);
  if (a >= 0 && entry >= 0 && entry < kLedgerRecords) oth->ledger[entry].action = static_cast<int16_t>(a);
}

// Gathers the row's values from the controls, not from the ledger, and applies them to entry n.
// The comment stored on the way is that of g.selected, so row should be the selected row, as it is
// for the callers here.
void RecalcTrans(ui::Window dlg, int p, int h, int row) {
  if (row < 0 || row >= trans::kRows) return;
  const int n = entry_of(row);
  store_comment(dlg);
  g.edited[row] = false;
  SetAction(dlg, trans::kAction0 + row, n);
  LedgerRow r;
  r.date = ui::get_item_text(dlg, trans::kDate0 + row);
  char name[kActionNameSize + 1] = {};
  FNcstr(dlg, trans::kAction0 + row, name, sizeof name);
  r.action = name;
  r.number = FNival(dlg, trans::kNumber0 + row);
  r.price = FNval(dlg, trans::kPrice0 + row);
  r.charges = FNval(dlg, trans::kCharges0 + row);
  LedgerPrompts prompts;
  // Only the answer 1 counts as consent.
  prompts.ask = [](const std::string& q) { return q_alert(q) == 1; };
  prompts.tell = [](const std::string& m) { alert(m); };
  apply_ledger_row(p, h, g.share, n, r, prompts);
}

void write_transact(ui::Window dlg) {
  // Filling the controls can raise the same notifications as typing. While this flag is set
  // read_transact ignores them; otherwise the redraw would mark rows as typed in and move the
  // selection.
  g.filling = true;
  const int share = g.share;
  pputs(dlg, trans::kName,
        std::string(d2->shareName[share], strnlen(d2->shareName[share], kNameSize)).c_str());
  const int rec = share_results_record(share);
  pputs(dlg, trans::kFullName,
        rec >= 0
            ? std::string(rmb[rec].fullName, strnlen(rmb[rec].fullName, sizeof rmb[rec].fullName)).c_str()
            : "");
  for (int k = 0; k < trans::kRows; ++k) {
    const LedgerRecord& e = oth->ledger[entry_of(k)];
    // Only the low 16 bits count, so a stored -25536 is shown as day 40000.
    pputd(dlg, trans::kDate0 + k, static_cast<DayNumber>(e.date & 0xFFFF));
    // An action number outside the table shows as the first name; the entry itself is not changed
    // here.
    ui::list_select(ui::item(dlg, trans::kAction0 + k), e.action >= 0 && e.action < kActions ? e.action : 0);
    pputi(dlg, trans::kNumber0 + k, e.shares);
    pputf(dlg, trans::kPrice0 + k, e.price);
    pputf(dlg, trans::kCharges0 + k, e.charges);
    pputf(dlg, trans::kBalance0 + k, e.balance);
  }
  check_scroll(dlg, ui::item(dlg, trans::kBar), 0, kMaxScroll, g.position);
  for (bool& e : g.edited) e = false;
  g.filling = false;
  // Comes last because show_comment clears g.filling when it ends, which would let notifications
  // through while rows were still being filled.
  show_comment(dlg);
}

// Returns 0 for a control outside the rows and 1 once the message is dealt with. Typing in a row
// selects it, but the values stay in the controls until the row is applied.
int read_transact(ui::Window dlg, int id, ui::Notify code) {
  if (!row_control(id)) return 0;
  if (g.filling) return 1;
  const bool list = id >= trans::kAction0 && id < trans::kAction0 + trans::kRows;
  if (list ? code != ui::Notify::SelChange : code != ui::Notify::Changed) return 1;
  // The last digit of the identifier is the row number counted from 1: an identifier ending in 3
  // means row index 2.
  const int digit = id % 10;
  if (digit == 0 || digit > trans::kRows) {
    alert("Error");
    return 1;
  }
  g.edited[digit - 1] = true;
  if (digit - 1 == g.selected) return 1;
  // The old row's comment must be saved before g.selected moves on.
  store_comment(dlg);
  g.selected = digit - 1;
  show_comment(dlg);
  return 1;
}

ui::LParam TRANSACTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog: {
      g = TransState();
      g.share = static_cast<int>(ui::low_word(static_cast<std::uintptr_t>(lp)));
      // The high word is h + 256p: 519 gives holding 7 of portfolio 2.
      const int where = static_cast<int>(ui::high_word(static_cast<std::uintptr_t>(lp)));
      g.h = where % 256;
      g.p = where / 256;
      d->holdShare[g.p][g.h] = static_cast<int16_t>(g.share);
      // The lists need their names before write_transact can select one, and their order must
      // follow the action numbers, since an entry's action is used as the list position.
      for (int k = 0; k < trans::kRows; ++k)
        for (const char* name : kActionNames) ui::list_add(ui::item(dlg, trans::kAction0 + k), name);
      ui::edit_set_limit(ui::item(dlg, trans::kComment), kCommentChars);
      ZeroTrans(LoadTrans(g.p, g.h));
      write_transact(dlg);
      return 1;
    }
    case ui::Msg::Command: {
      const int id = ui::command_id(wp);
      switch (id) {
        case trans::kBuy:
          set_row_action(dlg, kBuy);
          return 1;
        case trans::kSell:
          set_row_action(dlg, kSell);
          return 1;
        case trans::kReCalc:
          apply_selected(dlg);
          return 1;
        case trans::kOk:
          apply_if_edited(dlg);
          // When saving fails the dialog stays open with the rows redrawn, so the user can try
          // again or cancel.
          if (SaveTrans(g.share, g.p, g.h) != 1) {
            alert("Error reading/writing file");
            write_transact(dlg);
            return 1;
          }
          close_transactions(dlg, 1);
          return 1;
        case trans::kCancel:
          close_transactions(dlg, 2);
          return 1;
        default:
          return read_transact(dlg, id, ui::command_code(wp));
      }
    }
    case ui::Msg::HScroll:
    case ui::Msg::VScroll: {
      const auto code = static_cast<ui::ScrollCode>(ui::low_word(wp));
      // Drag movements and the closing notification are skipped, so the rows are not refilled at
      // each step of a drag.
      if (static_cast<ui::Window>(lp) != ui::item(dlg, trans::kBar) || code == ui::ScrollCode::EndScroll ||
          code == ui::ScrollCode::ThumbTrack)
        return 1;
      // Done while g.position still points at the page on which the comment was typed.
      store_comment(dlg);
      int value = g.position;
      lastpage = value;
      if (scroll(code, ui::item(dlg, trans::kBar), static_cast<int>(ui::high_word(wp)), 0, kMaxScroll, 1,
                 &value)) {
        g.position = value;
        write_transact(dlg);
      }
      return 1;
    }
    case ui::Msg::Close:
      close_transactions(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

// Returns 1 after OK, 2 after Cancel or closing, and 0 when the data is not loaded, an index is
// out of range or the dialog could not run.
int init_transactions(ui::Window w, int share, int p, int h) {
  if (d == nullptr || oth == nullptr || share < 0 || share >= fullns || p < 0 || p >= kPortfolios || h < 0 ||
      h >= kHoldings)
    return 0;
  const ui::LParam r = ui::dialog_box("TRANSACTIONS", w, TRANSACTPROC, ui::make_lparam(share, h + 256 * p));
  return r < 0 ? 0 : static_cast<int>(r);
}
