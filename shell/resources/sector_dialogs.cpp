// Layouts of the sector names, group and sector bar chart dialogs, in dialog units.
#include "shell/resources/sector_dialogs.h"

#include <vector>

#include "platform/ui/dialog.h"

namespace {

using ui::ControlKind;
using ui::ControlTemplate;

// Describes three dialogs as lists of controls and registers them under the names by which they
// are opened. The first two are laid out with fixed positions, while the bar chart derives its
// positions from a few row and column sizes. Id numbers repeat between the dialogs, 102 being a
// name field in two of them, so each builder opens just its own id namespace inside its body.
ui::DialogTemplate sector_edit() {
  using namespace secedit;
  std::vector<ControlTemplate> c;
  c.emplace_back(ControlKind::StaticText, -1, "Sectors", ui::Rect{6, 6, 100, 10});
  c.emplace_back(ControlKind::ListBox, kList, "", ui::Rect{6, 18, 124, 150}, ui::kVScroll);
  c.emplace_back(ControlKind::StaticText, -1, "Sector Name", ui::Rect{138, 18, 100, 10});
  c.emplace_back(ControlKind::Edit, kName, "", ui::Rect{138, 30, 110, 12});
  c.emplace_back(ControlKind::PushButton, kChange, "Change", ui::Rect{138, 48, 50, 14});
  c.emplace_back(ControlKind::DefaultButton, kOk, "OK", ui::Rect{138, 136, 50, 14});
  c.emplace_back(ControlKind::PushButton, kCancel, "Cancel", ui::Rect{138, 154, 50, 14});
  return ui::DialogTemplate("SECTOREDIT", "Edit Sector Names", 256, 176, std::move(c));
}

// Reads from left to right as groups, members of the chosen group, and all shares. The two buttons
// that move shares stand between the last two lists, and the name field above the groups serves
// Add, Delete and Change alike.
ui::DialogTemplate share_groups() {
  using namespace secgroup;
  std::vector<ControlTemplate> c;
  c.emplace_back(ControlKind::StaticText, -1, "Group Name", ui::Rect{6, 6, 100, 10});
  c.emplace_back(ControlKind::Edit, kName, "", ui::Rect{6, 18, 104, 12});
  c.emplace_back(ControlKind::StaticText, -1, "Groups", ui::Rect{6, 36, 100, 10});
  c.emplace_back(ControlKind::ListBox, kGroups, "", ui::Rect{6, 48, 104, 112}, ui::kVScroll);
  c.emplace_back(ControlKind::PushButton, kAdd, "Add", ui::Rect{6, 164, 32, 14});
  c.emplace_back(ControlKind::PushButton, kDelete, "Delete", ui::Rect{42, 164, 32, 14});
  c.emplace_back(ControlKind::PushButton, kChange, "Change", ui::Rect{78, 164, 32, 14});
  c.emplace_back(ControlKind::StaticText, -1, "Shares in Selected Group", ui::Rect{118, 6, 100, 10});
  c.emplace_back(ControlKind::ListBox, kMembers, "", ui::Rect{118, 18, 90, 160}, ui::kVScroll);
  c.emplace_back(ControlKind::PushButton, kAddTo, "<< Add To", ui::Rect{214, 48, 50, 14});
  c.emplace_back(ControlKind::PushButton, kRemove, "<<Delete", ui::Rect{214, 68, 50, 14});
  c.emplace_back(ControlKind::DefaultButton, kOk, "&OK", ui::Rect{214, 144, 50, 14});
  c.emplace_back(ControlKind::PushButton, kCancel, "Cancel", ui::Rect{214, 164, 50, 14});
  c.emplace_back(ControlKind::StaticText, -1, "All Share Listing", ui::Rect{270, 6, 100, 10});
  c.emplace_back(ControlKind::ListBox, kAllShares, "", ui::Rect{270, 18, 90, 160}, ui::kVScroll);
  return ui::DialogTemplate("SECTGROUP", "Define Share Groupings", 366, 186, std::move(c));
}

// Sizes follow from the constants below, so a change to the row height or strip width moves
// everything under and beside the rows with it.
ui::DialogTemplate bar_graph() {
  using namespace bargraph;
  // The bars start at the scale strip's left edge: the dialog gives each its width in pixels, and
  // its value follows its end.
  constexpr int kTop = 6, kRowH = 9, kLabelW = 96, kBarX = 106, kStripW = 180, kValueW = 26;
  std::vector<ControlTemplate> c;
  // An empty one-unit item in the dialog's corner, so a position measured from it is a position
  // within the dialog.
  c.emplace_back(ControlKind::StaticText, kOrigin, "", ui::Rect{0, 0, 1, 1});
  // Rows are 9 units apart and 8 high, which leaves a gap of one: row 29 starts at 267 and ends at
  // 275. Bar ids run from 113 to 142, with labels and values in ranges of their own.
  for (int r = 0; r < kRows; ++r) {
    const int y = kTop + r * kRowH;
    c.emplace_back(ControlKind::PushButton, kLabel0 + r, "", ui::Rect{6, y, kLabelW, kRowH - 1});
    c.emplace_back(ControlKind::PushButton, kBar0 + r, "", ui::Rect{kBarX, y, 1, kRowH - 1});
    // The value starts hidden because it lies on the bar's left edge until it has been placed;
    // shown here, it would cover the bar.
    c.emplace_back(ControlKind::StaticText, kValue0 + r, "", ui::Rect{kBarX, y, kValueW, kRowH - 1},
                   ui::kHiddenCtl);
  }
  const int strip_y = kTop + kRows * kRowH + 1;
  c.emplace_back(ControlKind::DrawingArea, kScale, "", ui::Rect{kBarX, strip_y, kStripW, 22});
  // A bar as long as the strip ends at 106 + 180 = 286 and its value at 312, which is where the
  // scroll bar begins.
  c.emplace_back(ControlKind::VScrollBar, kPageBar, "",
                 ui::Rect{kBarX + kStripW + kValueW, kTop, 10, kRows * kRowH});
  const int y = strip_y + 28;
  // Just the first radio button carries kGroup; Yield follows without it and so belongs to the
  // same choice.
  c.emplace_back(ControlKind::RadioButton, kPE, "PE Ratio", ui::Rect{6, y + 1, 44, 12}, ui::kGroup);
  c.emplace_back(ControlKind::RadioButton, kYield, "Yield", ui::Rect{52, y + 1, 30, 12});
  c.emplace_back(ControlKind::CheckBox, kSort, "Sort", ui::Rect{86, y + 1, 32, 12});
  c.emplace_back(ControlKind::DefaultButton, kOk, "OK", ui::Rect{kBarX + 40, y, 50, 14});
  c.emplace_back(ControlKind::PushButton, kPrint, "Print", ui::Rect{kBarX + 96, y, 50, 14});
  return ui::DialogTemplate("BARGRAPH", "Sector Graph", kBarX + kStripW + kValueW + 16, y + 20, std::move(c));
}

}  // namespace

// Has to run before one of these dialogs is opened, since opening goes by the registered name.
void register_sector_dialogs() {
  ui::register_dialog(sector_edit());
  ui::register_dialog(share_groups());
  ui::register_dialog(bar_graph());
}
