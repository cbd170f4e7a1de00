// The Share Lists dialog templates: retrieved names on the left, stored shares on the right.
#include "shell/resources/share_lists_dialogs.h"

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace {

// Builds one form and registers it twice, for names retrieved from teletext and for names from a
// CSV load. The two differ in their registered name, caption and left heading; layout and control
// ids are the same, so code written against the ids works on either form.
ui::DialogTemplate share_lists(const std::string& name, const std::string& caption, const std::string& left) {
  using ui::ControlKind;
  using ui::ControlTemplate;
  // The left list ends at 132 and the right one starts at 228, so the 84-unit buttons at 138 keep
  // 6 units clear on both sides. The status field runs from 8 to 352, the outer edges of the two
  // lists. OK and Cancel use the plain ids 1 and 2, which have no named constants in the header.
  const std::vector<ControlTemplate> controls = {
      ControlTemplate(ControlKind::StaticText, -1, left, {8, 6, 120, 10}),
      ControlTemplate(ControlKind::ListBox, kIdRetrievedList, "", {8, 18, 124, 170}, ui::kVScroll),
      ControlTemplate(ControlKind::StaticText, -1, "Stored Shares", {228, 6, 120, 10}),
      ControlTemplate(ControlKind::ListBox, kIdStoredList, "", {228, 18, 124, 170}, ui::kVScroll),
      ControlTemplate(ControlKind::PushButton, kIdAddTo, "Add To >>", {138, 20, 84, 14}),
      ControlTemplate(ControlKind::PushButton, kIdRename, "Rename", {138, 38, 84, 14}),
      ControlTemplate(ControlKind::PushButton, kIdDeleteStored, "Delete", {138, 56, 84, 14}),
      ControlTemplate(ControlKind::PushButton, kIdExcluded, "Show only excluded", {138, 80, 84, 14}),
      ControlTemplate(ControlKind::PushButton, kIdImportAll, "Import All", {138, 98, 84, 14}),
      ControlTemplate(ControlKind::PushButton, kIdRemove, "<<Remove", {138, 122, 84, 14}),
      ControlTemplate(ControlKind::PushButton, kIdMoveAll, "Move All>>", {138, 140, 84, 14}),
      ControlTemplate(ControlKind::PushButton, kIdDeleteRetrieved, "<<Delete", {138, 158, 84, 14}),
      ControlTemplate(ControlKind::Edit, kIdListStatus, "", {8, 194, 344, 12}, ui::kReadOnly),
      ControlTemplate(ControlKind::DefaultButton, 1, "&OK", {228, 212, 56, 14}),
      ControlTemplate(ControlKind::PushButton, 2, "Cancel", {296, 212, 56, 14}),
  };
  // The middle column is wide enough for "Show only excluded" with a margin either side.
  return ui::DialogTemplate(name, caption, 360, 232, controls);
}

}  // namespace

// Code that must tell the two forms apart cannot do so by control id; the name used to open the
// form is what differs.
void register_share_lists_dialogs() {
  ui::register_dialog(share_lists("ShareLists", "Share Lists ", "Retrieved Shares"));
  ui::register_dialog(share_lists("CSVShareLists", "CSV Day Load Share List", "CSV Retrieved Shares"));
}
