// The Share Lists dialog procedure, its list forms and button actions, and the commands around it.
#include "shell/share_lists_dialog.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <QListView>

#include "files/alarm_file.h"
#include "files/data_file.h"
#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/report.h"
#include "shell/resources/share_lists_dialogs.h"
#include "shell/shell_state.h"
#include "state/download_state.h"
#include "store/name_index.h"
#include "store/prices.h"
#include "store/share_maintenance.h"
#include "store/share_slots.h"
#include "store/share_store.h"
#include "store/store_copy.h"
#include "store/time_points.h"
#include "teletext/day_csv.h"
#include "teletext/snames_file.h"
#include "teletext/tname_table.h"

namespace {

constexpr int kMatchesPerYield = 64;  // matched names between two looks at the interface
constexpr int kSortStatusEvery = 15;  // positions between two status lines of the sort
constexpr int kFollowLongest = 8;     // list 905's selection follow: prefixes of 8 down to 2 characters
constexpr int kFollowShortest = 2;

constexpr const char* kNoNamesText =
    "Warning the left hand box will be empty\nbecause you have not load the teletext shares names";
constexpr const char* kExcludedQuestion =
    "This operation can take 20 mins\non some computers\nDo you still want to continue";
constexpr const char* kImportAllWarning = "Warning this may take 20 mins.  Please be patient";
constexpr const char* kInPortfolioText =
    "Sorry!\nYou cannot delete this share\nIts in one of your portfolios\nDelete the portfolio first";

// What the open dialog keeps beside its controls: the stored list's texts (so lookups need not
// read the list box) and the store as it was, for Cancel.
struct ListsState {
  bool excluded = false;  // the show-only-excluded mode
  std::vector<std::string> stored;
  NameIndex index;
  bool index_stale = true;
  // The store when the dialog opened, unsaved changes included, and whether the matching changed
  // prices or dates since.
  StoreCopy before;
  bool prices_changed = false;
  // Retrieved entries whose price is of the names file's own day (Teletext 400 entries), not of
  // TwoDate; and that day (0 when the names come from a day file).
  std::set<std::string> own_day_entries;
  DayNumber names_day = 0;
};
ListsState lists;

ui::Window left(ui::Window dlg) {
  return ui::item(dlg, kIdRetrievedList);
}
ui::Window right(ui::Window dlg) {
  return ui::item(dlg, kIdStoredList);
}

void changed() {
  ListChanged = 1;
  data_changed = 1;
}

// --- list 905 and its mirror
int stored_find(std::string_view text) {
  if (lists.index_stale) {
    lists.index.clear();
    for (size_t i = 0; i < lists.stored.size(); ++i) lists.index.add(lists.stored[i], static_cast<int>(i));
    lists.index_stale = false;
  }
  return lists.index.find(text);
}
int stored_add(ui::Window dlg, const std::string& text) {
  const int i = ui::list_add(right(dlg), text);
  lists.stored.push_back(text);
  if (!lists.index_stale) lists.index.add(text, static_cast<int>(lists.stored.size() - 1));
  return i;
}
void stored_set(ui::Window dlg, int i, const std::string& text) {
  const int sel = ui::list_selection(right(dlg));
  ui::list_delete(right(dlg), i);
  ui::list_insert(right(dlg), i, text);
  if (sel == i) ui::list_select(right(dlg), i);
  if (list_key(text) != list_key(lists.stored[i])) lists.index_stale = true;
  lists.stored[i] = text;
}
void stored_delete(ui::Window dlg, int i) {
  ui::list_delete(right(dlg), i);
  lists.stored.erase(lists.stored.begin() + i);
  lists.index_stale = true;
}
void stored_clear(ui::Window dlg) {
  ui::list_clear(right(dlg));
  lists.stored.clear();
  lists.index_stale = true;
}

void select_first(ui::Window list) {
  if (ui::list_count(list) > 0) ui::list_select(list, 0);
}

void show_remove_buttons(ui::Window dlg, bool show) {
  for (int id : {kIdRemove, kIdMoveAll, kIdDeleteRetrieved}) show ? unhide(dlg, id) : hide(dlg, id);
}

// The day a retrieved entry's price belongs to: TwoDate, or the names file's own day for the
// entries of its Teletext 400 pages.
DayNumber price_day(const std::string& retrieved) {
  return lists.names_day != 0 && lists.own_day_entries.count(retrieved) ? lists.names_day : TwoDate;
}

// The time point of a day for the prices the dialog writes, made when the store lacks it; -1
// when it cannot be made (all 250 in use). TwoDate is left as it was.
int time_point_of(DayNumber day) {
  const uint16_t two_date = TwoDate;
  const int16_t np_before = np;
  TwoDate = day;
  const int t = CheckAddDate(1);
  TwoDate = two_date;
  if (np != np_before) lists.prices_changed = true;
  return t;
}

// Adds the share of a retrieved entry: its stored entry, its display position, the share.
// A refused share leaves no entry and no display position behind. 1 when added.
int add_share(ui::Window dlg, const std::string& retrieved) {
  const std::string entry = retrieved.substr(0, kRetrievedEntryChars);
  const float price = entry_price(entry);
  const std::string name = entry_name(entry);
  const int row = stored_add(dlg, stored_entry(name.c_str(), price));
  ui::list_select(right(dlg), row);
  changed();
  // FindEnd answers the new share's position; nns counts the shares in the order, one more.
  const int position = FindEnd();
  const uint16_t two_date = TwoDate;
  TwoDate = price_day(retrieved);
  const int added = InsertShare(name.c_str(), price);
  TwoDate = two_date;
  if (added == 1) {
    nns = static_cast<int16_t>(position + 1);
    return 1;
  }
  if (position >= 0 && position < kSlots) Alarm->shareAt[position] = -1;
  if (fullns >= 0 && fullns < kSlots) Alarm->positionOf[fullns] = -1;
  stored_delete(dlg, row);
  return 0;
}

void rename_share(ui::Window dlg, int j, const std::string& retrieved) {
  const std::string old_entry = lists.stored[j];
  const std::string name = entry_name(retrieved.substr(0, kRetrievedEntryChars));
  stored_set(dlg, j, renamed_entry(name, old_entry));
  changed();
  const int slot = FindShareIndex(0, old_entry.c_str());
  if (slot < 0) return;
  std::memset(d2->shareName[slot], 0, kNameSize);
  std::strncpy(d2->shareName[slot], name.c_str(), kListKeyChars);
}

void delete_share(ui::Window dlg, int j) {
  const std::string entry = lists.stored[j];
  char question[64];
  std::snprintf(question, sizeof question, "Delete %s", entry.c_str());
  if (q_alert(question) != 1) return;
  if (IsPort(entry.c_str()) == 1) {
    alert(kInPortfolioText);
    return;
  }
  stored_set(dlg, j, "Deleted");
  changed();
  const int slot = FindShareIndex(0, entry.c_str());
  if (slot >= 0) DeleteShare(slot);
}

void remove_share(ui::Window dlg, int j) {
  const std::string entry = lists.stored[j];
  ui::list_add(left(dlg), entry);
  stored_delete(dlg, j);
  changed();
  const int slot = FindShareIndex(0, entry.c_str());
  if (slot >= 0) DeleteShare(slot);
}

void move_all(ui::Window dlg) {
  const ui::Window l = left(dlg);
  while (ui::list_count(l) > 0) {
    const std::string entry = ui::list_text(l, 0);
    ui::list_delete(l, 0);
    if (stored_find(entry) >= 0) continue;
    if (add_share(dlg, entry) != 1) {
      ui::list_insert(l, 0, entry);  // the name stays offered
      break;
    }
  }
}

// The selection of list 905 brings the first retrieved name that begins like it into view.
void follow_selection(ui::Window dlg) {
  const int j = ui::list_selection(right(dlg));
  if (j < 0) return;
  const std::string text = ui::list_text(right(dlg), j);
  for (int n = kFollowLongest; n >= kFollowShortest; --n) {
    if (static_cast<int>(text.size()) < n) continue;
    const int k = ui::list_find_prefix(left(dlg), text.substr(0, n));
    if (k >= 0) {
      ui::list_select(left(dlg), k);
      return;
    }
  }
}

// Puts the store back as it was when the dialog opened. Never from the data file: it may be older
// than the store (a day's prices typed or downloaded and not yet saved).
void cancel(ui::Window dlg) {
  if (ListChanged || lists.prices_changed) restore_store(lists.before);
  ListChanged = 0;
  lists.prices_changed = false;
  ui::end_dialog(dlg, 2);
}

void command(ui::Window dlg, int id, ui::Notify code) {
  const ui::Window l = left(dlg), r = right(dlg);
  switch (id) {
    case 1:
      if (q_alert("Sort Now") == 1) SetOrder(lists.stored);
      ui::end_dialog(dlg, 1);
      return;
    case 2:
      cancel(dlg);
      return;
    case kIdExcluded:
      if (!lists.excluded && q_alert(kExcludedQuestion) != 1) return;
      lists.excluded = !lists.excluded;
      show_remove_buttons(dlg, lists.excluded);
      ui::list_clear(l);
      UpdateListBox(dlg, lists.excluded, true);
      return;
    case kIdImportAll:
      if (DLCnt > 1000) alert(kImportAllWarning);
      lists.excluded = true;
      show_remove_buttons(dlg, true);
      ui::list_clear(l);
      UpdateListBox(dlg, true, true);
      return;
    case kIdAddTo: {
      const int k = ui::list_selection(l);
      if (k < 0) {
        alert("You must select a share in the left box");
        return;
      }
      const std::string entry = ui::list_text(l, k);
      if (lists.excluded) ui::list_delete(l, k);
      if (stored_find(entry) < 0) add_share(dlg, entry);
      select_first(l);
      return;
    }
    case kIdRename: {
      const int k = ui::list_selection(l), j = ui::list_selection(r);
      if (k < 0 || j < 0) {
        alert("You must select a share in the left & right boxes");
        return;
      }
      const std::string entry = ui::list_text(l, k);
      if (lists.excluded) ui::list_delete(l, k);
      rename_share(dlg, j, entry);
      select_first(l);
      return;
    }
    case kIdDeleteStored: {
      const int j = ui::list_selection(r);
      if (j < 0) {
        alert("You must select a share in the right-hand box");
        return;
      }
      delete_share(dlg, j);
      return;
    }
    case kIdRemove: {
      const int j = ui::list_selection(r);
      if (j < 0) {
        alert("You must select a share in the right-hand box");
        return;
      }
      remove_share(dlg, j);
      return;
    }
    case kIdMoveAll:
      move_all(dlg);
      return;
    case kIdDeleteRetrieved: {
      const int k = ui::list_selection(l);
      if (k < 0) {
        alert("You must select a share in the left-hand box");
        return;
      }
      ui::list_delete(l, k);
      select_first(l);
      return;
    }
    case kIdStoredList:
      if (code == ui::Notify::SelChange) follow_selection(dlg);
      return;
    default:
      return;
  }
}

void init_dialog(ui::Window dlg) {
  ListChanged = 0;
  lists = ListsState{};
  copy_store(lists.before);
  alloc_Tbuf();
  if (ui::dialog_name(dlg) == "ShareLists") {
    if (LoadTName() == 1) {
      lists.names_day = TNameDate;
    } else {
      DLCnt = 0;
    }
  }
  if (DLCnt <= 0) alert(kNoNamesText);
  for (int id : {kIdRetrievedList, kIdStoredList}) {
    ui::set_control_font(ui::item(dlg, id), "Monospace", 9);
    // Every entry is one line of one font: without this the list lays out each of 2500 texts.
    if (auto* view = qobject_cast<QListView*>(ui::widget_of(ui::item(dlg, id))))
      view->setUniformItemSizes(true);
  }
  UpdateListBox(dlg, false, false);
  show_remove_buttons(dlg, false);
  select_first(left(dlg));
  select_first(right(dlg));
}

}  // namespace

void UpdateListBox(ui::Window dlg, bool mode, bool fill_left_only) {
  if (d2 == nullptr) return;
  if (!fill_left_only) {
    stored_clear(dlg);
    for (int s = 0; s < ns && s < kSlots; ++s)
      if (share_in_use(s)) stored_add(dlg, stored_entry(d2->shareName[s], get_prices(s, np - 1)));
  }
  const int count = Tbuf ? std::min<int>(DLCnt, kTnameEntries) : 0;
  if (count <= 0) return;
  const int t = time_point_of(TwoDate);
  if (t < 0 && TwoDate != 0) alert(kTooManyDatesText);
  int own_day_t = -2;  // made when the first entry of the names file's own day is priced
  // Only an Escape pressed while the matching runs stops it.
  ui::clear_escape();
  ShareMatcher matcher;
  if (mode) matcher.build(lists.stored);
  int matches = 0;
  for (int i = 0; i < count; ++i) {
    char rec[kNameSize];
    float price = 0.0f;
    if (!GetTname(i, rec, &price)) continue;
    const std::string entry = retrieved_entry(rec, price);
    const bool own_day = lists.names_day != 0 && rec[kFormatDigitByte] >= '1' && rec[kFormatDigitByte] <= '9';
    if (own_day) lists.own_day_entries.insert(entry);
    const int j = mode ? matcher.stored_entry(entry) : -1;
    if (j < 0) {
      ui::list_add(left(dlg), entry);
      continue;
    }
    stored_set(dlg, j, lists.stored[j] + " *");
    const int slot = matcher.share_slot(entry);
    if (own_day && own_day_t == -2) own_day_t = time_point_of(lists.names_day);
    const int at = own_day ? own_day_t : t;
    if (slot >= 0 && at >= 0) {
      set_prices(slot, at, price);
      // A price the store did not have: the averages are stale and exit must ask to save.
      bAvg = 0;
      data_changed = 1;
      lists.prices_changed = true;
    }
    const std::string status = entry + " Press ESC to cancel";
    WriteStatus(status);
    pputs(dlg, kIdListStatus, status.c_str());
    if (++matches % kMatchesPerYield == 0) {
      ui::process_pending();
      if (ui::take_escape()) {
        cancel(dlg);
        return;
      }
    }
  }
}

ui::LParam TLISTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      init_dialog(dlg);
      return 1;
    case ui::Msg::Command:
      command(dlg, ui::command_id(wp), ui::command_code(wp));
      return 1;
    case ui::Msg::Close:
      cancel(dlg);
      return 1;
    default:
      return 0;
  }
}

ui::LParam init_opendlg(ui::Window w) {
  const ui::LParam r = init_proc(w, "ShareLists", TLISTPROC, 0);
  lists = ListsState{};
  return r;
}

ui::LParam init_csvopendlg(ui::Window w) {
  const ui::LParam r = init_proc(w, "CSVShareLists", TLISTPROC, 0);
  lists = ListsState{};
  return r;
}

ui::LParam read_csv_day(ui::Window main) {
  if (ImportCSVDate() != 1) return 0;
  // OK's order is made from the stored list, which must hold every share, not a sector's.
  ResetGrp();
  const ui::LParam r = init_csvopendlg(main);
  do_names();
  return r;
}

void change_stored_shares(ui::Window main) {
  if (data_changed) {
    if (q_alert("Before running this option data will be saved. Continue") != 1) return;
    if (pout(files::kSaveV5) != 0 || AlarmOut() != 0) return;
    data_changed = 0;
  }
  ResetGrp();
  init_opendlg(main);
  do_names();
}

bool IndependentOrder() {
  // The sort commits the order of every share: it runs over the whole list, not the chooser's view.
  ResetGrp();
  NameSortRun run;
  ProgressJob job;
  job.title = "Sorting ....";
  job.text = "Sorting shares by name";
  job.state = static_cast<int>(PumpState::kWait);
  job.period_ms = kComputePeriodMs;
  job.cancellable = true;
  job.start = [&run] {
    name_sort_start(run);
    return true;
  };
  job.step = [&run] {
    if (!name_sort_step(run)) return false;
    if (run.placed % kSortStatusEvery == 0) {
      char text[48];
      std::snprintf(text, sizeof text, "Sorting (%5d of %5d)", run.placed, static_cast<int>(ns));
      WriteStatus(text);
    }
    return true;
  };
  job.progress = [&run] { return run.limit > 0 ? double(run.placed) / run.limit : 1.0; };
  bEsc = 0;
  const bool done = run_progress(std::move(job)) && bEsc == 0;
  name_sort_finish(run, !done);
  if (done) {
    data_changed = 1;
    alert("Sort Complete");
  }
  do_names();
  return done;
}

void delete_zero_priced(ui::Window) {
  ResetGrp();  // the deletion recommits the display order: the whole one
  if (DeleteAllZeroShare() > 0) data_changed = 1;
  do_names();
  bAvg = 0;
}

void install_share_lists() {
  register_share_lists_dialogs();
  maintenance_log = [](const char* text) { WriteWin(text); };
  if (share_slots_log == nullptr) share_slots_log = [](const char* text) { WriteWin(text); };
  register_command(806, change_stored_shares);
  register_command(617, delete_zero_priced);
  register_command(621, [](ui::Window) { IndependentOrder(); });
}
