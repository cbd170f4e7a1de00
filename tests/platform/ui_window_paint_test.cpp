// Window drawing tests: Paint draws on the window's surface, drawing stays, drawing areas report the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "platform/ui/window_dc.h"

namespace {

using ui::Msg;
using ui::Window;

// Checks drawing and mouse reporting by giving windows procedures that count or store their
// messages, then comparing those records and the surface's pixels with what was drawn or sent.
// Drawing goes through get_dc onto a surface that belongs to the window and can be read back with
// surface_of, inside Paint or outside it. Events are pumped or a grab is taken before paint
// results are read, since painting follows from the event loop or the capture. Results needed
// after a dialog has closed are copied out while it is still open.
TEST(UiWindowPaint, PaintDrawsOnTheSurfaceAndDrawingOutsidePaintSurvivesAResize) {
  int paints = 0;
  const Window w = ui::create_window(
      [&](Window w, Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
        if (m == Msg::Paint) {
          ++paints;
          auto dc = ui::get_dc(w);
          dc->fill_rect(0, 0, 10, 10, ui::rgb(255, 0, 0));
          return 0;
        }
        return ui::default_window_proc(w, m, wp, lp);
      },
      "Paint", {0, 0, 100, 80});
  ui::show_window(w, true);
  {
    auto dc = ui::get_dc(w);
    ASSERT_NE(dc, nullptr);
    dc->fill_rect(50, 50, 60, 60, ui::rgb(0, 0, 255));
  }
  const QImage shot = ui::frame_of(w)->grab().toImage();  // paints the window
  EXPECT_GT(paints, 0);
  ui::Surface* s = ui::surface_of(w);
  ASSERT_NE(s, nullptr);
  // Red comes from the Paint handler, blue from the drawing before it. The handler never draws
  // blue, so finding it here shows that painting did not clear the surface.
  EXPECT_EQ(s->pixel(5, 5), ui::rgb(255, 0, 0));
  EXPECT_EQ(s->pixel(55, 55), ui::rgb(0, 0, 255));
  ui::move_window(w, {0, 0, 200, 160});
  ui::process_pending();
  // The surface is asked for again and not taken from s, so the check does not depend on a resize
  // keeping the same object.
  EXPECT_EQ(ui::surface_of(w)->pixel(55, 55), ui::rgb(0, 0, 255));
  EXPECT_EQ(ui::surface_of(w)->size(), QSize(ui::client_rect(w).w, ui::client_rect(w).h));
  ui::destroy_window(w);
  EXPECT_EQ(ui::get_dc(w), nullptr);
}

// A drawing area without a procedure of its own: the dialog hears its mouse in dialog pixels;
// with one, the area hears it in its own pixels.
TEST(UiWindowPaint, DrawingAreasReportTheMouseToTheirProcedureOrTheirDialog) {
  // The receiving window is stored as well, since the test is about who hears the mouse, not just
  // what is heard.
  struct Heard {
    Window to;
    Msg msg;
    int x, y;
    ui::WParam flags;
  };
  std::vector<Heard> heard;
  ui::Rect area_rect;
  bool area_has_surface = false;
  ui::DialogTemplate t{
      "CHART", "Chart", 200, 120, {{ui::ControlKind::DrawingArea, 300, "", {10, 10, 150, 80}}}};
  ui::automation::reset();
  ui::automation::on_dialog("CHART", [&](Window dlg) {
    const Window area = ui::item(dlg, 300);
    area_rect = ui::window_rect(area);
    // Noted now because the area goes away with its dialog, before the checks after dialog_box
    // run.
    area_has_surface = ui::surface_of(area) != nullptr && ui::get_dc(area) != nullptr;
    QWidget* wdg = ui::frame_of(area);
    // Sent while the area has no procedure of its own, so the press at (5, 6) goes to the dialog
    // as area_rect.x + 5 and area_rect.y + 6.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 6), wdg->mapToGlobal(QPointF(5, 6)), Qt::LeftButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(wdg, &down);
    ui::set_window_proc(area, [&](Window w, Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
      // Destroy is left out because the area gets it when the dialog closes, which would add an
      // entry to the two expected.
      if (m != Msg::Destroy) heard.push_back({w, m, ui::x_of(lp), ui::y_of(lp), wp});
      return 0;
    });
    // For a release, Qt lists the buttons still down, here none, so the flags must equal the
    // control key alone.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(7, 8), wdg->mapToGlobal(QPointF(7, 8)), Qt::LeftButton,
                   Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(wdg, &up);
    ui::end_dialog(dlg, 1);
  });
  Window dlg_seen = 0;
  ui::dialog_box(t, 0, [&](Window dlg, Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
    if (m == Msg::InitDialog) dlg_seen = dlg;
    if (m == Msg::LButtonDown) heard.push_back({dlg, m, ui::x_of(lp), ui::y_of(lp), wp});
    return m == Msg::InitDialog;
  });
  EXPECT_TRUE(area_has_surface);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].to, dlg_seen);
  EXPECT_EQ(heard[0].msg, Msg::LButtonDown);
  EXPECT_EQ(heard[0].x, area_rect.x + 5);
  EXPECT_EQ(heard[0].y, area_rect.y + 6);
  EXPECT_EQ(heard[0].flags, ui::kShift | ui::kLeftButton);
  EXPECT_EQ(heard[1].msg, Msg::LButtonUp);
  EXPECT_EQ(heard[1].x, 7);
  EXPECT_EQ(heard[1].y, 8);
  EXPECT_EQ(heard[1].flags, ui::kCtrl);
}

}  // namespace

// Paint tells a repaint of the whole window (shown, resized, invalidated) from one of a part
// that Qt repaints under a child that changed, or for a capture: the teletext view's hold
// ends only at the first.
TEST(UiWindowPaint, PaintSaysWhetherTheWholeWindowIsRepainted) {
  // Holds the first parameter of each Paint: 1 for a repaint of the whole window, 0 for one of a
  // part.
  std::vector<ui::WParam> paints;
  const Window w = ui::create_window(
      [&](Window w, Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
        if (m == Msg::Paint) paints.push_back(wp);
        return ui::default_window_proc(w, m, wp, lp);
      },
      "Paint", {0, 0, 200, 100});
  const Window button = ui::create_control(w, ui::ControlKind::PushButton, 24, "Hold", {10, 10, 80, 24});
  ui::show_window(w, true);
  ui::process_pending();
  ASSERT_FALSE(paints.empty());
  EXPECT_EQ(paints.front(), 1u);  // shown
  // Cleared before each step, so the next check sees just the paints that step caused.
  paints.clear();
  ui::set_text(button, "No Hold");
  ui::process_pending();
  // The loop also passes with no entry at all: the child's new text may or may not repaint its
  // parent, but must not count as a whole repaint.
  for (ui::WParam wp : paints) EXPECT_EQ(wp, 0u);
  paints.clear();
  ui::frame_of(w)->grab();
  for (ui::WParam wp : paints) EXPECT_EQ(wp, 0u);
  paints.clear();
  ui::invalidate(w);
  ui::process_pending();
  // One invalidation must give exactly one paint, and a whole one.
  EXPECT_EQ(paints, std::vector<ui::WParam>{1u});
  paints.clear();
  ui::move_window(w, {0, 0, 240, 120});
  ui::process_pending();
  ASSERT_FALSE(paints.empty());
  // Checks the first paint after the resize and leaves room for partial ones that follow.
  EXPECT_EQ(paints.front(), 1u);
  ui::destroy_window(w);
}
