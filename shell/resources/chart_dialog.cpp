// Layout of the chart window, in dialog units (about 1.75 pixels each with the default font): the
// drawing area of some 640 x 400 pixels inside the title group, the range bars and dates under it
// beside the key, the share, scale, value and buttons to the right.
#include "shell/resources/chart_dialog.h"

#include <vector>

#include "charts/chart_output.h"
#include "platform/ui/dialog.h"

void register_chart_dialog() {
  using ui::ControlKind;
  using ui::Rect;
  std::vector<ui::ControlTemplate> c;
  c.emplace_back(ControlKind::GroupBox, sgraph::kTitle, "", Rect{4, 2, 376, 248});
  c.emplace_back(ControlKind::DrawingArea, sgraph::kChart, "", Rect{8, 12, 368, 234}, ui::kDisabledCtl);
  c.emplace_back(ControlKind::HScrollBar, sgraph::kStartBar, "", Rect{4, 254, 186, 10});
  c.emplace_back(ControlKind::HScrollBar, sgraph::kEndBar, "", Rect{194, 254, 186, 10});
  c.emplace_back(ControlKind::Edit, sgraph::kStartDate, "", Rect{4, 268, 60, 12}, ui::kReadOnly);
  c.emplace_back(ControlKind::Edit, sgraph::kEndDate, "", Rect{320, 268, 60, 12}, ui::kReadOnly);
  c.emplace_back(ControlKind::DrawingArea, sgraph::kKey, "", Rect{70, 268, 244, 38}, ui::kDisabledCtl);
  const int x = 386, w = 86;
  c.emplace_back(ControlKind::Edit, sgraph::kName, "", Rect{x, 6, w, 12}, ui::kReadOnly);
  c.emplace_back(ControlKind::VScrollBar, sgraph::kShareBar, "", Rect{x + w + 4, 6, 10, 188});
  c.emplace_back(ControlKind::GroupBox, sgraph::kLogLin, "Log/Lin", Rect{x, 22, w, 28});
  c.emplace_back(ControlKind::RadioButton, sgraph::kLin, "Lin", Rect{x + 6, 34, 36, 12}, ui::kGroup);
  c.emplace_back(ControlKind::RadioButton, sgraph::kLog, "Log", Rect{x + 44, 34, 36, 12});
  c.emplace_back(ControlKind::GroupBox, sgraph::kCourse, "Course", Rect{x, 54, w, 40});
  c.emplace_back(ControlKind::Edit, sgraph::kDelta, "", Rect{x + 6, 64, 36, 12}, ui::kReadOnly);
  c.emplace_back(ControlKind::HScrollBar, sgraph::kDeltaBar, "", Rect{x + 6, 79, w - 12, 10});
  const int b = 100;
  c.emplace_back(ControlKind::PushButton, sgraph::kZoomIn, "Zoom In", Rect{x, b, w, 14});
  c.emplace_back(ControlKind::PushButton, sgraph::kZoomOut, "Zoom Out", Rect{x, b + 18, w, 14});
  c.emplace_back(ControlKind::PushButton, sgraph::kCompare, "Compare", Rect{x, b + 36, w, 14});
  c.emplace_back(ControlKind::PushButton, sgraph::kPrint, "Print", Rect{x, b + 54, w, 14});
  c.emplace_back(ControlKind::DefaultButton, sgraph::kOk, "OK", Rect{x, b + 72, w, 14});
  ui::register_dialog(ui::DialogTemplate("SGRAPH", "Shares Graph", x + w + 20, 312, std::move(c)));
}
