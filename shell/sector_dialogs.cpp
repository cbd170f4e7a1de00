// The sector names and share group dialogs.
#include "shell/sector_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/display_filter.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/resources/sector_dialogs.h"
#include "store/groups.h"
#include "store/sector_names.h"
#include "store/share_store.h"

namespace {

// Runs two dialogs, one for renaming sectors and one for maintaining share groups, and keeps the
// main view and its chooser in step with them. Sector edits live in the list box until OK, so
// Cancel simply drops them. Group changes differ: adding, deleting and renaming act on the store
// at once, while member edits stay in the list box until the current group is saved. That save
// must therefore come before the member list is refilled for another group. List rows double as
// sector or group numbers, so edits keep each row in its place.
std::vector<std::string> entries(ui::Window list) {
  std::vector<std::string> v;
  const int n = ui::list_count(list);
  v.reserve(n > 0 ? static_cast<size_t>(n) : 0);
  for (int i = 0; i < n; ++i) v.push_back(ui::list_text(list, i));
  return v;
}

// Compares without regard to case. The sizes are tested first so that b is not read past its end,
// and the casts are needed because tolower is undefined for negative char values.
bool same_letters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The view again when it shows a group whose members may have changed; an empty group gives "All".
void refresh_group_view() {
  const int sel = Alarm->findSelection;
  // Selections below kFirstGroupCode are not groups, and a code past the last group no longer
  // names one; neither needs a refresh.
  if (sel < kFirstGroupCode || sel - kFirstGroupCode >= GrpCnt) return;
  SetSort(group_name(sel - kFirstGroupCode).c_str());
  if (ns == 0) ResetGrp();
  do_names();
}

// --- sector names

void sector_edit_init(ui::Window dlg) {
  const ui::Window list = ui::item(dlg, secedit::kList);
  // Row s stands for sector s, and OK hands the rows back in this order.
  for (int s = 0; s < kSectors; ++s) ui::list_add(list, sector_name(s));
  ui::list_select(list, 0);
  ui::edit_set_limit(ui::item(dlg, secedit::kName), kSectorNameChars);
  ui::set_item_text(dlg, secedit::kName, sector_name(0));
  ui::set_focus(ui::item(dlg, secedit::kName));
}

void sector_edit_change(ui::Window dlg) {
  const ui::Window list = ui::item(dlg, secedit::kList);
  const int sel = ui::list_selection(list);
  if (sel < 0) return;
  // The text is replaced by deleting the row and inserting the new one at the same index, which
  // keeps the sector's number; the row is then selected again.
  ui::list_delete(list, sel);
  ui::list_insert(list, sel, sector_name_from(ui::get_item_text(dlg, secedit::kName)));
  ui::list_select(list, sel);
}

void sector_edit_ok(ui::Window dlg) {
  // The data is marked and the chooser refilled just when the call reports success; the dialog
  // closes either way.
  if (set_sector_names(entries(ui::item(dlg, secedit::kList)))) {
    data_changed = 1;
    fill_chooser();
  }
  ui::end_dialog(dlg, 1);
}

// --- share groups

struct GroupDialog {
  int current = -1;  // the group whose members list 803 shows, -1 none
  bool changed = false;
};
// Shared by the group handlers below and reset on opening and closing. The changed flag has to
// outlive Cancel, because some changes are already in the store by then.
GroupDialog gd;

std::string typed_group_name(ui::Window dlg) {
  return group_name_from(ui::get_item_text(dlg, secgroup::kName).c_str());
}

void show_members(ui::Window dlg, int g) {
  const ui::Window list = ui::item(dlg, secgroup::kMembers);
  ui::list_clear(list);
  for (const std::string& name : GetGroup(g)) ui::list_add(list, name);
}

// Overwrites the member list without saving it. Callers save the previous group first, unless that
// group has just been deleted.
void make_current(ui::Window dlg, int g) {
  gd.current = g;
  ui::list_select(ui::item(dlg, secgroup::kGroups), g);
  ui::set_item_text(dlg, secgroup::kName, group_name(g));
  show_members(dlg, g);
}

// Until this runs, the list box holds the sole copy of the member edits. With no current group
// there is nowhere to put them, so nothing happens.
void save_current(ui::Window dlg) {
  if (gd.current < 0) return;
  if (save_group_members(gd.current, entries(ui::item(dlg, secgroup::kMembers)))) gd.changed = true;
}

void groups_init(ui::Window dlg) {
  gd = GroupDialog();
  const ui::Window all = ui::item(dlg, secgroup::kAllShares);
  // Unused slots have an empty name and are skipped; a name filling its whole field has no
  // terminator, hence the bounded length.
  for (int s = 0; s < fullns && s < kSlots; ++s)
    if (d2->shareName[s][0] != '\0')
      ui::list_add(all, std::string(d2->shareName[s], strnlen(d2->shareName[s], kNameSize)));
  const ui::Window groups = ui::item(dlg, secgroup::kGroups);
  for (int g = 0; g < GrpCnt && g < kGroups; ++g) ui::list_add(groups, group_name(g));
  ui::edit_set_limit(ui::item(dlg, secgroup::kName), kGroupNameChars);
  if (GrpCnt > 0) {
    make_current(dlg, 0);
  } else {
    // Nothing can be deleted yet; adding the first group brings the button back.
    hide(dlg, secgroup::kDelete);
  }
  ui::set_focus(ui::item(dlg, secgroup::kName));
}

void groups_choose(ui::Window dlg) {
  const int sel = ui::list_selection(ui::item(dlg, secgroup::kGroups));
  // Choosing the group already shown must do nothing: refilling its list from the store would
  // throw away unsaved member edits.
  if (sel < 0 || sel >= GrpCnt || sel == gd.current) return;
  save_current(dlg);
  make_current(dlg, sel);
}

void groups_add(ui::Window dlg) {
  // Saved before the name is tried, so the edits are kept even if the new group is refused.
  save_current(dlg);
  const std::string name = typed_group_name(dlg);
  if (AddGrp(name.c_str()) != 1) return;  // 62 groups, or a name the chooser could not select
  // The new group is the last one, which matches its row, appended at the end of the list.
  const int g = GrpCnt - 1;
  gd.changed = true;
  ui::list_add(ui::item(dlg, secgroup::kGroups), name);
  chooser_group_added(g);
  unhide(dlg, secgroup::kDelete);
  make_current(dlg, g);
}

void groups_delete(ui::Window dlg) {
  const std::string name = typed_group_name(dlg);
  // Deletion goes by the typed name, not the selected row, so it can hit a group other than the
  // one shown.
  const int g = FindGroup(name.c_str());
  if (g < 0) return;
  // If another group is shown, its edits would be lost when the member list is refilled below.
  // Edits to the group being deleted need no saving.
  if (gd.current != g) save_current(dlg);
  // Read before the deletion, because the chooser update takes the selection as it stood with the
  // old numbering.
  const int selection_before = Alarm->findSelection;
  DelGrp(name.c_str());
  gd.changed = true;
  ui::list_delete(ui::item(dlg, secgroup::kGroups), g);
  chooser_group_removed(g, selection_before);
  // If no group is left this stays -1, and a later save on closing writes nothing.
  gd.current = -1;
  if (GrpCnt > 0) {
    make_current(dlg, 0);
    return;
  }
  ui::list_clear(ui::item(dlg, secgroup::kMembers));
  ui::set_item_text(dlg, secgroup::kName, "");
  hide(dlg, secgroup::kDelete);
}

void groups_rename(ui::Window dlg) {
  const int g = gd.current;
  // Renames the group whose members are shown. Without one, or if the store refuses the name, list
  // and chooser stay as they are.
  if (g < 0 || RenameGrp(g, typed_group_name(dlg).c_str()) != 1) return;
  gd.changed = true;
  const ui::Window groups = ui::item(dlg, secgroup::kGroups);
  // Deleted and inserted at the same index, so the row still matches the group's number.
  ui::list_delete(groups, g);
  ui::list_insert(groups, g, group_name(g));
  ui::list_select(groups, g);
  chooser_group_renamed(g);
}

void groups_add_member(ui::Window dlg) {
  const ui::Window all = ui::item(dlg, secgroup::kAllShares);
  const int sel = ui::list_selection(all);
  if (sel < 0) return;
  const std::string name = ui::list_text(all, sel);
  const ui::Window members = ui::item(dlg, secgroup::kMembers);
  // A share already in the group is not added twice, and "Abc" counts as "ABC". The new member
  // reaches the store with the next save of this group.
  for (const std::string& m : entries(members))
    if (same_letters(m, name)) return;
  ui::list_add(members, name);
}

void groups_remove_member(ui::Window dlg) {
  const ui::Window members = ui::item(dlg, secgroup::kMembers);
  const int sel = ui::list_selection(members);
  if (sel < 0) return;
  ui::list_delete(members, sel);
  const int n = ui::list_count(members);
  // Selects the row that moved up, so repeated presses remove one share after another. Removing
  // row 2 of three leaves n = 2 and selects row 1, the new last one.
  if (n > 0) ui::list_select(members, sel < n ? sel : n - 1);
}

void groups_close(ui::Window dlg, bool ok) {
  // Cancel drops just the unsaved member edits of the group shown; groups added, deleted or
  // renamed, and members saved on switching, remain.
  if (ok) save_current(dlg);
  if (gd.changed) data_changed = 1;
  // Runs on Cancel too, since the group in the main view may have been changed before that.
  refresh_group_view();
  gd = GroupDialog();
  ui::end_dialog(dlg, ok ? 1 : 2);
}

}  // namespace

ui::LParam SECEDITPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      sector_edit_init(dlg);
      return 1;
    case ui::Msg::Command:
      switch (ui::command_id(wp)) {
        case secedit::kList:
          // Other notifications from the list are accepted without copying anything into the name
          // field.
          if (ui::command_code(wp) == ui::Notify::SelChange) {
            const ui::Window list = ui::item(dlg, secedit::kList);
            const int sel = ui::list_selection(list);
            if (sel >= 0) ui::set_item_text(dlg, secedit::kName, ui::list_text(list, sel));
          }
          return 1;
        case secedit::kChange:
          sector_edit_change(dlg);
          return 1;
        case secedit::kOk:
          sector_edit_ok(dlg);
          return 1;
        case secedit::kCancel:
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

ui::LParam SECGROUPPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      groups_init(dlg);
      return 1;
    case ui::Msg::Command: {
      const ui::Notify code = ui::command_code(wp);
      switch (ui::command_id(wp)) {
        case secgroup::kGroups:
          // Switching on a selection change alone keeps other list notifications from saving and
          // reloading groups.
          if (code == ui::Notify::SelChange) groups_choose(dlg);
          return 1;
        case secgroup::kAdd:
          groups_add(dlg);
          return 1;
        case secgroup::kDelete:
          groups_delete(dlg);
          return 1;
        case secgroup::kChange:
          groups_rename(dlg);
          return 1;
        case secgroup::kAddTo:
          groups_add_member(dlg);
          return 1;
        case secgroup::kRemove:
          groups_remove_member(dlg);
          return 1;
        case secgroup::kOk:
          groups_close(dlg, true);
          return 1;
        case secgroup::kCancel:
          groups_close(dlg, false);
          return 1;
        default:
          return 0;
      }
    }
    case ui::Msg::Close:
      // Closing takes the same path as Cancel, so changes already made to the store are still
      // marked for saving.
      groups_close(dlg, false);
      return 1;
    default:
      return 0;
  }
}

void refresh_teletext400_group() {
  const int g = CreateT400Grp();
  if (g < 0) return;
  data_changed = 1;
  // The main view is redrawn only if it shows this very group; the refresh by itself would accept
  // whichever group is selected.
  if (Alarm->findSelection == kFirstGroupCode + g) refresh_group_view();
}

void install_sector_dialogs() {
  // The templates come first because both commands open their dialog by registered name.
  register_sector_dialogs();
  register_command(402, [](ui::Window main) { init_proc(main, "SECTOREDIT", SECEDITPROC, 0); });
  register_command(403, [](ui::Window main) { init_proc(main, "SECTGROUP", SECGROUPPROC, 0); });
}
