// A small program on the window layer, driven end to end by automation scripts in the tests.
//
// Its main window has a menu; "Sample..." opens a dialog with an edit, a list, a check box and a
// "Work" button that runs a progress dialog paced by a 15 ms timer through the idle pump; OK reports
// what was entered in a box; "Exit" asks before leaving.
#include <QApplication>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/platform_init.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"

namespace {

using ui::ControlKind;
using ui::Msg;
using ui::Window;

// kExit shares the number 104 with the Work button, which does no harm: the menu command goes to
// main_proc and the button to sample_proc. kStep matches no control id in either dialog, so
// working_proc cannot take a button press for a step.
constexpr int kSample = 201, kExit = 104, kStep = 4096, kSteps = 20;
Window g_main = 0;
// Set by working_proc when its dialog opens and cleared at the last step. main_proc tests it so
// that a different dialog sitting idle, such as SAMPLE, is not sent kStep.
int g_state = 0;  // nonzero while the progress dialog wants steps

// Both dialogs use id 101, which is unambiguous because item lookups go through the dialog's own
// window. The label has id -1 as no code addresses it.
void register_resources() {
  ui::register_menu(
      {"DemoMenu", {{"&File", 0, 0, {{"&Sample...", kSample}, {"", 0, ui::kSeparator}, {"E&xit", kExit}}}}});
  ui::register_dialog({"SAMPLE",
                       "Sample",
                       180,
                       120,
                       {{ControlKind::StaticText, -1, "Name:", {4, 6, 30, 10}},
                        {ControlKind::Edit, 101, "", {36, 4, 80, 12}},
                        {ControlKind::ListBox, 102, "", {4, 20, 112, 50}},
                        {ControlKind::CheckBox, 103, "Checked", {4, 74, 60, 10}},
                        {ControlKind::PushButton, 104, "&Work", {124, 4, 50, 14}},
                        {ControlKind::ShadedText, 105, "", {124, 22, 50, 12}},
                        {ControlKind::DefaultButton, 1, "OK", {4, 100, 50, 14}},
                        {ControlKind::PushButton, 2, "Cancel", {60, 100, 50, 14}}}});
  ui::register_dialog({"WORKING", "Working", 100, 30, {{ControlKind::StaticText, 101, "0", {4, 8, 90, 10}}}});
}

// The count is static because it has to last from one message to the next.
ui::LParam working_proc(Window dlg, Msg m, ui::WParam wp, ui::LParam) {
  static int steps = 0;
  if (m == Msg::InitDialog) {
    // Without this reset a second run would start at 20, step past the equality test below and not
    // end.
    steps = 0;
    g_state = 1;
    // The timer belongs to g_main, so kill_timer must name the same window and id. main_proc has
    // no case for timer messages: a tick does no step itself, the steps come from EnterIdle.
    ui::set_timer(g_main, 1, 15);
    return 1;
  }
  if (m == Msg::Command && ui::command_id(wp) == kStep) {
    ui::set_item_text(dlg, 101, std::to_string(++steps));
    // Stepping is switched off before the dialog ends, so no further kStep is sent to a closing
    // window. The count, 20, becomes the result of dialog_box and shows up as "Done: 20 steps".
    if (steps == kSteps) {
      g_state = 0;
      ui::kill_timer(g_main, 1);
      ui::end_dialog(dlg, steps);
    }
    return 1;
  }
  return 0;
}

ui::LParam sample_proc(Window dlg, Msg m, ui::WParam wp, ui::LParam) {
  if (m == Msg::InitDialog) {
    for (const char* s : {"BARCLAYS", "BP", "SHELL", "TESCO"}) ui::list_add(ui::item(dlg, 102), s);
    return 1;
  }
  if (m != Msg::Command) return 0;
  switch (ui::command_id(wp)) {
    case 104: {
      // The owner is g_main rather than dlg, because main_proc holds the EnterIdle code that
      // drives the steps.
      const ui::LParam steps = ui::dialog_box("WORKING", g_main, working_proc);
      ui::set_item_text(dlg, 105, std::to_string(steps));
      ui::message_box(dlg, "Done: " + std::to_string(steps) + " steps", "Quotix");
      return 1;
    }
    // The controls are read while the dialog still exists, and the box is then owned by g_main.
    // With "X1" typed, BP selected and the box ticked, the text is "Saved X1 (BP, checked)".
    case 1: {
      const Window list = ui::item(dlg, 102);
      const std::string share = ui::list_text(list, ui::list_selection(list));
      const std::string text = "Saved " + ui::get_item_text(dlg, 101) + " (" + share + ", " +
                               (ui::is_checked(ui::item(dlg, 103)) ? "checked" : "unchecked") + ")";
      ui::end_dialog(dlg, 1);
      ui::message_box(g_main, text, "Quotix");
      return 1;
    }
    case 2:
      ui::end_dialog(dlg, 0);
      return 1;
  }
  return 0;
}

ui::LParam main_proc(Window w, Msg m, ui::WParam wp, ui::LParam lp) {
  switch (m) {
    case Msg::EnterIdle:
      // lp carries the idle dialog's window, which becomes the target of the step.
      if (g_state && wp == static_cast<ui::WParam>(ui::IdleSource::Dialog))
        ui::send_message(static_cast<Window>(lp), Msg::Command, ui::make_wparam(kStep, 0), 0);
      return 0;
    case Msg::Command:
      if (ui::command_id(wp) == kSample) ui::dialog_box("SAMPLE", w, sample_proc);
      // Going through Close keeps the question in one place for the menu and for any other way of
      // closing.
      if (ui::command_id(wp) == kExit) ui::send_message(w, Msg::Close);
      return 0;
    case Msg::Close:
      if (ui::message_box(w, "Exit the demo?", "Quotix", {ui::BoxIcon::Question, ui::BoxButtons::YesNo}) ==
          ui::BoxAnswer::Yes)
        ui::destroy_window(w);
      return 0;
    case Msg::Destroy:
      ui::post_quit(0);
      return 0;
    default:
      return ui::default_window_proc(w, m, wp, lp);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ui::init_platform();
  QApplication app(argc, argv);
  // The menu must be registered before set_menu asks for it by name.
  register_resources();
  g_main = ui::create_window(main_proc, "Quotix demo", {50, 50, 400, 300});
  ui::set_menu(g_main, "DemoMenu");
  ui::show_window(g_main, true);
  if (!ui::script::start_from_environment(argc, argv, g_main)) return 2;
  const int code = ui::run_message_loop();
  // Exit codes: 2 if the script could not start, 1 if it recorded failures, whatever the loop
  // returned, otherwise the loop's own code.
  return ui::script::failures() ? 1 : code;
}
