// The share list dialog: its page, its modes, typed prices, deletion and the hand-entry day.
#include "shell/share_list.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "shell/dialog_helpers.h"
#include "shell/display_filter.h"
#include "shell/download_dialog.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/price_check.h"
#include "shell/print_report.h"
#include "shell/progress.h"
#include "shell/report.h"
#include "shell/resources/share_dialogs.h"
#include "shell/share_edit.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_maintenance.h"
#include "store/share_slots.h"
#include "store/share_store.h"
#include "store/store_copy.h"

namespace {

// Shows the shares a page at a time as name buttons with price fields, and serves entry, editing,
// deletion and choosing through one dialog whose mode decides what a click does. open_share_list
// prepares the store and runs the dialog, LISTPROC sets up the state for its window, and
// read_plist and page_bar handle the controls. A row becomes a share through page and
// Alarm->shareAt, and snp names the time point whose prices are shown, so both must still match
// the screen when typed prices are stored. Edited rows are recognised by comparing them with the
// texts last drawn.
constexpr int kMaxPage = 81;
constexpr ui::Msg kOpenNewShare = ui::user_message(60);  // mode 600: the edit dialog after the list shows

// Kept per window because the comparison list, mode 708, leaves hDlg_List alone and so can stand
// beside another list.
struct ListState {
  int mode = 0;
  int saved_np = 0;    // mode 203: np before the dialog
  int saved_page = 1;  // mode 708: page before the dialog
  int first_page = 1, last_page = kMaxPage;
  std::string shown[slist::kRows];  // price texts as drawn, to tell typed rows from untouched ones
};

// A map keeps its elements in place, so a ListState pointer held by a handler stays good while
// other lists open or close. It fails only once its own entry is erased.
std::map<ui::Window, ListState>& states() {
  static std::map<ui::Window, ListState> s;
  return s;
}
std::map<int, ListAction>& actions() {
  static std::map<int, ListAction> a;
  return a;
}

// Gives null before InitDialog has made the entry and after close_list has erased it, so callers
// must test for it.
ListState* state_of(ui::Window dlg) {
  auto it = states().find(dlg);
  return it == states().end() ? nullptr : &it->second;
}

// In the other modes whatever is typed in the price fields is ignored.
bool stores_prices(int mode) {
  return mode == 200 || mode == 203 || mode == 301 || mode == 602;
}

std::string list_entry(const char* text, size_t size) {
  return std::string(text, strnlen(text, size));
}

// The sector/group list of the dialog: the same entries as the main chooser.
void fill_group_list(ui::Window list) {
  // The order of entries matters: Alarm->findSelection is used as an index both here and in the
  // main chooser, so an entry added to one must be added to the other.
  ui::list_clear(list);
  ui::list_add(list, "All");
  for (int s = 0; s < kSectors; ++s) ui::list_add(list, list_entry(sectors[s], kSectorNameSize));
  ui::list_add(list, kSeparatorText);
  // The count is held within 0..kGroups, so a bad stored count cannot read past the group names.
  const int groups = GrpCnt < 0 ? 0 : (GrpCnt > kGroups ? kGroups : GrpCnt);
  for (int g = 0; g < groups; ++g)
    ui::list_add(list, list_entry(Alarm->groupName[g], sizeof Alarm->groupName[g]));
}

// A selection outside the list falls back to entry 0, and a window that does not exist is ignored.
void select_in(ui::Window list, int sel) {
  if (!ui::is_window(list)) return;
  if (sel < 0 || sel >= ui::list_count(list)) sel = 0;
  ui::list_select(list, sel);
}

// Everything that depends on the mode comes before the erase, which makes st invalid. A second
// call for the same dialog finds no state and does nothing.
void close_list(ui::Window dlg, int result) {
  ListState* st = state_of(dlg);
  if (st == nullptr) return;
  snp = np;
  if (st->mode == 203) np = static_cast<int16_t>(st->saved_np);
  if (st->mode == 708) page = static_cast<int16_t>(st->saved_page);
  // Mode 202 is the one mode for which open_share_list does not stop the timer, so it is not
  // started here either.
  if (st->mode != 202) StartTim();
  if (hDlg_List == dlg) hDlg_List = 0;
  states().erase(dlg);
  ui::end_dialog(dlg, result);
}

// The time point modes 200 and 203 enter prices into, made before the list opens; -1 when the
// mode must not open (the store is then unchanged).
int entry_time_point(int mode, int extra) {
  if (mode == 200)
    return open_hand_entry_day(
        Gettime(), bAuto != 0, [](const char* q) { return q_alert(q) == 1; },
        [](const char* m) { alert(m); });
  // 203: the date insertion made time point extra; its prices are typed here.
  if (!np_in_range() || extra < 0 || extra > np) return -1;
  if (lock_mem() != nullptr) {
    // Zero prices are drawn as empty fields, so each row of the new day starts blank for typing.
    for (int s = 0; s < kMaxShares; ++s) set_pr(s, extra, 0.0f);
    unlock_mem();
  }
  return extra;
}
// Carries the time point to InitDialog, since in mode 200 it is worked out here and is not part of
// the dialog parameter. Each opening resets it to -1, so an old value cannot leak into another
// mode.
int g_entry_tp = -1;  // the time point of the entry mode being opened

void click_name(ui::Window dlg, ListState& st, int button) {
  const int slot = FNposition(button);
  switch (st.mode) {
    case 200:
    case 202:
    case 203:
      return;
    case 301:
    case 602:
      // An empty or deleted row is refused before the edit dialog opens; mode 602 only beeps, mode
      // 301 explains.
      if (!share_in_use(slot)) {
        if (st.mode == 602) {
          ui::beep();
        } else {
          alert("Sorry Cannot List/Edit No data");
        }
        return;
      }
      init_edit(dlg, button, st.mode);
      return;
    // Any button starts a new share here, whichever row was clicked.
    case 600:
      init_edit(dlg, button, 600);
      return;
    case 601:
      del(dlg, button);
      return;
    default: {
      // Other modes run the action registered with set_list_action. The slot is passed on
      // unchecked and is -1 for an empty row, so the action has to test it.
      auto it = actions().find(st.mode);
      if (it != actions().end() && it->second) it->second(dlg, button, slot);
      return;
    }
  }
}

void group_list_closed(ui::Window dlg) {
  const ui::Window list = ui::item(dlg, slist::kGroups);
  const int sel = ui::list_selection(list);
  const std::string text = sel >= 0 ? ui::list_text(list, sel) : std::string("All");
  SetSort(text.c_str());
  // SetSort has to run first, because ns then counts the shares of the chosen group. An empty
  // group falls back to All, so the list is not left without shares.
  if (ns == 0) {
    alert("No shares in this Group");
    SetSort("All");
    select_in(hwndChooser, 0);
  }
  write_plist(dlg);
  if (Alarm) select_in(hwndChooser, Alarm->findSelection);
  do_names();
}

void page_bar(ui::Window dlg, ListState& st, ui::ScrollCode code, int thumb) {
  if (code == ui::ScrollCode::EndScroll || code == ui::ScrollCode::ThumbTrack) return;
  // Prices are stored by way of page, so this is done only while the page number on screen equals
  // it. If page was changed elsewhere, the typed rows would land on other shares; then it beeps
  // and stores nothing.
  if (ui::get_item_text(dlg, slist::kPageNo) == std::to_string(page)) {
    store_page_prices(dlg);
  } else {
    ui::beep();
  }
  int value = page;
  lastpage = value;  // the value in force, so that an unmoved page reads as no change
  if (scroll(code, ui::item(dlg, slist::kPageBar), thumb, st.first_page, st.last_page, 1, &value)) {
    page = static_cast<int16_t>(value);
    write_plist(dlg);
  }
}

}  // namespace

// A later action for the same mode replaces the earlier one.
void set_list_action(int mode, ListAction action) {
  actions()[mode] = std::move(action);
}

int position(int row) {
  if (Alarm == nullptr || row < 0 || row >= slist::kRows) return -1;
  // On page 3, row 4 is position 2 * kRows + 4. Positions at or past ns, as on a partly filled
  // last page, give -1.
  const int pos = (page - 1) * slist::kRows + row;
  if (pos < 0 || pos >= ns || pos >= kSlots) return -1;
  const int slot = Alarm->shareAt[pos];
  return slot >= 0 && slot < kSlots ? slot : -1;
}

// The name button and the price field of a row lead to the same share, and any other control gives
// -1.
int FNposition(int control) {
  if (control >= slist::kName0 && control < slist::kName0 + slist::kRows)
    return position(control - slist::kName0);
  if (control >= slist::kPrice0 && control < slist::kPrice0 + slist::kRows)
    return position(control - slist::kPrice0);
  return -1;
}

// Gives the name button of a display position on its own page: position kRows is the first row of
// page 2 and gives kName0 again.
int FNpagepos(int pos) {
  return pos % slist::kRows + slist::kName0;
}

void show(ui::Window dlg, int mode, int* first_page, int* last_page) {
  const char* title = "";
  switch (mode) {
    case 200:
      title = "Input Share data";
      break;
    case 300:
      title = "Graph of Shares";
      break;
    case 301:
      title = "List Shares";
      break;
    case 302:
      title = "Portfolio Add Share";
      break;
    case 600:
      title = "Add Shares";
      break;
    case 601:
      title = "Delete Shares";
      break;
    case 602:
      title = "Edit Shares data";
      break;
    case 605:
      title = "Choose Scrip Issue share";
      break;
    case 606:
      title = "Choose Rights Issue share";
      break;
    case 607:
      title = "Choose Part Paid share";
      break;
    case 608:
      title = "Choose Multiplier share";
      break;
    case 708:
      title = "Choose Comparison share";
      break;
    default:
      break;
  }
  pputs(dlg, slist::kTitle, title);
  *first_page = 1;
  *last_page = mode == 200 ? 80 : kMaxPage;
  // The limits differ by mode, so a page left by an earlier list can be out of range: page 81
  // becomes page 1 when mode 200 opens.
  if (page < *first_page || page > *last_page) page = 1;
}

void disp_nam(ui::Window dlg, int row) {
  const int slot = position(row);
  const int name_id = slist::kName0 + row, price_id = slist::kPrice0 + row;
  std::string name = "No data", price;
  const bool share = slot >= 0 && slot < fullns && d2 != nullptr;
  if (share && d2->shareName[slot][0] == '?') {
    name = "Deleted";
  } else if (share && d2->shareName[slot][0] != '\0') {
    name = list_entry(d2->shareName[slot], kNameSize);
    // In a button's caption & marks an access key and would not be drawn as itself. Only the
    // displayed copy is changed, not the stored name.
    for (char& c : name)
      if (c == '&') c = '+';
    const float p = get_prices(slot, snp);
    // A zero price leaves the field empty, so no price and a price of 0 look the same.
    if (p > 0.0f) price = real_text(p);
  }
  ui::set_item_text(dlg, name_id, name);
  ui::set_item_text(dlg, price_id, price);
  // Only a row with a live share can be typed in, which matches the rows store_page_prices
  // accepts.
  ui::set_read_only(ui::item(dlg, price_id), !share_in_use(slot));
  const char* signal = "";
  if (share) {
    switch (d2->buySell[slot]) {
      case 1:
        signal = "Buy";
        break;
      case 2:
        signal = "BUY";
        break;
      case -1:
        signal = "Sell";
        break;
      case -2:
        signal = "SELL";
        break;
      default:
        break;
    }
  }
  pputs(dlg, slist::kSignal0 + row, signal);
  // Rising blue, falling red, otherwise the window text colour; never while a download writes.
  const ui::Window field = ui::item(dlg, price_id);
  const bool downloading =
      State == static_cast<int>(PumpState::kDownload) || State == static_cast<int>(PumpState::kDownloadPage);
  const float now = share_in_use(slot) ? get_prices(slot, snp) : 0.0f;
  const float before = share_in_use(slot) && snp >= 1 ? get_prices(slot, snp - 1) : 0.0f;
  // A colour needs snp of 2 or more. A rise from 40 to 42 is blue and a fall from 42 to 40 red,
  // while equal prices take the normal colour.
  if (!downloading && snp >= 2 && share_in_use(slot) && now > before) {
    ui::set_text_color(field, 0, 0, 255);
  } else if (!downloading && snp >= 2 && share_in_use(slot) && now < before) {
    ui::set_text_color(field, 255, 0, 0);
  } else {
    ui::reset_text_color(field);
  }
  // Remembers exactly what was drawn. Without this, store_page_prices would take untouched rows
  // for typed ones and store their rounded text.
  if (ListState* st = state_of(dlg)) st->shown[row] = price;
}

void write_plist(ui::Window dlg) {
  lastk = -1;
  if (Alarm) select_in(ui::item(dlg, slist::kGroups), Alarm->findSelection);
  pputd(dlg, slist::kDate, d != nullptr && snp >= 0 && snp < kTimePoints ? d->dates[snp] : 0);
  // page_bar compares this number with page before it stores anything, so it must be written on
  // each redraw.
  pputi(dlg, slist::kPageNo, page);
  for (int r = 0; r < slist::kRows; ++r) disp_nam(dlg, r);
  const ListState* st = state_of(dlg);
  // A dialog without a state of its own gets the full range of pages.
  check_scroll(dlg, ui::item(dlg, slist::kPageBar), st ? st->first_page : 1, st ? st->last_page : kMaxPage,
               page);
}

// Returns the number of rows whose text was changed, even where the resulting price is the same as
// before. The page and snp must still be those the rows were drawn with.
int store_page_prices(ui::Window dlg) {
  ListState* st = state_of(dlg);
  if (st == nullptr || !stores_prices(st->mode) || snp < 0 || snp >= kTimePoints) return 0;
  int stored = 0;
  for (int r = 0; r < slist::kRows; ++r) {
    const int slot = position(r);
    if (!share_in_use(slot)) continue;
    const std::string typed = ui::get_item_text(dlg, slist::kPrice0 + r);
    if (typed == st->shown[r]) continue;  // untouched: keep the stored value unrounded
    const float v = FNval(dlg, slist::kPrice0 + r);
    // Checked before the new price is written. A retyped but equal price leaves bAvg and
    // data_changed alone.
    if (clamp_price(v) != get_prices(slot, snp)) {
      bAvg = 0;
      data_changed = 1;
    }
    set_prices(slot, snp, v);
    // Marks the row as drawn with this text, so a second call does not store it again.
    st->shown[r] = typed;
    ++stored;
  }
  return stored;
}

void del(ui::Window dlg, int button) {
  const int slot = FNposition(button);
  if (!share_in_use(slot)) {
    alert("Sorry you cannot delete No data");
    return;
  }
  // A holding would go on pointing at the freed slot, which a later share may take over.
  if (PortCheck(slot) == 1) {
    alert("Sorry!\nYou cannot delete this share\nIts in one of your portfolios\nDelete the portfolio first");
    return;
  }
  char q[64];
  // The text is cut to the buffer, so a long name shortens the question but cannot overrun it.
  std::snprintf(q, sizeof q, "Are you sure you want to delete %s ?",
                list_entry(d2->shareName[slot], kNameSize).c_str());
  if (q_alert(q) != 1) return;
  DeleteShare(slot);
  data_changed = 1;
  write_plist(dlg);
}

// Returns 1 for controls handled here and 0 for the rest. Name buttons are tested as a range
// first, and only a click on them acts.
int read_plist(ui::Window dlg, int id, ui::Notify code) {
  ListState* st = state_of(dlg);
  if (st == nullptr) return 0;
  if (id >= slist::kName0 && id < slist::kName0 + slist::kRows) {
    if (code == ui::Notify::Clicked) click_name(dlg, *st, id);
    return 1;
  }
  switch (id) {
    case slist::kOk:
      // Must come before close_list, which sets snp back to np and erases the remembered texts
      // this needs.
      store_page_prices(dlg);
      close_list(dlg, 1);
      return 1;
    case slist::kCancel:
      // Prices already stored by moving the page bar stay in the store; only mode 200 undoes them,
      // in open_share_list.
      close_list(dlg, 2);
      return 1;
    case slist::kPrint:
      doprint(dlg, kListReport);
      return 1;
    case slist::kYesterday:
      // Switches between np and the point before it: with np 120, a first click shows 119 and the
      // next 120. At np 0 there is no earlier day, so the mark is just cleared.
      if (np > 0 && snp == np) {
        snp = np - 1;
        select(dlg, slist::kYesterday);
      } else {
        snp = np;
        deselect(dlg, slist::kYesterday);
      }
      write_plist(dlg);
      return 1;
    case slist::kGroups:
      // Acts when the list closes and not on each entry passed over, since an empty group brings
      // up a message.
      if (code == ui::Notify::CloseUp) group_list_closed(dlg);
      return 1;
    default:
      return 0;
  }
}

ui::LParam LISTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  ListState* st = state_of(dlg);
  // Once the download view runs, it receives each message after InitDialog directly, so close_list
  // is not reached from here for mode 202.
  if (st != nullptr && st->mode == 202 && download_list_proc != nullptr && msg != ui::Msg::InitDialog)
    return download_list_proc(dlg, msg, wp, lp);
  switch (msg) {
    case ui::Msg::InitDialog: {
      ListState& s = states()[dlg];
      s.mode = static_cast<int>(ui::low_word(static_cast<std::uintptr_t>(lp)));
      s.saved_np = np;
      s.saved_page = page;
      snp = np;
      fill_group_list(ui::item(dlg, slist::kGroups));
      show(dlg, s.mode, &s.first_page, &s.last_page);
      save_function = s.mode;
      // A comparison list does not take over hDlg_List, so code that redraws the list behind still
      // reaches the right window.
      if (s.mode != 708) hDlg_List = dlg;
      lastpage = 0;
      // Overrides the snp = np set above, so the typed prices go to the prepared day. It must come
      // before write_plist, which draws that day.
      if ((s.mode == 200 || s.mode == 203) && g_entry_tp >= 0) snp = g_entry_tp;
      if (s.mode == 202 && download_list_proc != nullptr) return download_list_proc(dlg, msg, wp, lp);
      write_plist(dlg);
      // Posted, not called: init_edit runs a modal dialog, and calling it here would hold up
      // InitDialog until editing ended.
      if (s.mode == 600) ui::post_message(dlg, kOpenNewShare);
      return 1;
    }
    case ui::Msg::Command:
      return read_plist(dlg, ui::command_id(wp), ui::command_code(wp));
    case ui::Msg::VScroll:
    case ui::Msg::HScroll:
      if (st != nullptr && static_cast<ui::Window>(lp) == ui::item(dlg, slist::kPageBar))
        page_bar(dlg, *st, static_cast<ui::ScrollCode>(ui::low_word(wp)),
                 static_cast<int>(ui::high_word(wp)));
      return 1;
    case ui::Msg::Close:
      close_list(dlg, 2);
      return 1;
    default:
      if (msg == kOpenNewShare && st != nullptr) {
        init_edit(dlg, 0, 600);
        return 1;
      }
      return 0;
  }
}

int open_share_list(ui::Window w, int param) {
  const int mode = static_cast<int>(ui::low_word(static_cast<std::uintptr_t>(param)));
  const int extra = static_cast<int>(ui::high_word(static_cast<std::uintptr_t>(param)));
  g_entry_tp = -1;
  // Hand entry clears the day's column (and may drop the oldest day) before the list opens:
  // Cancel puts the store back, so that a day's downloaded prices are never lost to it.
  StoreCopy before_entry;
  // The copy must be made before entry_time_point, which already changes the store.
  if (mode == 200) copy_store(before_entry);
  if (mode == 200 || mode == 203) {
    g_entry_tp = entry_time_point(mode, extra);
    if (g_entry_tp < 0) return 0;
    if (mode == 200) data_changed = 1;
  }
  if (mode != 202) StopTim();
  const ui::LParam r = ui::dialog_box("SLIST", w, LISTPROC, param);
  // Any result but OK undoes the entry, including a dialog that failed to open. snp is set again
  // because np may have gone back with the store.
  if (mode == 200 && r != 1) {
    restore_store(before_entry);
    snp = np;
    return 0;
  }
  // The download's view ends its list itself: forget what it left behind.
  for (auto it = states().begin(); it != states().end();)
    it = ui::is_dialog(it->first) ? std::next(it) : states().erase(it);
  // If another list is still open behind this one, hDlg_List and snp are left as they are for it.
  if (!ui::is_dialog(hDlg_List)) {
    hDlg_List = 0;
    snp = np;
  }
  return r < 0 ? 0 : static_cast<int>(r);
}

void install_share_list() {
  register_share_dialogs();
  share_slots_log = [](const char* text) { WriteWin(text); };
  init_list_hook = open_share_list;
  download_list_proc = download_list_view_proc;
  register_command(200, [](ui::Window main) {
    // open_share_list gives 0 after Cancel in mode 200, so the steps below run only for a day that
    // was accepted.
    if (init_list(main, 200) == 0) return;
    bAvg = bBuySell = 0;
    pcheck();
    shell_pavgupd();
    // Set before the hook below runs, so that ttop already takes in the day just entered.
    ttop = np;
    if (shell_hooks.fast_buysell) shell_hooks.fast_buysell();
    data_changed = 1;
  });
  register_command(301, [](ui::Window main) { init_list(main, 301); });
  register_command(600, [](ui::Window main) {
    ResetGrp();
    init_list(main, 600);
  });
  register_command(601, [](ui::Window main) { init_list(main, 601); });
  register_command(602, [](ui::Window main) { init_list(main, 602); });
}
