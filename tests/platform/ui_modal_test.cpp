// Modal windows block their owner only: real mouse input through the window system to two
// dialogs of one owner, a box over one of them, and placing one window beside another.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/window.h"

namespace {

using ui::Msg;
using ui::Window;
namespace automation = ui::automation;

// Checks which windows take mouse input while modal dialogs are open. The fixture builds a main
// window with a button and registers three one-button templates; hooks set with on_dialog open
// further dialogs from inside the running one, so several dialog_box calls are nested when the
// clicks are made. Hooks must be set before the dialog_box call that starts the chain, because the
// test body resumes once that first dialog has ended. The window procedures append to one shared
// list, which shows the clicks that arrived and their order. The last test opens no dialog and
// checks placement by frame geometry.
constexpr int kButton = 10;

// The name is both the key given to dialog_box and the title. These buttons and the main window's
// share id 10, so the prefix in a recorded entry is what tells their clicks apart.
ui::DialogTemplate one_button(const std::string& name) {
  return ui::DialogTemplate(
      name, name, 120, 50,
      {ui::ControlTemplate(ui::ControlKind::PushButton, kButton, "Press", {10, 10, 60, 14})});
}

// A click as the window system delivers it: at the centre of the control, through its window, so
// that whatever blocks input to that window applies.
void user_click(Window ctl) {
  QWidget* w = ui::widget_of(ctl);
  // A fatal assertion in a helper leaves just this function, so the calling test goes on and a
  // lost click shows as a missing entry in clicks.
  ASSERT_NE(w, nullptr);
  QWidget* top = w->window();
  ASSERT_NE(top->windowHandle(), nullptr);
  // The event goes to the top-level window, so the point must be in that window's coordinates, not
  // the control's.
  const QPoint at = w->mapTo(top, w->rect().center());
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  ui::process_pending();
}

class UiModal : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::reset();
    automation::set_headless_answers(false);
    main_ = ui::create_window(
        [this](Window, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
          if (m == Msg::Command) clicks.push_back("main " + std::to_string(ui::command_id(wp)));
          return 0;
        },
        "Main", {20, 20, 300, 200});
    main_button_ = ui::create_control(main_, ui::ControlKind::PushButton, kButton, "Main", {10, 10, 80, 24});
    ui::show_window(main_, true);
    for (const char* n : {"FIRST", "SECOND", "THIRD"}) ui::register_dialog(one_button(n));
  }
  void TearDown() override {
    ui::destroy_window(main_);
    automation::reset();
  }

  // A dialog procedure that records clicks under its name; `then` runs on each click.
  ui::WindowProc recorder(const std::string& name, std::function<void(Window)> then = {}) {
    // Name and callback are captured by value because the procedure is used after this call's
    // arguments are gone; the fixture behind this outlives it.
    return [this, name, then](Window dlg, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
      if (m != Msg::Command) return 0;
      clicks.push_back(name + " " + std::to_string(ui::command_id(wp)));
      // Runs after the entry is stored, so a callback that ends the dialogs still leaves its click
      // on record.
      if (then) then(dlg);
      return 1;
    };
  }

  Window main_ = 0, main_button_ = 0;
  // One entry per command in order of arrival: a name and the control id, such as "first 10".
  std::vector<std::string> clicks;
};

TEST_F(UiModal, TwoDialogsOfOneOwnerBothTakeInputAndTheOwnerNone) {
  Window first = 0, second = 0;
  bool first_ended = false;
  // The first dialog's button ends both, as a download's Cancel ends it and its share list.
  auto end_both = [&](Window) {
    // Both handles are captured by reference and read when the click comes, by which time the
    // SECOND hook has stored its own. The inner dialog is ended before the outer.
    ui::end_dialog(second, 2);
    ui::end_dialog(first, 2);
    first_ended = true;
  };
  automation::on_dialog("FIRST", [&](Window dlg) {
    first = dlg;
    // The second opens from inside the first's loop, owned by the same window.
    ui::dialog_box("SECOND", main_, recorder("second"));
  });
  automation::on_dialog("SECOND", [&](Window dlg) {
    second = dlg;
    EXPECT_TRUE(ui::input_blocked(main_));
    EXPECT_FALSE(ui::input_blocked(first));
    EXPECT_FALSE(ui::input_blocked(dlg));
    EXPECT_EQ(ui::innermost_dialog(), dlg);
    // The click on the first dialog comes last because its procedure ends both dialogs; the
    // blocked owner is tried while both are still open.
    user_click(main_button_);
    user_click(ui::item(dlg, kButton));
    user_click(ui::item(first, kButton));
    if (!first_ended) {  // the click did not arrive: end them anyway, so the test reports it
      ui::end_dialog(dlg, 2);
      ui::end_dialog(first, 2);
    }
  });
  ui::dialog_box("FIRST", main_, recorder("first", end_both));

  EXPECT_TRUE(first_ended);
  EXPECT_EQ(clicks, (std::vector<std::string>{"second 10", "first 10"}))
      << "the owner took no click, both dialogs took theirs";
  EXPECT_FALSE(ui::input_blocked(main_));
  EXPECT_EQ(ui::innermost_dialog(), 0u);
  user_click(main_button_);
  EXPECT_EQ(clicks.back(), "main 10") << "the owner takes input again once both have closed";
}

TEST_F(UiModal, ADialogOwnedByADialogBlocksThatDialogOnly) {
  Window first = 0, second = 0;
  automation::on_dialog("FIRST", [&](Window dlg) {
    first = dlg;
    // Owned by the main window and not by first, although opened from its hook. That is why first
    // stays unblocked below.
    ui::dialog_box("SECOND", main_, recorder("second"));
  });
  automation::on_dialog("SECOND", [&](Window dlg) {
    second = dlg;
    ui::dialog_box("THIRD", second, recorder("third"));
  });
  automation::on_dialog("THIRD", [&](Window dlg) {
    EXPECT_TRUE(ui::input_blocked(second));
    EXPECT_FALSE(ui::input_blocked(first));
    user_click(ui::item(second, kButton));
    user_click(ui::item(first, kButton));
    user_click(ui::item(dlg, kButton));
    // Ends the dialogs from the innermost outwards, so the nested dialog_box calls can return in
    // turn.
    for (Window w : {dlg, second, first}) ui::end_dialog(w, 1);
  });
  ui::dialog_box("FIRST", main_, recorder("first"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"first 10", "third 10"}));
}

TEST_F(UiModal, AMessageBoxBlocksItsOwnerOnly) {
  Window first = 0, second = 0;
  automation::on_dialog("FIRST", [&](Window dlg) {
    first = dlg;
    ui::dialog_box("SECOND", main_, recorder("second"));
  });
  automation::on_dialog("SECOND", [&](Window dlg) {
    second = dlg;
    // Clicks once the box shows, then its own Ok.
    QTimer::singleShot(0, [&] {
      // The timer is set before message_box is called because that call returns only after the box
      // is answered; this body therefore runs inside the box's own loop.
      EXPECT_TRUE(ui::input_blocked(second));
      EXPECT_EQ(ui::innermost_dialog(), 0u) << "the newest modal window is the box";
      user_click(ui::item(second, kButton));
      user_click(ui::item(first, kButton));
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      EXPECT_EQ(box, nullptr) << "no window is modal to the whole application";
      // With no application-modal widget to ask for, the box is found by type among the visible
      // top-level windows. Its Ok click lets message_box return.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) b->button(QMessageBox::Ok)->click();
    });
    ui::message_box(second, "Over the second", "Quotix");
    for (Window w : {second, first}) ui::end_dialog(w, 1);
  });
  ui::dialog_box("FIRST", main_, recorder("first"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"first 10"}));
}

TEST_F(UiModal, PlaceBesideLeavesBothWholeAndApart) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    int anchor_x;
    int anchor_w;
    int w;
  };
  // On an area 800 wide starting at 0, the first anchor leaves about 590 pixels on its right for a
  // window of 300. The second starts at 589 and leaves about 10 there, but 589 on its left. The
  // third starts at 300 with 300 free on either side, too little for a window of 540; the two
  // together need 740, so they fit once the anchor moves, with 60 to spare for the frames.
  const Case cases[] = {
      {"room on the right", area.left() + 10, 200, 300},
      {"room on the left only", area.right() - 210, 200, 300},
      {"no room either side: the anchor moves", area.left() + area.width() / 2 - 100, 200,
       area.width() - 260},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Window anchor =
        ui::create_window(ui::default_window_proc, "Anchor", {c.anchor_x, area.top() + 40, c.anchor_w, 100});
    const Window w =
        ui::create_window(ui::default_window_proc, "Beside", {area.left(), area.top(), c.w, 150});
    ui::show_window(anchor, true);
    ui::show_window(w, true);
    ui::process_pending();
    ASSERT_TRUE(ui::place_beside(w, anchor));
    const QRect a = ui::frame_of(anchor)->frameGeometry();
    const QRect b = ui::frame_of(w)->frameGeometry();
    // Frame geometry takes in title bars and borders, so the frames too must be apart and inside
    // the available area.
    EXPECT_FALSE(a.intersects(b)) << "anchor " << a.x() << "+" << a.width() << ", w " << b.x() << "+"
                                  << b.width();
    EXPECT_TRUE(area.contains(a)) << a.x() << "," << a.y();
    EXPECT_TRUE(area.contains(b)) << b.x() << "," << b.y();
    ui::destroy_window(w);
    ui::destroy_window(anchor);
  }
}

}  // namespace
