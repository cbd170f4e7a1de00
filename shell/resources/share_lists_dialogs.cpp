// The Share Lists dialog templates: retrieved names on the left, stored shares on the right.
#include "shell/resources/share_lists_dialogs.h"

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace {

ui::DialogTemplate share_lists(const std::string& name, const std::string& caption, const std::string& left) {
  using ui::ControlKind;
  using ui::ControlTemplate;
  const std::vector<ControlTemplate> controls = {
      ControlTemplate(ControlKind::StaticText, -1, left, {8, 6, 120, 10}),
      ControlTemplate(ControlKind::ListBox, kIdRetrievedList, "", {8, 18, 124, 170}, ui::kVScroll),
      ControlTemplate(ControlKind::StaticText, -1, "Stored Shares", {216, 6, 120, 10}),
      ControlTemplate(ControlKind::ListBox, kIdStoredList, "", {216, 18, 124, 170}, ui::kVScroll),
      ControlTemplate(ControlKind::PushButton, kIdAddTo, "Add To >>", {140, 20, 68, 14}),
      ControlTemplate(ControlKind::PushButton, kIdRename, "Rename", {140, 38, 68, 14}),
      ControlTemplate(ControlKind::PushButton, kIdDeleteStored, "Delete", {140, 56, 68, 14}),
      ControlTemplate(ControlKind::PushButton, kIdExcluded, "Show only excluded", {140, 80, 68, 14}),
      ControlTemplate(ControlKind::PushButton, kIdImportAll, "Import All", {140, 98, 68, 14}),
      ControlTemplate(ControlKind::PushButton, kIdRemove, "<<Remove", {140, 122, 68, 14}),
      ControlTemplate(ControlKind::PushButton, kIdMoveAll, "Move All>>", {140, 140, 68, 14}),
      ControlTemplate(ControlKind::PushButton, kIdDeleteRetrieved, "<<Delete", {140, 158, 68, 14}),
      ControlTemplate(ControlKind::Edit, kIdListStatus, "", {8, 194, 332, 12}, ui::kReadOnly),
      ControlTemplate(ControlKind::DefaultButton, 1, "&OK", {216, 212, 56, 14}),
      ControlTemplate(ControlKind::PushButton, 2, "Cancel", {284, 212, 56, 14}),
  };
  return ui::DialogTemplate(name, caption, 348, 232, controls);
}

}  // namespace

void register_share_lists_dialogs() {
  ui::register_dialog(share_lists("ShareLists", "Share Lists ", "Retrieved Shares"));
  ui::register_dialog(share_lists("CSVShareLists", "CSV Day Load Share List", "CSV Retrieved Shares"));
}
