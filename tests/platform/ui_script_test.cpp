// Script tests: every kind of bad line is refused with its number; a good script drives a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"

namespace {

using ui::Msg;
using ui::Window;

// Feeds script text to the loader and runs accepted scripts against real windows and dialogs.
// load_text either refuses the text with a source name and line number or keeps it for start,
// which names the window that receives the script's commands. The run then advances through
// process_pending, so the tests pump it until finished and afterwards read the failure count. A
// dialog block is written before the command that opens its dialog and runs while that dialog is
// up. Quit handlers, program-defined lines and automation settings must be in place before the
// run, and handlers that refer to a test's locals are cleared at its end.
TEST(UiScript, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"answer maybe", "s:1: \"answer\" needs ok, yes, no or cancel"},
      {"# note\n\nmenu x", "s:3: \"menu\" needs a command number"},
      {"menu 70000", "s:1: \"menu\" needs a command number"},
      {"click 1", "s:1: unknown line \"click 1\""},  // only inside a dialog block
      {"dialog X\n  type abc hello\nend", "s:2: \"type\" needs a control id and the text"},
      {"answer no\ndialog X\n  click 1\n", "s:2: \"dialog\" block without \"end\""},
      {"end", "s:1: \"end\" without \"dialog\""},
      {"dialog X\n  menu 5\nend", "s:2: \"menu\" belongs outside dialog blocks"},
      {"dialog X\n  scroll 5 sideways\nend", "s:2: \"scroll\" needs a control id, an action"},
      {"dialog\nend", "s:1: \"dialog\" needs a dialog name"},
      {"quit now", "s:1: \"quit\" takes an exit code"},
      {"popup -1", "s:1: \"popup\" needs a command number (0 cancels)"},
      {"dialog X\n  expect-checked 3 2\nend", "s:2: \"expect-checked\" needs a control id and 0 or 1"},
      {"dialog X\n  mouse 3 drag 1 2\nend", "s:2: \"mouse\" needs a control id, down, move, up"},
      {"dialog X\n  mouse 3 down 1\nend", "s:2: \"mouse\" needs a control id, down, move, up"},
      {"dialog X\n  mouse 3 up 1 2 alt\nend", "s:2: \"mouse\" needs a control id, down, move, up"},
      {"dialog X\n  expect-entries A\nend", "s:2: \"expect-entries\" needs a control id and the entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ui::script::load_text(c.text, "s", error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The expected text may stop early, as the "scroll" and "mouse" cases do, and the real message
    // may go on.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  std::string error;
  // A text without any command is still a valid script; blank lines, a leading tab, trailing
  // spaces and a carriage return are accepted too.
  EXPECT_TRUE(ui::script::load_text("# only notes\n   \n\tanswer yes  \r\n", "s", error)) << error;
}

// A script run in process: its dialog block fills a form, the menu command opens it, and the
// expectations about the box and the form are checked; one wrong expectation is counted.
TEST(UiScript, AScriptDrivesADialogAndCountsFailedExpectations) {
  ui::automation::reset();
  ui::register_dialog({"FORM",
                       "Form",
                       100,
                       60,
                       {{ui::ControlKind::Edit, 101, "", {4, 4, 60, 12}},
                        {ui::ControlKind::DropDownList, 102, "", {4, 20, 60, 40}},
                        {ui::ControlKind::DefaultButton, 1, "OK", {4, 40, 40, 14}}}});
  std::string got;
  auto form = [&](Window dlg, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
    if (m == Msg::InitDialog) {
      // The list is filled while the dialog initialises, so the entries are there when the
      // script's block selects and compares them.
      for (const char* s : {"All", "Banks", "Oils"}) ui::list_add(ui::item(dlg, 102), s);
      return 1;
    }
    if (m == Msg::Command && ui::command_id(wp) == 1) {
      // Both texts are read before end_dialog is called, and the string is kept outside the
      // procedure for the check after the run.
      got = ui::get_item_text(dlg, 101) + "/" + ui::get_item_text(dlg, 102);
      ui::end_dialog(dlg, 1);
      ui::message_box(dlg, "Stored " + got, "Quotix");
      return 1;
    }
    return 0;
  };
  bool quit_called = false;
  int quit_code = -1;
  const Window main = ui::create_window(
      [&](Window w, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
        // dialog_box holds this command handler until the form ends, so the script's dialog block
        // runs inside the handling of its own "command 77" line.
        if (m == Msg::Command && ui::command_id(wp) == 77) ui::dialog_box("FORM", w, form);
        return 0;
      },
      "Main", {0, 0, 200, 100});
  // Records the call and its code, so the test can see that the script reached "quit" and what it
  // answered.
  ui::script::set_quit_handler([&](int code) {
    quit_called = true;
    quit_code = code;
  });
  std::string error;
  // Line by line: 412.50 goes into the edit field, "ba" selects Banks regardless of case, and the
  // doubled backslash puts a literal \n between entries in the script text. The two wrong
  // expectations do not stop the block, since "click 1" must still run to store the form and raise
  // the box that "expect-box" checks.
  ASSERT_TRUE(
      ui::script::load_text("dialog FORM\n"
                            "  type 101 412.50\n"
                            "  select-text 102 ba\n"
                            "  expect 102 Banks\n"
                            "  expect-entries 102 All\\nBanks\\nOils\n"
                            "  expect 101 999\n"                  // wrong on purpose
                            "  expect-entries 102 All\\nBanks\n"  // one entry short
                            "  click 1\n"
                            "end\n"
                            "command 77\n"
                            "expect-box Stored 412.50/Banks\n"
                            "quit\n",
                            "form.script", error))
      << error;
  ui::script::start(main);
  // The round limit turns a stuck script into a failed check of finished() instead of a test that
  // hangs.
  for (int i = 0; i < 100 && !ui::script::finished(); ++i) ui::process_pending();
  EXPECT_TRUE(ui::script::finished());
  EXPECT_EQ(got, "412.50/Banks");
  // One failure for 101 holding 412.50 and not 999, one for the list having three entries and not
  // two.
  EXPECT_EQ(ui::script::failures(), 2);
  EXPECT_TRUE(quit_called);
  EXPECT_EQ(quit_code, 1);  // failures make "quit" answer 1
  // The handler refers to quit_called and quit_code, which end with this test, so it must not stay
  // installed.
  ui::script::set_quit_handler(nullptr);
  ui::destroy_window(main);
  ui::automation::reset();
}

// A disabled drawing area hands the mouse to its dialog, in the dialog's pixels, as a user's mouse.
TEST(UiScript, MouseLinesReachTheDialogThroughADisabledDrawingArea) {
  // One mouse message as the dialog's procedure got it: position unpacked from the last parameter,
  // keys and buttons from the flags.
  struct Heard {
    Msg msg;
    int x, y;
    ui::WParam flags;
  };
  std::vector<Heard> heard;
  ui::Rect area;
  ui::DialogTemplate t{"PLOT",
                       "Plot",
                       200,
                       120,
                       {{ui::ControlKind::DrawingArea, 300, "", {10, 10, 150, 80}, ui::kDisabledCtl},
                        {ui::ControlKind::PushButton, 1, "OK", {10, 96, 40, 14}}}};
  ui::register_dialog(t);
  const Window main = ui::create_window([](Window, Msg, ui::WParam, ui::LParam) -> ui::LParam { return 0; },
                                        "Main", {0, 0, 50, 50});
  bool done = false;
  std::string error;
  // Coordinates in "mouse" lines count from the corner of control 300. The word after them adds a
  // modifier key or, with "held", the pressed left button.
  ASSERT_TRUE(
      ui::script::load_text("dialog PLOT\n"
                            "  mouse 300 down 5 6 shift\n"
                            "  mouse 300 move 40 30 held\n"
                            "  mouse 300 up 41 31 ctrl\n"
                            "  mouse 300 right-down 7 8\n"
                            "  mouse 300 right-up 7 8\n"
                            "  click 1\n"
                            "end\n"
                            "command 9\n",
                            "mouse.script", error))
      << error;
  const Window host = ui::create_window(
      [&](Window w, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
        if (m == Msg::Command && ui::command_id(wp) == 9) {
          ui::dialog_box("PLOT", w, [&](Window dlg, Msg dm, ui::WParam dwp, ui::LParam dlp) -> ui::LParam {
            // The area's place in the dialog is noted at initialisation, before any mouse line
            // runs, as the offset for the expected positions.
            if (dm == Msg::InitDialog) area = ui::window_rect(ui::item(dlg, 300));
            if (dm == Msg::LButtonDown || dm == Msg::MouseMove || dm == Msg::LButtonUp ||
                dm == Msg::RButtonDown || dm == Msg::RButtonUp)
              heard.push_back({dm, ui::x_of(dlp), ui::y_of(dlp), dwp});
            // The script's "click 1" arrives here as a command and closes the dialog, which lets
            // dialog_box return and done be set.
            if (dm == Msg::Command) ui::end_dialog(dlg, 1);
            return 1;
          });
          done = true;
        }
        return 0;
      },
      "Host", {0, 0, 50, 50});
  ui::script::start(host);
  for (int i = 0; i < 100 && !ui::script::finished(); ++i) ui::process_pending();
  EXPECT_TRUE(done);
  EXPECT_EQ(ui::script::failures(), 0);
  ASSERT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard[0].msg, Msg::LButtonDown);
  // The script's 5 comes out as area.x + 5: the position has been moved from the area's pixels to
  // the dialog's.
  EXPECT_EQ(heard[0].x, area.x + 5);
  EXPECT_EQ(heard[0].y, area.y + 6);
  EXPECT_TRUE(heard[0].flags & ui::kShift);
  EXPECT_EQ(heard[1].msg, Msg::MouseMove);
  EXPECT_EQ(heard[1].x, area.x + 40);
  EXPECT_TRUE(heard[1].flags & ui::kLeftButton);
  EXPECT_EQ(heard[2].msg, Msg::LButtonUp);
  EXPECT_TRUE(heard[2].flags & ui::kCtrl);
  // A release no longer reports its own button as held, while the control key given on the same
  // line is still set.
  EXPECT_FALSE(heard[2].flags & ui::kLeftButton);
  EXPECT_EQ(heard[3].msg, Msg::RButtonDown);
  EXPECT_EQ(heard[3].x, area.x + 7);
  EXPECT_EQ(heard[4].msg, Msg::RButtonUp);
  ui::destroy_window(host);
  ui::destroy_window(main);
  ui::automation::reset();
}

TEST(UiScript, ProgramDefinedLinesRunWithTheirRestAndReportWhy) {
  std::vector<std::string> seen;
  // Registration is refused for a word the script language already has, and below for a name
  // containing a space.
  EXPECT_FALSE(ui::script::add_line("click", [](Window, const std::string&, std::string&) { return true; }));
  EXPECT_FALSE(
      ui::script::add_line("two words", [](Window, const std::string&, std::string&) { return true; }));
  // The callback gets the text after the keyword. Its result says whether the expectation held;
  // the reason is filled in either way, even when the line passes.
  ASSERT_TRUE(ui::script::add_line("expect-status", [&](Window, const std::string& rest, std::string& why) {
    seen.push_back(rest);
    why = "status is \"Ready\"";
    return rest == "Ready";
  }));
  const Window main = ui::create_window([](Window, Msg, ui::WParam, ui::LParam) -> ui::LParam { return 0; },
                                        "Main", {0, 0, 50, 50});
  std::string error;
  ASSERT_TRUE(
      ui::script::load_text("expect-status Ready\nexpect-status Loading Teletext Pages...\n", "ext", error))
      << error;
  ui::script::start(main);
  for (int i = 0; i < 50 && !ui::script::finished(); ++i) ui::process_pending();
  // The rest of the line arrives whole, with its inner spaces. The second text differs from
  // "Ready", so its callback returns false and accounts for the one failure.
  EXPECT_EQ(seen, std::vector<std::string>({"Ready", "Loading Teletext Pages..."}));
  EXPECT_EQ(ui::script::failures(), 1);
  ui::destroy_window(main);
}

TEST(UiScript, ADialogBlockWhoseDialogNeverOpensFails) {
  ui::automation::reset();
  const Window main = ui::create_window([](Window, Msg, ui::WParam, ui::LParam) -> ui::LParam { return 0; },
                                        "Main", {0, 0, 50, 50});
  std::string error;
  // The main window's procedure ignores command 5, so NEVER is not opened and its block stays
  // unused.
  ASSERT_TRUE(ui::script::load_text("dialog NEVER\n  click 1\nend\ncommand 5\n", "never.script", error))
      << error;
  ui::script::start(main);
  for (int i = 0; i < 50 && !ui::script::finished(); ++i) ui::process_pending();
  EXPECT_TRUE(ui::script::finished());
  // The unused block counts as one failure; the "click 1" inside it adds none of its own.
  EXPECT_EQ(ui::script::failures(), 1);
  ui::destroy_window(main);
  ui::automation::reset();
}

}  // namespace

namespace {

// "press" clicks another open dialog as the user would, and "wait" in a dialog block keeps the
// owner hearing that the dialog is idle, so work driven from there goes on.
TEST(UiScript, PressReachesAnotherOpenDialogAndWaitKeepsTheIdlePumpGoing) {
  ui::automation::reset();
  ui::automation::set_headless_answers(false);
  // Both dialogs have a Cancel with id 2, so "press" needs the dialog's name to reach the right
  // one.
  for (const char* n : {"JOB", "VIEW"})
    ui::register_dialog({n, n, 100, 40, {{ui::ControlKind::PushButton, 2, "Cancel", {4, 4, 40, 14}}}});
  int steps_during_view = 0;
  bool view_open = false;
  Window job = 0, view = 0;
  const Window main = ui::create_window(
      [&](Window w, Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
        // The idle message carries the idle dialog's handle in its last parameter. Comparing it
        // with view leaves out idle time of the job; view_open stops the count once Cancel is
        // handled.
        if (m == Msg::EnterIdle && static_cast<Window>(lp) == view && view_open) ++steps_during_view;
        if (m == Msg::Command && ui::command_id(wp) == 77)
          ui::dialog_box("JOB", w, [&](Window dlg, Msg jm, ui::WParam jwp, ui::LParam) -> ui::LParam {
            // The view is opened through a posted message and not here, so initialisation can
            // return first and the job's own loop is running when the view appears.
            if (jm == Msg::InitDialog) {
              job = dlg;
              // The view opens from inside the job's loop, owned by the main window.
              ui::post_message(dlg, ui::user_message(1));
              return 1;
            }
            if (jm == ui::user_message(1))
              ui::dialog_box("VIEW", w, [&](Window vd, Msg vm, ui::WParam, ui::LParam) -> ui::LParam {
                if (vm == Msg::InitDialog) {
                  view = vd;
                  view_open = true;
                }
                return vm == Msg::InitDialog ? 1 : 0;
              });
            // Ends the view first and then the job, so the inner dialog_box call can return before
            // the outer one.
            if (jm == Msg::Command && ui::command_id(jwp) == 2) {  // the job's Cancel ends both
              view_open = false;
              ui::end_dialog(view, 2);
              ui::end_dialog(dlg, 2);
            }
            return jm == Msg::InitDialog ? 1 : 0;
          });
        return 0;
      },
      "Main", {0, 0, 200, 100});
  ui::show_window(main, true);
  std::string error;
  // The block waits on the view, giving its owner idle messages to count, and then presses Cancel
  // in the job behind it. That one press closes both dialogs and lets "command 77" complete.
  ASSERT_TRUE(
      ui::script::load_text("dialog VIEW\n"
                            "  wait 200\n"
                            "  press JOB 2\n"
                            "end\n"
                            "command 77\n"
                            "quit\n",
                            "press.script", error))
      << error;
  // An empty handler is enough, as this test does not check the exit code.
  ui::script::set_quit_handler([](int) {});
  ui::script::start(main);
  for (int i = 0; i < 100 && !ui::script::finished(); ++i) ui::process_pending();
  EXPECT_TRUE(ui::script::finished());
  EXPECT_EQ(ui::script::failures(), 0);
  EXPECT_FALSE(view_open) << "the job's Cancel was pressed while the view was open";
  // The exact number depends on timing, so the test asks for at least one idle message.
  EXPECT_GT(steps_during_view, 0) << "the owner heard the view was idle while the script waited";
  ui::script::set_quit_handler(nullptr);
  ui::destroy_window(main);
  ui::automation::reset();
  (void)job;
}

}  // namespace
