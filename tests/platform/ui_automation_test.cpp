// Automation tests: box answers and records, menus, pop-up menus, file dialogs, the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/automation.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"

namespace {

using ui::BoxAnswer;
using ui::BoxButtons;
using ui::Msg;
using ui::Window;
namespace automation = ui::automation;

// The automation calls are free functions over shared state, so an answer, record or mode left by
// one test would be seen by the next. The tests count on a reset at both ends: they compare exact
// numbers of recorded boxes, and those that switch headless answers off do not switch them back
// on.
class UiAutomation : public ::testing::Test {
 protected:
  void SetUp() override { automation::reset(); }
  void TearDown() override { automation::reset(); }
};

TEST_F(UiAutomation, QueuedAnswersAreReturnedInOrderFittedToTheButtonsAndRecorded) {
  // `queued` is what the script offers and `want` is what the caller must get once that answer is
  // fitted to the box's buttons. `name` is also passed as the box text, which ties a record to its
  // row.
  struct Case {
    const char* name;
    BoxButtons buttons;
    BoxAnswer queued;
    BoxAnswer want;
  };
  // Four rows queue an answer for which the box has no button. No on an OK box becomes Ok, for
  // example, while No on an OK/Cancel box becomes Cancel.
  const Case cases[] = {
      {"yes", BoxButtons::YesNo, BoxAnswer::Yes, BoxAnswer::Yes},
      {"no", BoxButtons::YesNo, BoxAnswer::No, BoxAnswer::No},
      {"ok box takes any answer as ok", BoxButtons::Ok, BoxAnswer::No, BoxAnswer::Ok},
      {"cancel on yes/no is no", BoxButtons::YesNo, BoxAnswer::Cancel, BoxAnswer::No},
      {"ok on yes/no is yes", BoxButtons::YesNo, BoxAnswer::Ok, BoxAnswer::Yes},
      {"cancel", BoxButtons::YesNoCancel, BoxAnswer::Cancel, BoxAnswer::Cancel},
      {"no on ok/cancel is cancel", BoxButtons::OkCancel, BoxAnswer::No, BoxAnswer::Cancel},
  };
  // Everything is queued before the first box appears, so a queue that gave back the latest answer
  // first would fail at once.
  for (const Case& c : cases) automation::queue_box_answer(c.queued);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::message_box(0, c.name, "Quotix", {ui::BoxIcon::Question, c.buttons}), c.want);
  }
  // Zero here means that each box used up exactly one answer, including the answers that had to be
  // changed to fit.
  EXPECT_EQ(automation::queued_box_answers(), 0);
  // This must be fatal, because the loop below indexes the records by row number.
  ASSERT_EQ(automation::boxes().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(automation::boxes()[i].text, cases[i].name);
    EXPECT_EQ(automation::boxes()[i].caption, "Quotix");
    // The record holds the fitted answer, the same one the caller received, and not the one that
    // was queued.
    EXPECT_EQ(automation::boxes()[i].answer, cases[i].want);
  }
}

TEST_F(UiAutomation, ThePolicyAnswersWhatTheQueueDoesNot) {
  std::vector<std::string> asked;
  // The policy writes to the local `asked` by reference, so it must not be called once this body
  // has ended.
  automation::set_box_policy([&](const std::string& caption, const std::string& text, ui::BoxStyle) {
    asked.push_back(caption + ":" + text);
    return BoxAnswer::No;
  });
  // One answer for three boxes: the first takes Yes from the queue, the other two find it empty
  // and go to the policy.
  automation::queue_box_answer(BoxAnswer::Yes);
  EXPECT_EQ(ui::message_box(0, "first", "Q", {ui::BoxIcon::Question, BoxButtons::YesNo}), BoxAnswer::Yes);
  EXPECT_EQ(ui::message_box(0, "second", "Q", {ui::BoxIcon::Question, BoxButtons::YesNo}), BoxAnswer::No);
  // The policy's answers are fitted too: it says No, but a box with only an OK button returns Ok.
  EXPECT_EQ(ui::message_box(0, "third", "WARNING", {ui::BoxIcon::Stop, BoxButtons::Ok}), BoxAnswer::Ok);
  // "first" is missing from the list because the policy is not consulted while the queue can
  // answer.
  EXPECT_EQ(asked, std::vector<std::string>({"Q:second", "WARNING:third"}));
  ASSERT_EQ(automation::boxes().size(), 3u);
  EXPECT_EQ(automation::boxes()[1].answer, BoxAnswer::No);
}

TEST_F(UiAutomation, ABoxFromInsideADialogIsAnsweredAndTheDialogGoesOn) {
  ui::DialogTemplate t{"ASK", "Ask", 100, 40, {{ui::ControlKind::PushButton, 10, "Go", {4, 4, 40, 14}}}};
  automation::queue_box_answer(BoxAnswer::No);
  // The action has to be registered before dialog_box, which does not return until the dialog has
  // ended. It is matched by the template name "ASK" and clicks button 10 once the dialog is up.
  automation::on_dialog("ASK", [](Window dlg) { automation::click(dlg, 10); });
  // The click arrives as a Command for id 10, the box takes the queued No, and end_dialog is given
  // 0. That value becomes the result of dialog_box and lands in `r`.
  const ui::LParam r = ui::dialog_box(t, 0, [](Window dlg, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
    if (m == Msg::Command && ui::command_id(wp) == 10) {
      const BoxAnswer a = ui::message_box(dlg, "Are you sure you want to delete X ?", "Quotix",
                                          {ui::BoxIcon::Question, BoxButtons::YesNo});
      ui::end_dialog(dlg, a == BoxAnswer::Yes ? 1 : 0);
      return 1;
    }
    // Gives 1 for InitDialog and 0 for the other messages that get this far, which marks them as
    // not handled here.
    return m == Msg::InitDialog;
  });
  EXPECT_EQ(r, 0);
  ASSERT_EQ(automation::boxes().size(), 1u);
  EXPECT_EQ(automation::boxes()[0].text, "Are you sure you want to delete X ?");
  // The registered action is used up when its dialog opens; a count above zero would mean that
  // "ASK" never ran it.
  EXPECT_EQ(automation::pending_dialog_actions(), 0);
}

// A box really shown runs in the window layer's loop: timers keep ticking, the owner hears the idle
// state, and the button clicked is the answer.
TEST_F(UiAutomation, AShownBoxKeepsTimersRunningAndAnswersTheButtonClicked) {
  platform::ScopedFakeClock clock;
  // With headless answers off, message_box puts up a real QMessageBox and waits, so something
  // inside its loop has to press a button.
  automation::set_headless_answers(false);
  int ticks = 0, idles = 0;
  const Window owner = ui::create_window(
      [&](Window w, Msg m, ui::WParam, ui::LParam) -> ui::LParam {
        if (m == Msg::EnterIdle) ++idles;
        // The tick is counted only for Timer messages, since && stops at the first false part. The
        // third tick does the clicking, which shows that the timer went on firing while the box
        // was open.
        if (m == Msg::Timer && ++ticks == 3) {
          // message_box is still waiting for its answer and has handed out no handle, so the box
          // is looked up among the top-level widgets. Requiring it to be visible and to have a No
          // button keeps other widgets out.
          for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top);
                box && box->isVisible() && box->button(QMessageBox::No))
              box->button(QMessageBox::No)->click();
          // Stops the timer so that `ticks` stays at exactly 3 for the check below.
          ui::kill_timer(w, 1);
        }
        return 0;
      },
      "Owner", {0, 0, 100, 100});
  ui::show_window(owner, true);
  // The timer must be running before message_box is called, because that call returns only after a
  // tick has clicked the button.
  ui::set_timer(owner, 1, 5);
  EXPECT_EQ(ui::message_box(owner, "Overwriting data for today \nContinue?", "Quotix",
                            {ui::BoxIcon::Question, BoxButtons::YesNo}),
            BoxAnswer::No);
  EXPECT_EQ(ticks, 3);
  // Only a lower bound is checked, as the number of idle notices depends on how often the loop
  // runs dry.
  EXPECT_GE(idles, 1);
  ASSERT_EQ(automation::boxes().size(), 1u);
  EXPECT_EQ(automation::boxes()[0].answer, BoxAnswer::No);
  // The window procedure refers to the local counters, so the window has to go before they do.
  ui::destroy_window(owner);
}

// Adds a main window with a menu bar to the clean automation state. Its procedure stores the
// commands it receives, so a test can compare what a menu call returned with what the window was
// really sent.
class UiMenus : public UiAutomation {
 protected:
  void SetUp() override {
    // GoogleTest calls only the most derived SetUp, so the base reset has to be called by hand,
    // and before any menu or window is made.
    UiAutomation::SetUp();
    // An entry is text, id, flags and children. Item 612 starts greyed and 810 starts checked, and
    // the tests rely on both starting states.
    ui::register_menu(
        {"TestMenu",
         {{"&File", 0, 0, {{"&Open...", 110}, {"", 0, ui::kSeparator}, {"E&xit", 104}}},
          {"&Edit", 0, 0, {{"&Paste\tShift+Ins", 612, ui::kGrayed}, {"&Auto", 810, ui::kChecked}}}}});
    // A pop-up template keeps its items under a single top entry without text; track_popup finds
    // it by the name "scanal".
    ui::register_menu({"scanal", {{"", 0, 0, {{"Movers", 504}, {"Current", 501}, {"Prediction", 502}}}}});
    main = ui::create_window(
        [this](Window, Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
          if (m == Msg::Command) commands.push_back({ui::command_id(wp), static_cast<int>(lp)});
          return 0;
        },
        "Main", {0, 0, 300, 200});
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a window
    // without its menu. TearDown still runs.
    ASSERT_TRUE(ui::set_menu(main, "TestMenu"));
  }
  void TearDown() override {
    // The window procedure holds `this`, so the window is destroyed while the fixture is still
    // alive and before the shared state is reset.
    ui::destroy_window(main);
    UiAutomation::TearDown();
  }
  Window main = 0;
  // Command id and LParam in order of arrival. Commands from a menu carry 0 as LParam, hence pairs
  // such as {110, 0}.
  std::vector<std::pair<int, int>> commands;
};

TEST_F(UiMenus, MenuCommandsReachTheWindowOnlyForEnabledItems) {
  EXPECT_TRUE(automation::menu_command(main, 110));
  EXPECT_FALSE(automation::menu_command(main, 612));  // greyed in the template
  EXPECT_FALSE(automation::menu_command(main, 999));
  // The same id that was refused two lines earlier goes through once enabled, so the refusal came
  // from the greyed state and not from the id.
  EXPECT_TRUE(ui::enable_menu_item(main, 612, true));
  EXPECT_TRUE(automation::menu_command(main, 612));
  // The refused calls for 612 and 999 left no trace: a false result also means that no message was
  // sent.
  EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{110, 0}, {612, 0}}));
  EXPECT_TRUE(ui::is_menu_item_checked(main, 810));
  EXPECT_TRUE(ui::check_menu_item(main, 810, false));
  EXPECT_FALSE(ui::is_menu_item_checked(main, 810));
  // An id that is not in the menu is reported by false rather than ignored.
  EXPECT_FALSE(ui::check_menu_item(main, 999, true));
}

TEST_F(UiMenus, PopupMenusReturnTheQueuedChoiceAndSendItWhenAsked) {
  // One choice for each of the first three pop-ups. 501 is returned but not sent, 502 is returned
  // and sent, and 0 stands for a menu closed without a choice.
  automation::queue_popup_choice(501);
  automation::queue_popup_choice(502);
  automation::queue_popup_choice(0);
  EXPECT_EQ(ui::track_popup(main, "scanal", false), 501);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(ui::track_popup(main, "scanal", true), 502);
  EXPECT_EQ(ui::track_popup(main, "scanal", true), 0);  // cancelled: nothing sent
  // An unknown menu name gives the same 0 as a cancelled menu, so a caller cannot tell the two
  // apart by the result.
  EXPECT_EQ(ui::track_popup(main, "no such menu", true), 0);
  EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{502, 0}}));
}

// An open menu of the menu bar makes the main loop tell its window that the menu is idle.
TEST_F(UiMenus, AnOpenMenuBarMenuSendsMenuIdleNotifications) {
  int menu_idles = 0;
  QMenu* file_menu = qobject_cast<QMainWindow*>(ui::frame_of(main))->menuBar()->actions().at(0)->menu();
  // The lambdas below use this pointer without checking it, so the test has to stop here if the
  // File menu was not found.
  ASSERT_NE(file_menu, nullptr);
  const Window w = ui::create_window(
      [&](Window, Msg m, ui::WParam, ui::LParam) -> ui::LParam {
        // The menu is opened from a message handler, so it is already up while the main loop is
        // running, as it would be after a user's click.
        if (m == ui::user_message(5)) file_menu->popup(QPoint(10, 10));
        return 0;
      },
      "Helper", {0, 0, 10, 10});
  // This replaces the fixture's procedure for `main`, so commands are no longer recorded. The
  // first matching idle notice hides the menu and ends the loop with code 4. The counter is last
  // in the condition, so other messages do not advance it.
  ui::set_window_proc(main, [&](Window, Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
    if (m == Msg::EnterIdle && wp == static_cast<ui::WParam>(ui::IdleSource::Menu) && lp == 0 &&
        ++menu_idles == 1) {
      file_menu->hide();
      ui::post_quit(4);
    }
    return 0;
  });
  // The message is posted and not sent, so the menu opens only when the loop below picks it up.
  ui::post_message(w, ui::user_message(5));
  EXPECT_EQ(ui::run_message_loop(), 4);
  EXPECT_EQ(menu_idles, 1);
  ui::destroy_window(w);
}

TEST_F(UiAutomation, KeysReachTheCharHookFirstAndEscapeIsReportedOnce) {
  std::vector<std::pair<int, std::uint32_t>> hooked, delivered;
  ui::set_char_hook([&](int ch, std::uint32_t flags) {
    hooked.emplace_back(ch, flags);
    // True takes the key away from the window. Ctrl+B arrives as code 2 with kCtrl and is taken;
    // 'a' is 97 and 'A' is 65, so both pass on.
    return ch < 30 && (flags & ui::kCtrl);  // the Ctrl+letter jump takes its keys
  });
  const Window w = ui::create_window(
      [&](Window, Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
        if (m == Msg::Char) delivered.emplace_back(static_cast<int>(wp), static_cast<std::uint32_t>(lp));
        return 0;
      },
      "Keys", {0, 0, 50, 50});
  std::string error;
  ASSERT_TRUE(ui::script::load_text("key ctrl+b\nkey a\nkey shift+A\nescape\n", "keys", error)) << error;
  ui::script::start(w);
  // The script advances as pending events are handled. The limit of 50 rounds turns a stuck script
  // into a failed comparison below instead of a hang.
  for (int i = 0; i < 50 && !ui::script::finished(); ++i) ui::process_pending();
  EXPECT_EQ(ui::script::failures(), 0);
  using KV = std::vector<std::pair<int, std::uint32_t>>;
  // Escape is in neither list: it does not pass through the hook or arrive as a Char, but is
  // picked up through take_escape.
  EXPECT_EQ(hooked, (KV{{2, ui::kCtrl}, {'a', 0}, {'A', ui::kShift}}));
  EXPECT_EQ(delivered, (KV{{'a', 0}, {'A', ui::kShift}}));
  // Reading the escape state also clears it, so the second call returns false.
  EXPECT_TRUE(ui::take_escape());
  EXPECT_FALSE(ui::take_escape());
  // The hook belongs to the program and not to this window, and it refers to the local `hooked`,
  // so it is removed before the test returns.
  ui::set_char_hook(nullptr);
  ui::destroy_window(w);
}

// A pop-up really shown: its owner hears the menu's idle state; the item chosen is returned and sent.
TEST_F(UiMenus, AShownPopupReturnsTheItemChosen) {
  platform::ScopedFakeClock clock;
  automation::set_headless_answers(false);
  int menu_idles = 0;
  const Window chooser = ui::create_window(
      [&](Window w, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
        if (m == Msg::EnterIdle && wp == static_cast<ui::WParam>(ui::IdleSource::Menu)) ++menu_idles;
        if (m == Msg::Timer) {
          // The timer is needed for one shot only and is stopped first, before the early return
          // below can be taken.
          ui::kill_timer(w, 1);
          // track_popup is still waiting, so the menu it shows is reached as Qt's active pop-up.
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          if (!menu) return 0;
          // The template calls item 501 "Current", while the track_popup call passes "Now Current"
          // for it. Searching by the new text also proves that the replacement reached the menu.
          for (QAction* a : menu->actions())
            if (a->text() == "Now Current") a->trigger();
          // Triggering an action from code does not close a QMenu, so it is hidden here to let
          // track_popup return.
          menu->hide();
        }
        if (m == Msg::Command) commands.push_back({ui::command_id(wp), 0});
        return 0;
      },
      "Chooser", {0, 0, 100, 100});
  ui::show_window(chooser, true);
  // Set before track_popup, which blocks until the menu closes.
  ui::set_timer(chooser, 1, 20);
  EXPECT_EQ(ui::track_popup(chooser, "scanal", true, {{501, "Now Current"}}, 5, 5), 501);
  EXPECT_GE(menu_idles, 1);
  EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{501, 0}}));
  ui::destroy_window(chooser);
}

TEST_F(UiAutomation, FileDialogsTakeQueuedAnswersWithTheirChecks) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The queued names are relative, so the test moves into the temporary directory. The current
  // directory belongs to the whole process and must be put back at the end.
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());
  {
    // The file only has to exist, so it stays empty; the block closes it before the dialogs look
    // for it.
    QFile f("SLDATA.DAT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The two flags at the end differ from those of `save`. With these, a name without a file fails;
  // with the others, a name with a file brings up a question.
  ui::FileDialogOptions open{"Open Share Data File", {{"Data Files (*.DAT)", "*.*"}}, "DAT", "", true, false};
  ui::FileDialogOptions save{"Save Share Data File", {{"Data Files (*.DAT)", "*.*"}}, "DAT", "", false, true};
  std::string path;
  long err = 0;
  // Both sides of the comparison are made canonical, since the temporary directory may be reached
  // through a symbolic link.
  const std::string here = QDir(dir.path()).canonicalPath().toStdString();

  automation::queue_file_answer("SLDATA");  // the default extension completes the name
  EXPECT_EQ(ui::open_file_dialog(0, open, path, &err), ui::FileDialogResult::Chosen);
  // "SLDATA" became "SLDATA.DAT". Qt gives an empty canonical path for a file that does not exist,
  // so a match also shows that the file was found.
  EXPECT_EQ(QDir(QString::fromStdString(path)).canonicalPath().toStdString(), here + "/SLDATA.DAT");
  EXPECT_EQ(ui::last_file_dialog_path(), path);

  automation::queue_file_answer("MISSING.DAT");
  EXPECT_EQ(ui::open_file_dialog(0, open, path, &err), ui::FileDialogResult::Failed);
  EXPECT_NE(err, 0);

  automation::queue_file_answer("");
  EXPECT_EQ(ui::open_file_dialog(0, open, path, &err), ui::FileDialogResult::Cancelled);

  // Saving over an existing file asks first; No cancels, Yes chooses it.
  automation::queue_file_answer("SLDATA.DAT");
  // The overwrite question is an ordinary message box, so its answer comes from the box queue
  // while the name comes from the file queue.
  automation::queue_box_answer(BoxAnswer::No);
  EXPECT_EQ(ui::save_file_dialog(0, save, path, &err), ui::FileDialogResult::Cancelled);
  automation::queue_file_answer("SLDATA.DAT");
  automation::queue_box_answer(BoxAnswer::Yes);
  EXPECT_EQ(ui::save_file_dialog(0, save, path, &err), ui::FileDialogResult::Chosen);
  automation::queue_file_answer("NEW.DAT");  // a new file: no question
  EXPECT_EQ(ui::save_file_dialog(0, save, path, &err), ui::FileDialogResult::Chosen);
  // Only the two saves over SLDATA.DAT asked anything; the missing file and the new one brought up
  // no box.
  EXPECT_EQ(automation::boxes().size(), 2u);
  // Done before `dir` goes out of scope and deletes the directory, so later tests do not run in
  // one that is gone.
  QDir::setCurrent(old);
}

TEST_F(UiAutomation, ClipboardKeepsTextAndRegisteredFormats) {
  ASSERT_TRUE(ui::set_clipboard_text("BARCLAYS 412.5"));
  EXPECT_TRUE(ui::clipboard_has_text());
  EXPECT_EQ(ui::clipboard_text(), "BARCLAYS 412.5");
  // Registering a name again gives back its first id, so separate parts of a program can share a
  // format by name alone.
  const unsigned page = ui::register_clipboard_format("TeletextPage");
  EXPECT_NE(page, 0u);
  EXPECT_EQ(ui::register_clipboard_format("TeletextPage"), page);
  EXPECT_NE(ui::register_clipboard_format("Other"), page);
  // The zero at the front and the values above 0x7F would be lost or changed if the data were
  // handled as text.
  const std::vector<unsigned char> bytes = {0, 1, 2, 0x80, 0xFF};
  ASSERT_TRUE(ui::set_clipboard_data(page, bytes));
  EXPECT_TRUE(ui::clipboard_has(page));
  EXPECT_EQ(ui::clipboard_data(page), bytes);
  EXPECT_FALSE(ui::clipboard_has_text());  // new contents replace the old
  // 12345 did not come from register_clipboard_format, and data under such an id is refused.
  EXPECT_FALSE(ui::set_clipboard_data(12345, bytes));
}

TEST_F(UiAutomation, OneCopyPlacesEveryFormatAtOnce) {
  const unsigned page = ui::register_clipboard_format("TeletextPage");
  const std::vector<unsigned char> bytes = {'1', '9', '5', '\\', 0};
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // A new copy replaces the old contents, so text, page and picture must go in with one call to be
  // there together. The half sign checks text outside ASCII.
  ASSERT_TRUE(ui::set_clipboard("195\u00BD", {{page, bytes}}, picture));
  EXPECT_EQ(ui::clipboard_text(), "195\u00BD");
  EXPECT_EQ(ui::clipboard_data(page), bytes);
  const QImage got = ui::clipboard_image();
  // Fatal, because reading pixel (2, 1) of a null or smaller image would be out of range.
  ASSERT_EQ(got.size(), QSize(4, 3));
  EXPECT_EQ(QColor(got.pixel(2, 1)), QColor(Qt::red));
  // An unknown format changes nothing; a copy without text or picture leaves them out.
  EXPECT_FALSE(ui::set_clipboard("other", {{page, bytes}, {12345, bytes}}));
  // The refused call also carried a valid format and new text. The old text is still here, so ids
  // are checked before anything is replaced.
  EXPECT_EQ(ui::clipboard_text(), "195\u00BD");
  ASSERT_TRUE(ui::set_clipboard("", {{page, {'x'}}}));
  EXPECT_FALSE(ui::clipboard_has_text());
  EXPECT_TRUE(ui::clipboard_image().isNull());
  EXPECT_EQ(ui::clipboard_data(page), std::vector<unsigned char>{'x'});
}

TEST_F(UiAutomation, CaptureWritesAPngOfTheWindow) {
  QTemporaryDir dir;
  const Window w = ui::create_window(
      [](Window w, Msg m, ui::WParam wp, ui::LParam lp) { return ui::default_window_proc(w, m, wp, lp); },
      "Cap", {0, 0, 120, 80});
  ui::show_window(w, true);
  const std::string path = dir.filePath("w.png").toStdString();
  ASSERT_TRUE(automation::capture_png(w, path));
  // Loading the file again proves that it holds a readable picture, and not just that the call
  // returned true.
  QImage img(QString::fromStdString(path));
  EXPECT_FALSE(img.isNull());
  EXPECT_GE(img.width(), 120);
  // Window 0 stands for no window, so there is nothing to capture and the call reports false.
  EXPECT_FALSE(automation::capture_png(0, path));
  ui::destroy_window(w);
}

}  // namespace
