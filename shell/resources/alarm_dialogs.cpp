// Layouts of the alarm set-up and the alarm dialog, in dialog units.
#include "shell/resources/alarm_dialogs.h"

#include <vector>

#include "platform/ui/dialog.h"

namespace {

using ui::ControlKind;
using ui::ControlTemplate;

// Builds the templates of the alarm set-up and the alarm dialog and registers them with the window
// layer. In the set-up, y runs down the dialog: each row is placed at y, then y moves on by the
// row height. The lower two group boxes are added after their rows, because their heights follow
// from where y has ended. The ids tie the controls to the code that reads and fills them; labels
// and boxes carry -1.
ui::DialogTemplate setup_template() {
  namespace id = alarms_ids;
  std::vector<ControlTemplate> c;
  constexpr int kBoxX = 14, kEditX = 132, kRowH = 14;
  // The default width ends at 130, just short of the edit column at 132. A longer caption needs
  // its own width and a row without an edit.
  auto check = [&c](int ctl, const char* t, int y, int w = 116) {
    c.emplace_back(ControlKind::CheckBox, ctl, t, ui::Rect{kBoxX, y, w, 12});
  };
  // Two units lower than the row, so that the text lines up with the captions and fields beside
  // it.
  auto text = [&c](const char* t, int x, int y, int w) {
    c.emplace_back(ControlKind::StaticText, -1, t, ui::Rect{x, y + 2, w, 10});
  };
  // The unit follows 4 units after the field: a field 28 wide ends at 160 and its "%" starts at
  // 164. A null unit adds no label.
  auto edit = [&c](int ctl, int y, int w, const char* unit) {
    c.emplace_back(ControlKind::Edit, ctl, "", ui::Rect{kEditX, y, w, 12}, ui::kRight);
    if (unit) c.emplace_back(ControlKind::StaticText, -1, unit, ui::Rect{kEditX + w + 4, y + 2, 24, 10});
  };
  int y = 18;
  c.emplace_back(ControlKind::GroupBox, -1, "Portfolio Alarms", ui::Rect{6, 6, 238, 2 * kRowH + 16});
  check(id::kBelowBuyPrice, "Falls below buy price", y);
  y += kRowH;
  check(id::kHoldingStopLoss, "Fall below Stop Loss of", y);
  edit(id::kHoldingStopLossPercent, y, 28, "%");
  // Steps over the second row and leaves room for the next box's title: y goes from 32 to 64, the
  // new box starts at 52, and the box above ends at 50.
  y += kRowH + 18;
  const int shares_top = y - 12;
  check(id::kRise, "Increases by more than", y);
  edit(id::kRisePercent, y, 28, "%");
  y += kRowH;
  check(id::kFall, "Falls by more than", y);
  edit(id::kFallPercent, y, 28, "%");
  y += kRowH;
  text("in last", kBoxX + 12, y, 60);
  edit(id::kLookBackDays, y, 28, "days");
  y += kRowH;
  check(id::kHighestRecorded, "is highest recorded", y);
  y += kRowH;
  check(id::kHighestSince, "is highest since", y);
  edit(id::kHighestSinceDate, y, 52, nullptr);
  y += kRowH;
  check(id::kLowestSince, "is lowest since", y);
  edit(id::kLowestSinceDate, y, 52, nullptr);
  y += kRowH;
  check(id::kHighAlarm, "exceeds high alarm", y);
  y += kRowH;
  check(id::kLowAlarm, "falls below low alarm", y);
  y += kRowH;
  check(id::kShareStopLoss, "is below stop loss of", y);
  edit(id::kShareStopLossPercent, y, 28, "%");
  y += kRowH;
  check(id::kZeroPrice, "latest price is zero", y);
  y += kRowH;
  // Here y is 204, one row past the last check box, so the box runs from 52 to 206 and encloses
  // that row, which ends at 202.
  c.emplace_back(ControlKind::GroupBox, -1, "Share Alarms", ui::Rect{6, shares_top, 238, y - shares_top + 2});
  y += 18;
  const int download_top = y - 12;
  // Without an edit beside it the caption may run to 236, still inside the box, which ends at 244.
  check(id::kToWindow, "Run Alarms to Window after Teletext Download", y, 222);
  y += kRowH;
  check(id::kToDialog, "Run Alarms to Dialog after Teletext Download", y, 222);
  y += kRowH;
  c.emplace_back(ControlKind::GroupBox, -1, "Teletext Download",
                 ui::Rect{6, download_top, 238, y - download_top + 2});
  y += 10;
  c.emplace_back(ControlKind::DefaultButton, id::kOk, "OK", ui::Rect{70, y, 50, 14});
  c.emplace_back(ControlKind::PushButton, id::kCancel, "Cancel", ui::Rect{130, y, 50, 14});
  return ui::DialogTemplate("ALARMS", "Alarms", 250, y + 20, std::move(c));
}

ui::DialogTemplate display_template() {
  namespace id = alarmdisp_ids;
  // Wide enough for a 14-character name and the longest text, "Highest recorded at 9999.99 ".
  constexpr int kListW = 196, kListH = 150;
  std::vector<ControlTemplate> c;
  c.emplace_back(ControlKind::StaticText, -1, "Portfolio Alarms", ui::Rect{6, 6, kListW, 10});
  c.emplace_back(ControlKind::ListBox, id::kPortfolioList, "", ui::Rect{6, 18, kListW, kListH}, ui::kVScroll);
  // The second list starts 6 units after the first one ends: 12 + 196 gives 208. The dialog's
  // width is worked out from the same x, so a wider list widens the dialog too.
  const int x = 12 + kListW;
  c.emplace_back(ControlKind::StaticText, -1, "Shares Alarms", ui::Rect{x, 6, kListW, 10});
  c.emplace_back(ControlKind::ListBox, id::kSharesList, "", ui::Rect{x, 18, kListW, kListH}, ui::kVScroll);
  const int y = 24 + kListH;
  // Right-aligned with the second list: 208 + 196 - 50 puts it at 354, and both end at 404.
  c.emplace_back(ControlKind::DefaultButton, id::kOk, "OK", ui::Rect{x + kListW - 50, y, 50, 14});
  return ui::DialogTemplate("ALARMDISP", "Alarms", x + kListW + 6, y + 20, std::move(c));
}

}  // namespace

void register_alarm_dialogs() {
  ui::register_dialog(setup_template());
  ui::register_dialog(display_template());
}
