// The drawing area: its surface follows the widget's size, repaints come from it, the mouse is reported.
#include "platform/ui/drawing_area.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <vector>

#include "platform/ui/capture.h"
#include "platform/ui/dc.h"

namespace {

using ui::MouseAction;

// Grows a hidden area from 100 x 60 to 150 x 90 and checks that old pixels stay, new ones get the
// background, and a surface pointer taken earlier still works.
TEST(DrawingArea, SurfaceFollowsTheWidgetAndKeepsTheDrawing) {
  ui::DrawingArea area(nullptr, QSize(100, 60), ui::rgb(0, 0, 80));
  EXPECT_EQ(area.size(), QSize(100, 60));
  EXPECT_EQ(area.surface().size(), QSize(100, 60));
  {
    ui::DC dc(area.surface());
    // The red square touches the old bottom right corner, so a drawing that was cut, shifted or
    // stretched by the resize would miss the probe at (95, 55).
    dc.fill_rect(90, 50, 100, 60, ui::rgb(255, 0, 0));
  }
  ui::Surface* kept = &area.surface();  // as a window layer keeps it
  area.resize(150, 90);                 // hidden: no resize event
  {
    // The context is made from the pointer taken before the resize, with no call to the area in
    // between, so the new size must be visible through that pointer alone.
    ui::DC dc(*kept);
    EXPECT_EQ(dc.device_size(), QSize(150, 90));
    dc.fill_rect(140, 80, 150, 90, ui::rgb(0, 255, 0));
  }
  EXPECT_EQ(kept->pixel(149, 89), ui::rgb(0, 255, 0));
  EXPECT_EQ(area.surface().size(), QSize(150, 90));
  EXPECT_EQ(area.surface().pixel(95, 55), ui::rgb(255, 0, 0));
  // (130, 70) lies outside the old 100 x 60 and outside the green square, so it shows what newly
  // gained space is filled with.
  EXPECT_EQ(area.surface().pixel(130, 70), ui::rgb(0, 0, 80));
  // What the widget shows is the backing image.
  const QImage shown = ui::grab_widget(&area).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(150, 90));
  // QImage's comparison also looks at the format, which is why the grab was converted to RGB32
  // first.
  EXPECT_EQ(shown, area.surface().image());
}

// Sends one synthetic Qt event per table row and compares the single report it produces, field by
// field.
TEST(DrawingArea, ReportsMouseActionsWithShiftAndCtrl) {
  ui::DrawingArea area(nullptr, QSize(200, 100));
  std::vector<ui::MouseEvent> seen;
  area.set_mouse_handler([&](const ui::MouseEvent& m) { seen.push_back(m); });

  struct Step {
    const char* name;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons held;  // after the event
    Qt::KeyboardModifiers mods;
    // The drag row uses (250, -4) on a 200 x 100 area: positions outside must arrive as they are,
    // negative values included, not clamped to the edge.
    QPoint at;
    MouseAction action;
  } steps[] = {
      {"move, nothing held",
       QEvent::MouseMove,
       Qt::NoButton,
       Qt::NoButton,
       Qt::NoModifier,
       {5, 6},
       MouseAction::Move},
      {"shift left down",
       QEvent::MouseButtonPress,
       Qt::LeftButton,
       Qt::LeftButton,
       Qt::ShiftModifier,
       {10, 20},
       MouseAction::LeftDown},
      {"drag with ctrl, out of the area",
       QEvent::MouseMove,
       Qt::NoButton,
       Qt::LeftButton,
       Qt::ControlModifier,
       {250, -4},
       MouseAction::Move},
      {"left up",
       QEvent::MouseButtonRelease,
       Qt::LeftButton,
       Qt::NoButton,
       Qt::NoModifier,
       {30, 40},
       MouseAction::LeftUp},
      {"double click",
       QEvent::MouseButtonDblClick,
       Qt::LeftButton,
       Qt::LeftButton,
       Qt::ShiftModifier | Qt::ControlModifier,
       {30, 40},
       MouseAction::LeftDoubleClick},
      {"right down",
       QEvent::MouseButtonPress,
       Qt::RightButton,
       Qt::RightButton,
       Qt::NoModifier,
       {1, 2},
       MouseAction::RightDown},
      {"right up",
       QEvent::MouseButtonRelease,
       Qt::RightButton,
       Qt::NoButton,
       Qt::NoModifier,
       {1, 2},
       MouseAction::RightUp},
      {"middle button is not reported",
       QEvent::MouseButtonPress,
       Qt::MiddleButton,
       Qt::MiddleButton,
       Qt::NoModifier,
       {1, 2},
       MouseAction::Move},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Emptied for each row, so that the size check below counts the reports of this event only.
    seen.clear();
    QMouseEvent e(s.type, QPointF(s.at), area.mapToGlobal(QPointF(s.at)), s.button, s.held, s.mods);
    // sendEvent delivers before it returns, so the handler has already run when seen is examined.
    QApplication::sendEvent(&area, &e);
    // The action in the middle button's row is only a filler; the loop moves on before comparing
    // it.
    if (s.button == Qt::MiddleButton) {
      EXPECT_TRUE(seen.empty());
      continue;
    }
    ASSERT_EQ(seen.size(), 1u);
    const ui::MouseEvent& m = seen[0];
    EXPECT_EQ(m.action, s.action);
    EXPECT_EQ(QPoint(m.x, m.y), s.at);
    EXPECT_EQ(m.shift, bool(s.mods & Qt::ShiftModifier));
    EXPECT_EQ(m.ctrl, bool(s.mods & Qt::ControlModifier));
    // The button flags tell what is held after the event, so a LeftUp report has left_button
    // false.
    EXPECT_EQ(m.left_button, bool(s.held & Qt::LeftButton));
    EXPECT_EQ(m.right_button, bool(s.held & Qt::RightButton));
  }
  // Without a handler the events are simply dropped.
  area.set_mouse_handler({});
  // There is no expectation for this event: the test passes if delivering it does not throw or
  // crash.
  QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), area.mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
  QApplication::sendEvent(&area, &e);
}

}  // namespace
