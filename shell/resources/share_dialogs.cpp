// Layouts of the share list and share edit dialogs, in dialog units.
#include "shell/resources/share_dialogs.h"

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace {

using ui::ControlKind;
using ui::ControlTemplate;

// Lays out a two-column page of shares and the form for editing one share, then registers both
// with the window layer. Repeated rows get their ids by adding the row number to a base id, so the
// dialog code can reach a row by arithmetic and the ids of a series must stay consecutive. Most
// positions are computed from row and column sizes, and the dialog heights follow from the last
// row of buttons. Cancel is 2 in both dialogs, but OK is 108 in the list and 100 in the edit form.
ui::DialogTemplate share_list_template() {
  std::vector<ControlTemplate> c;
  c.emplace_back(ControlKind::StaticText, slist::kTitle, "", ui::Rect{6, 6, 110, 10});
  c.emplace_back(ControlKind::StaticText, -1, "Date", ui::Rect{120, 6, 20, 10});
  c.emplace_back(ControlKind::StaticText, slist::kDate, "", ui::Rect{142, 6, 44, 10});
  c.emplace_back(ControlKind::StaticText, -1, "Page", ui::Rect{190, 6, 20, 10});
  c.emplace_back(ControlKind::StaticText, slist::kPageNo, "", ui::Rect{212, 6, 16, 10});
  c.emplace_back(ControlKind::DropDownList, slist::kGroups, "", ui::Rect{232, 4, 94, 120});
  // The three controls of a row end 152 units after its x, so a column width of 158 leaves 6 units
  // before the next column.
  constexpr int kTop = 22, kRowH = 13, kColW = 158;
  for (int r = 0; r < slist::kRows; ++r) {
    const int x = 6 + (r / slist::kRowsPerColumn) * kColW;
    const int y = kTop + (r % slist::kRowsPerColumn) * kRowH;
    c.emplace_back(ControlKind::PushButton, slist::kName0 + r, "", ui::Rect{x, y, 72, 12});
    c.emplace_back(ControlKind::Edit, slist::kPrice0 + r, "", ui::Rect{x + 75, y, 48, 12}, ui::kRight);
    c.emplace_back(ControlKind::StaticText, slist::kSignal0 + r, "", ui::Rect{x + 126, y + 2, 26, 10});
  }
  // One less than 15 * 13 because the last row is 12 high, not 13: the bar is 194 long and ends at
  // 216, level with the bottom of row 14.
  const int bar_h = slist::kRowsPerColumn * kRowH - 1;
  c.emplace_back(ControlKind::VScrollBar, slist::kPageBar, "", ui::Rect{6 + 2 * kColW, kTop, 10, bar_h});
  const int y = kTop + bar_h + 8;
  c.emplace_back(ControlKind::DefaultButton, slist::kOk, "OK", ui::Rect{6, y, 50, 14});
  c.emplace_back(ControlKind::PushButton, slist::kCancel, "Cancel", ui::Rect{62, y, 50, 14});
  c.emplace_back(ControlKind::PushButton, slist::kPrint, "Print", ui::Rect{118, y, 50, 14});
  // A check box in the form of a button: it fits the button row yet keeps an on or off state.
  c.emplace_back(ControlKind::CheckBox, slist::kYesterday, "Show yesterday", ui::Rect{174, y, 70, 14},
                 ui::kPushLike);
  return ui::DialogTemplate("SLIST", "Share List", 6 + 2 * kColW + 16, y + 20, std::move(c));
}

ui::DialogTemplate share_edit_template() {
  std::vector<ControlTemplate> c;
  // Both helpers append to the same vector by reference, so the controls are listed in the order
  // of the calls.
  auto label = [&c](const char* text, int x, int y, int w) {
    c.emplace_back(ControlKind::StaticText, -1, text, ui::Rect{x, y + 2, w, 10});
  };
  // Style 0 leaves a plain field for typing; figures pass kRight and the date row passes
  // kReadOnly.
  auto edit = [&c](int id, int x, int y, int w, std::uint32_t style = 0) {
    c.emplace_back(ControlKind::Edit, id, "", ui::Rect{x, y, w, 12}, style);
  };
  // Names and sector.
  label("Name", 6, 6, 40);
  edit(sedit::kName, 48, 6, 64);
  label("Full name", 120, 6, 40);
  edit(sedit::kFullName, 162, 6, 96);
  label("Sector", 6, 22, 40);
  c.emplace_back(ControlKind::DropDownCombo, sedit::kSector, "", ui::Rect{48, 22, 110, 120});
  // Figures, two columns.
  const struct {
    const char* text;
    int id;
  } figures[] = {{"Max", sedit::kMax},
                 {"Min", sedit::kMin},
                 {"PE Ratio", sedit::kPE},
                 {"Yield %", sedit::kYield},
                 {"High alarm", sedit::kHiAlarm},
                 {"Low alarm", sedit::kLoAlarm},
                 {"No Shares", sedit::kNumShares},
                 {"Value", sedit::kValue}};
  // Two figures to a line: i = 5, the low alarm, lands at x = 138, y = 72 with its field at 182.
  // The bound 8 must match the table.
  for (int i = 0; i < 8; ++i) {
    const int x = 6 + (i % 2) * 132, y = 40 + (i / 2) * 16;
    label(figures[i].text, x, y, 42);
    edit(figures[i].id, x + 44, y, 64, ui::kRight);
  }
  // Written as sums to show its place: x = 182 is the left edge of the Value field and y = 105
  // lies just under it.
  c.emplace_back(ControlKind::CheckBox, sedit::kLock, "Type value",
                 ui::Rect{6 + 132 + 44, 40 + 4 * 16 + 1, 70, 12});
  // Result months and comment.
  const struct {
    const char* text;
    int id;
  } months[] = {{"Year End", sedit::kYearEnd}, {"Interim", sedit::kInterim}, {"Final", sedit::kFinal}};
  for (int i = 0; i < 3; ++i) {
    const int x = 6 + i * 88, y = 122;
    label(months[i].text, x, y, 34);
    c.emplace_back(ControlKind::DropDownList, months[i].id, "", ui::Rect{x + 36, y, 44, 120});
  }
  label("Comment", 6, 140, 40);
  edit(sedit::kComment, 48, 140, 210);
  // Six consecutive time points.
  for (int i = 0; i < sedit::kDays; ++i) {
    // Each date stands above its price, 44 units apart; the sixth pair ends at 268, where the time
    // bar below ends too. The date ids run from 106 to 111 and 112 is the full name, so a seventh
    // day would collide with it.
    const int x = 6 + i * 44;
    edit(sedit::kDate0 + i, x, 160, 42, ui::kReadOnly);
    edit(sedit::kPrice0 + i, x, 174, 42, ui::kRight);
  }
  c.emplace_back(ControlKind::HScrollBar, sedit::kTimeBar, "", ui::Rect{6, 190, 262, 10});
  // Ends at y = 200, the bottom edge of the time bar, so the two bars close off the same area.
  c.emplace_back(ControlKind::VScrollBar, sedit::kShareBar, "", ui::Rect{276, 6, 10, 194});
  // Buttons.
  const int y = 208;
  c.emplace_back(ControlKind::DefaultButton, sedit::kOk, "OK", ui::Rect{6, y, 44, 14});
  c.emplace_back(ControlKind::PushButton, sedit::kCancel, "Cancel", ui::Rect{56, y, 44, 14});
  c.emplace_back(ControlKind::PushButton, sedit::kReCalc, "ReCalc", ui::Rect{106, y, 44, 14});
  c.emplace_back(ControlKind::PushButton, sedit::kGraph, "Graph", ui::Rect{156, y, 44, 14});
  c.emplace_back(ControlKind::PushButton, sedit::kResult, "Result", ui::Rect{206, y, 44, 14});
  return ui::DialogTemplate("SEDIT", "Edit Share", 292, y + 20, std::move(c));
}

}  // namespace

void register_share_dialogs() {
  ui::register_dialog(share_list_template());
  ui::register_dialog(share_edit_template());
}
