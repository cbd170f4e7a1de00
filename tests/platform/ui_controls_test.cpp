// Control tests: a dialog with every kind of control, driven through the automation as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <string>
#include <vector>

#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

namespace {

using ui::ControlKind;
using ui::Msg;
using ui::Window;

// One message as the dialog procedure received it. For a Command, `code` is the notification and
// `pos` stays 0; for a VScroll, `id` is the bar, `code` the scroll action and `pos` the thumb
// value sent with it.
struct Note {
  Msg msg;
  int id;
  int code;  // notification or scroll code
  int pos;   // scroll thumb
  // EXPECT_EQ on whole vectors of notes relies on this, so a field left out here would no longer
  // be checked by the tests.
  bool operator==(const Note& o) const {
    return msg == o.msg && id == o.id && code == o.code && pos == o.pos;
  }
};
// Lets GoogleTest print a note in a failure message; the message kind appears as its number.
std::ostream& operator<<(std::ostream& os, const Note& n) {
  return os << "{" << static_cast<int>(n.msg) << "," << n.id << "," << n.code << "," << n.pos << "}";
}

// Builds a fresh template for each dialog. The tests address controls by the ids given here, and
// positions and sizes are in dialog units, which are scaled by the font and are not pixels.
ui::DialogTemplate sample() {
  ui::DialogTemplate t;
  t.name = "SAMPLE";
  t.caption = "Sample";
  t.width = 200;
  t.height = 160;
  // kGroup on radio button 106 starts a second group, so A and B exclude each other while C stands
  // alone. Id 1 is the button that ends the dialog in every test.
  t.controls = {
      {ControlKind::Edit, 101, "", {4, 4, 80, 12}},
      {ControlKind::Edit, 102, "fixed", {90, 4, 80, 12}, ui::kReadOnly},
      {ControlKind::CheckBox, 103, "Check", {4, 20, 60, 10}},
      {ControlKind::RadioButton, 104, "A", {4, 32, 30, 10}},
      {ControlKind::RadioButton, 105, "B", {40, 32, 30, 10}},
      {ControlKind::RadioButton, 106, "C", {80, 32, 30, 10}, ui::kGroup},
      {ControlKind::ListBox, 107, "", {4, 46, 80, 50}, ui::kSorted},
      {ControlKind::DropDownList, 108, "", {90, 46, 80, 60}},
      {ControlKind::VScrollBar, 109, "", {180, 4, 10, 100}},
      {ControlKind::DefaultButton, 1, "OK", {4, 140, 40, 14}},
      {ControlKind::PushButton, 2, "Cancel", {50, 140, 40, 14}},
      {ControlKind::ShadedText, 110, "status", {100, 140, 90, 12}},
      {ControlKind::MultiEdit, 111, "", {4, 100, 80, 30}},
  };
  return t;
}

// The dialog's windows no longer exist once run() returns, so whatever a test wants to check
// afterwards is copied into the fields below while the dialog is still open.
class UiControls : public ::testing::Test {
 protected:
  void SetUp() override { ui::automation::reset(); }
  // Runs the sample dialog; `act` drives it once open, then the dialog is closed with OK.
  ui::LParam run(std::function<void(Window)> act) {
    // Must be registered before dialog_box, which blocks until the dialog ends. OK is clicked here
    // and not in `act`, so the dialog also closes when a fatal assertion makes `act` return early.
    ui::automation::on_dialog("SAMPLE", [act](Window dlg) {
      act(dlg);
      ui::automation::click(dlg, 1);
    });
    // The result is the 1 passed to end_dialog, so a caller that gets 1 knows the dialog was
    // closed through OK.
    return ui::dialog_box(sample(), 0, [this](Window dlg, Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
      if (m == Msg::InitDialog) {
        // Added out of order and in mixed case on purpose, since list 107 is the one with kSorted.
        for (const char* s : {"pear", "Apple", "banana", "apricot"}) ui::list_add(ui::item(dlg, 107), s);
        for (const char* s : {"All", "Banks", "Oils"}) ui::list_add(ui::item(dlg, 108), s);
        ui::set_scroll_range(ui::item(dlg, 109), 0, 30);
        notes.clear();  // what the program did itself while opening is not the user's doing
        return 1;
      }
      if (m == Msg::Command) {
        notes.push_back({m, ui::command_id(wp), static_cast<int>(ui::command_code(wp)), 0});
        // A Command carries the id in `wp` and the control's window in `lp`; the two must name the
        // same control.
        EXPECT_EQ(static_cast<Window>(lp), ui::item(dlg, ui::command_id(wp)));
        if (ui::command_id(wp) == 1) {
          // Has to come before end_dialog, while the controls can still be read.
          snapshot(dlg);
          ui::end_dialog(dlg, 1);
        }
        return 1;
      }
      if (m == Msg::VScroll) {
        // A VScroll names its bar only by the window in `lp`, so the id is looked up from that.
        // The low word of `wp` is the action and the high word the thumb value.
        notes.push_back({m, ui::control_id(static_cast<Window>(lp)), static_cast<int>(ui::low_word(wp)),
                         static_cast<int>(ui::high_word(wp))});
        return 1;
      }
      return 0;
    });
  }
  void snapshot(Window dlg) {
    edit = ui::get_item_text(dlg, 101);
    checked.clear();
    // Fills `checked` in id order: index 0 is the check box, then come the radio buttons A, B and
    // C.
    for (int id = 103; id <= 106; ++id) checked.push_back(ui::is_checked(ui::item(dlg, id)));
    list_sel = ui::list_selection(ui::item(dlg, 107));
    combo_sel = ui::list_selection(ui::item(dlg, 108));
    combo_text = ui::get_item_text(dlg, 108);
    multi = ui::get_item_text(dlg, 111);
  }
  std::vector<Note> notes;
  std::string edit, combo_text, multi;
  std::vector<bool> checked;
  // The start value -2 is not a possible list index, so a test can tell if snapshot() was not
  // reached.
  int list_sel = -2, combo_sel = -2;
};

TEST_F(UiControls, TypingIntoEditsReportsChangesAndReadOnlyEditsRefuse) {
  bool refused = false;
  EXPECT_EQ(run([&](Window dlg) {
              EXPECT_TRUE(ui::automation::type(dlg, 101, "12.5"));
              // typing into 102 has to fail as a whole because the control is read-only; the
              // result is kept for a check after the dialog.
              refused = !ui::automation::type(dlg, 102, "x");
              EXPECT_TRUE(ui::automation::type(dlg, 111, "one\r\ntwo"));
              // A selection across a line end reads back with "\r\n"; none reads as "".
              const Window multi_edit = ui::item(dlg, 111);
              ui::edit_set_selection(multi_edit, 0, 0);
              EXPECT_EQ(ui::edit_selected_text(multi_edit), "");
              // A line end counts as one position although it reads back as two characters. In
              // "one", line end, "two", positions 2 to 6 cover e, the line end, t and w, which
              // gives the five characters "e\r\ntw".
              ui::edit_set_selection(multi_edit, 2, 6);
              EXPECT_EQ(ui::edit_selected_text(multi_edit), "e\r\ntw");
            }),
            1);
  EXPECT_TRUE(refused);
  EXPECT_EQ(edit, "12.5");
  EXPECT_EQ(multi, "one\r\ntwo");
  // There must be at least one change and the final OK. The exact number is left open, as it
  // depends on how many change notices the typing causes.
  ASSERT_GE(notes.size(), 2u);
  // The first note comes from edit 101, so opening the dialog left nothing behind in the list.
  EXPECT_EQ(notes.front(), (Note{Msg::Command, 101, static_cast<int>(ui::Notify::Changed), 0}));
}

TEST_F(UiControls, CheckBoxesToggleAndRadioButtonsClearTheirGroupOnly) {
  run([](Window dlg) {
    ui::automation::click(dlg, 103);
    ui::automation::click(dlg, 103);
    ui::automation::click(dlg, 103);  // checked after three clicks
    // C is checked before A and B are clicked, so it would be lost if their clicks cleared more
    // than their own group.
    ui::automation::click(dlg, 106);  // C, a group of its own
    ui::automation::click(dlg, 104);
    ui::automation::click(dlg, 105);  // B clears A, not C
    ui::automation::click(dlg, 105);  // a checked radio button stays checked
  });
  // Three clicks leave the check box on. A was cleared by B, and both B and C are on.
  EXPECT_EQ(checked, std::vector<bool>({true, false, true, true}));
  // Clicks are reported even when nothing changes: 105 appears twice, although the second click
  // found B already checked.
  const std::vector<Note> want = {
      {Msg::Command, 103, 0, 0}, {Msg::Command, 103, 0, 0}, {Msg::Command, 103, 0, 0},
      {Msg::Command, 106, 0, 0}, {Msg::Command, 104, 0, 0}, {Msg::Command, 105, 0, 0},
      {Msg::Command, 105, 0, 0}, {Msg::Command, 1, 0, 0},
  };
  EXPECT_EQ(notes, want);
}

TEST_F(UiControls, ListsKeepSortedOrderFindByPrefixAndNotifyOnlyTheUsersChoice) {
  std::vector<std::string> texts;
  // The search starts behind index `after`, and -1 starts it at the top. "ap" after 1 looks at
  // banana and pear, wraps to the top and finds Apple at 0; "x" matches nothing and gives -1.
  struct Find {
    const char* prefix;
    int after;
    int want;
  };
  // Sorted without regard to case: Apple, apricot, banana, pear.
  const Find finds[] = {{"ap", -1, 0}, {"AP", 0, 1},  {"ap", 1, 0} /* wraps round */,
                        {"PE", -1, 3}, {"x", -1, -1}, {"", 2, 3}};
  run([&](Window dlg) {
    const Window list = ui::item(dlg, 107);
    for (int i = 0; i < ui::list_count(list); ++i) texts.push_back(ui::list_text(list, i));
    for (const Find& f : finds) {
      SCOPED_TRACE(std::string(f.prefix) + " after " + std::to_string(f.after));
      EXPECT_EQ(ui::list_find_prefix(list, f.prefix, f.after), f.want);
    }
    EXPECT_TRUE(ui::list_select(list, 2));  // the program's choice: no notification
    EXPECT_EQ(ui::get_text(list), "banana");
    EXPECT_TRUE(ui::automation::select(dlg, 107, 3));
    // The list has four entries, so index 3 is the last valid one and 4 is refused without a
    // notification.
    EXPECT_FALSE(ui::automation::select(dlg, 107, 4));
    // The entry is found by its beginning, without regard to case: "oi" picks "Oils".
    EXPECT_TRUE(ui::automation::select_text(dlg, 108, "oi"));
    // "pear" is selected at index 3. Deleting "Apple" moves it to 2, and inserting "aaa" at the
    // top moves it back to 3, so the selection must follow the entry and not stay on a number.
    EXPECT_TRUE(ui::list_delete(list, 0));
    EXPECT_EQ(ui::list_insert(list, 0, "aaa"), 0);
    EXPECT_FALSE(ui::list_delete(list, 9));
  });
  EXPECT_EQ(texts, std::vector<std::string>({"Apple", "apricot", "banana", "pear"}));
  EXPECT_EQ(list_sel, 3);  // "pear" keeps the selection through the delete and insert above it
  EXPECT_EQ(combo_sel, 2);
  EXPECT_EQ(combo_text, "Oils");
  // The drop-down list reports the choice and then its closing, the plain list just the choice.
  // The program's own select, insert and delete calls add no notes.
  const std::vector<Note> want = {
      {Msg::Command, 107, static_cast<int>(ui::Notify::SelChange), 0},
      {Msg::Command, 108, static_cast<int>(ui::Notify::SelChange), 0},
      {Msg::Command, 108, static_cast<int>(ui::Notify::CloseUp), 0},
      {Msg::Command, 1, 0, 0},
  };
  EXPECT_EQ(notes, want);
}

// A click with the mouse: the notification comes once the clicked entry is the selection, so the
// program reads what the user chose (Qt moves the current row before it selects).
TEST_F(UiControls, AListReportsAMouseChoiceWithTheEntrySelected) {
  std::vector<int> seen;
  // This test registers its own action and procedure instead of using run(), because it has to
  // read the selection at the moment the notification arrives and not when the dialog closes.
  ui::automation::on_dialog("SAMPLE", [](Window dlg) {
    auto* list = qobject_cast<QListWidget*>(ui::widget_of(ui::item(dlg, 107)));
    ASSERT_NE(list, nullptr);
    for (int row : {1, 3}) {
      // visualItemRect gives viewport coordinates, so the events go to the viewport and not to the
      // list widget itself.
      const QPoint at = list->visualItemRect(list->item(row)).center();
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last button argument is the set still held down after the event: the left button for
        // a press, none for a release.
        QMouseEvent e(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &e);
      }
    }
    ui::automation::click(dlg, 1);
  });
  ui::dialog_box(sample(), 0, [&](Window dlg, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
    if (m == Msg::InitDialog) {
      // Already in sorted order, so rows 1 and 3 are "apricot" and "pear".
      for (const char* t : {"Apple", "apricot", "banana", "pear"}) ui::list_add(ui::item(dlg, 107), t);
      return 1;
    }
    if (m != Msg::Command) return 0;
    if (ui::command_id(wp) == 107 && ui::command_code(wp) == ui::Notify::SelChange)
      seen.push_back(ui::list_selection(ui::item(dlg, 107)));
    if (ui::command_id(wp) == 1) ui::end_dialog(dlg, 1);
    return 1;
  });
  // One notice per click, with the clicked row already selected. A notice sent too early would
  // have shown the previous selection instead.
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

// The bar reports the action and leaves the thumb where it was: the program places it.
TEST_F(UiControls, ScrollBarsReportActionsAndLeaveTheThumbToTheProgram) {
  int pos_after_user = -1, pos_after_program = -1, min = -1, max = -1;
  run([&](Window dlg) {
    const Window bar = ui::item(dlg, 109);
    // A value inside the range leaves room both ways, so a thumb moved by the step down or the
    // page up would be noticed.
    ui::set_scroll_pos(bar, 10);
    auto* qbar = qobject_cast<QScrollBar*>(ui::frame_of(bar));
    ASSERT_NE(qbar, nullptr);
    // triggerAction runs the same action as a click on the arrow or the groove, without depending
    // on where the style draws them.
    qbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    qbar->triggerAction(QAbstractSlider::SliderPageStepSub);
    // Read before the program sets a position again; it is still 10 after one step down and one
    // page up.
    pos_after_user = ui::scroll_pos(bar);
    ui::automation::scroll(dlg, 109, ui::ScrollCode::ThumbPosition, 25);
    ui::set_scroll_pos(bar, 99);  // kept inside the range
    pos_after_program = ui::scroll_pos(bar);
    ui::scroll_range(bar, min, max);
  });
  EXPECT_EQ(pos_after_user, 10);
  EXPECT_EQ(pos_after_program, 30);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 30);
  const int end = static_cast<int>(ui::ScrollCode::EndScroll);
  // Each action is followed by EndScroll with position 0. The line and page notes carry 10, where
  // the thumb stands, and not the place a step would lead to. The set_scroll_pos calls add no
  // notes.
  const std::vector<Note> want = {
      {Msg::VScroll, 109, static_cast<int>(ui::ScrollCode::LineDown), 10},
      {Msg::VScroll, 109, end, 0},
      {Msg::VScroll, 109, static_cast<int>(ui::ScrollCode::PageUp), 10},
      {Msg::VScroll, 109, end, 0},
      {Msg::VScroll, 109, static_cast<int>(ui::ScrollCode::ThumbPosition), 25},
      {Msg::VScroll, 109, end, 0},
      {Msg::Command, 1, 0, 0},
  };
  EXPECT_EQ(notes, want);
}

// A bar over a short range (a few dates) shows a small thumb where the value stands, and the
// groove beside it takes a click as a page step, as the bars of the platform the program knows.
TEST_F(UiControls, AShortRangeShowsASmallThumbAndTheGrooveTakesPageClicks) {
  int thumb = 0, groove = 0;
  run([&](Window dlg) {
    const Window bar = ui::item(dlg, 109);
    // Four values, 0 to 3, with the thumb at the top, so that there is groove below it to click.
    ui::set_scroll_range(bar, 0, 3);
    ui::set_scroll_pos(bar, 0);
    auto* qbar = qobject_cast<QScrollBar*>(ui::frame_of(bar));
    ASSERT_NE(qbar, nullptr);
    // QScrollBar's own initStyleOption is protected, so the option is filled by hand. It has to
    // mirror the bar, or the style would work out rectangles that differ from what is on the
    // screen.
    QStyleOptionSlider opt;
    opt.initFrom(qbar);
    opt.orientation = qbar->orientation();
    opt.minimum = qbar->minimum();
    opt.maximum = qbar->maximum();
    opt.sliderPosition = qbar->sliderPosition();
    opt.sliderValue = qbar->value();
    opt.pageStep = qbar->pageStep();
    opt.singleStep = qbar->singleStep();
    opt.subControls = QStyle::SC_All;
    const QRect slider =
        qbar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, qbar);
    // The part of the groove between the thumb and the end of the range; its centre is where the
    // click goes.
    const QRect add =
        qbar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddPage, qbar);
    thumb = slider.height();
    groove =
        qbar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, qbar).height();
    // Drops anything noted so far, so the first note checked below belongs to the click.
    notes.clear();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(add.center()),
                      qbar->mapToGlobal(QPointF(add.center())), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(qbar, &press);
    // Without the release the bar would still count as pressed and could go on repeating the page
    // step.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(add.center()),
                        qbar->mapToGlobal(QPointF(add.center())), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(qbar, &release);
  });
  EXPECT_GT(thumb, 0);
  // The thumb may fill a quarter of the groove at most. Qt's common style sizes it as page /
  // (range + page): a page step of 1 over this range gives 1/4, while Qt's default of 10 would
  // give 10/13.
  EXPECT_LE(thumb * 4, groove) << "the thumb fills " << thumb << " of " << groove << " pixels";
  ASSERT_FALSE(notes.empty());
  // Position 0 shows that the click was reported and the thumb had not been moved.
  EXPECT_EQ(notes.front(), (Note{Msg::VScroll, 109, static_cast<int>(ui::ScrollCode::PageDown), 0}));
}

TEST_F(UiControls, DialogUnitsFollowTheFontAndHiddenOrDisabledControlsTakeNoInput) {
  // Both start as true, so the checks after the dialog fail if the action did not run at all.
  bool clicked_hidden = true, clicked_disabled = true;
  ui::Rect edit_rect;
  // Kept beyond the end of the dialog to check that the handle is no longer a window by then.
  Window dlg_seen = 0;
  run([&](Window dlg) {
    dlg_seen = dlg;
    edit_rect = ui::window_rect(ui::item(dlg, 101));
    ui::enable_window(ui::item(dlg, 103), false);
    clicked_disabled = ui::automation::click(dlg, 103);
    ui::show_window(ui::item(dlg, 2), false);
    EXPECT_FALSE(ui::is_visible(ui::item(dlg, 2)));
    ui::show_window(ui::item(dlg, 2), true);
    EXPECT_TRUE(ui::is_visible(ui::item(dlg, 2)));
    EXPECT_EQ(ui::item(dlg, 555), 0u);
    // This is the result for id 555, which the dialog does not have: item() gives 0 for it and the
    // click reports false.
    clicked_hidden = ui::automation::click(dlg, 555);
    EXPECT_TRUE(ui::set_item_text(dlg, 110, "done"));
    EXPECT_EQ(ui::get_item_text(dlg, 110), "done");
  });
  EXPECT_FALSE(clicked_disabled);
  EXPECT_FALSE(clicked_hidden);
  const QFontMetrics fm(QApplication::font());
  // The average letter width, rounded, is the horizontal base unit. If the 52 letters take 364
  // pixels, 364 / 26 is 14 and (14 + 1) / 2 gives 7.
  const int ux = (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
  // Four horizontal units make one base width and eight vertical units one font height. With a
  // width of 7 and a height of 16, the edit starts at x 7 and is 140 wide and 24 high. Multiplying
  // before dividing keeps the integer rounding small.
  EXPECT_EQ(edit_rect.x, 4 * ux / 4);
  EXPECT_EQ(edit_rect.w, 80 * ux / 4);
  EXPECT_EQ(edit_rect.h, 12 * fm.height() / 8);
  EXPECT_FALSE(ui::is_window(dlg_seen));
}

}  // namespace
