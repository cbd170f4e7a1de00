// The script runner of the automation seam.
#include "shell/automation_script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"

namespace {

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'r') {
      out += '\r';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool box_seen(const std::string& text) {
  for (const auto& b : ui::automation::boxes())
    if (b.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

std::string take_script_option(std::vector<std::string>& args) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--script") {
      std::string path = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return path;
    }
  return "";
}

int run_automation_script(const std::string& path) {
  namespace am = ui::automation;
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "script: cannot open %s\n", path.c_str());
    return 1;
  }
  int failures = 0;
  int line_no = 0;
  std::string line;
  auto fail = [&](const std::string& what) {
    ++failures;
    std::fprintf(stderr, "script line %d: %s\n", line_no, what.c_str());
  };
  while (std::getline(in, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t sp = line.find(' ');
    const std::string op = line.substr(0, sp);
    const std::string arg = sp == std::string::npos ? "" : unescape(line.substr(sp + 1));
    am::wait_idle();
    if (op == "quit") break;
    if (!ui::is_window(hwndMain) && op != "expect-box" && op != "expect-no-box") {
      fail("the main window has gone");
      break;
    }
    if (op == "answer") {
      const ui::BoxAnswer a = arg == "yes"      ? ui::BoxAnswer::Yes
                              : arg == "no"     ? ui::BoxAnswer::No
                              : arg == "cancel" ? ui::BoxAnswer::Cancel
                                                : ui::BoxAnswer::Ok;
      am::queue_box_answer(a);
    } else if (op == "file") {
      am::queue_file_answer(arg == "-" ? "" : arg);
    } else if (op == "popup") {
      am::queue_popup_choice(std::atoi(arg.c_str()));
    } else if (op == "menu") {
      if (!am::menu_command(hwndMain, std::atoi(arg.c_str()))) fail("menu item " + arg + " is not available");
    } else if (op == "send") {
      ui::send_message(hwndMain, ui::Msg::Command,
                       ui::make_wparam(static_cast<unsigned>(std::atoi(arg.c_str())), 0), 0);
    } else if (op == "choose") {
      if (!am::select_text(hwndMain, kIdChooser, arg)) fail("no chooser entry " + arg);
    } else if (op == "click") {
      const int k = std::atoi(arg.c_str());
      if (k < 0 || k >= kButtons || !ui::is_window(hwndButton[k]))
        fail("no button " + arg);
      else
        ui::send_message(hwndMain, ui::Msg::Command,
                         ui::make_wparam(static_cast<unsigned>(ui::control_id(hwndButton[k])), 0),
                         static_cast<ui::LParam>(hwndButton[k]));
    } else if (op == "key") {
      if (arg.empty()) {
        fail("key needs a letter");
      } else {
        ui::set_focus(hwndTextWin);
        KeyBoardProc(arg[0] - 64, ui::kCtrl);
      }
    } else if (op == "expect-text" || op == "expect-no-text") {
      const bool has = ui::get_text(hwndTextWin).find(arg) != std::string::npos;
      if (has != (op == "expect-text")) fail(op + " \"" + arg + "\"");
    } else if (op == "expect-status") {
      if (ui::get_text(hwndStatus).find(arg) == std::string::npos)
        fail("status line is \"" + ui::get_text(hwndStatus) + "\", not \"" + arg + "\"");
    } else if (op == "expect-box" || op == "expect-no-box") {
      if (box_seen(arg) != (op == "expect-box")) fail(op + " \"" + arg + "\"");
    } else if (op == "expect-label") {
      std::istringstream s(arg);
      int k = -1;
      s >> k;
      std::string want;
      std::getline(s, want);
      if (!want.empty() && want[0] == ' ') want.erase(0, 1);
      const std::string got = k >= 0 && k < kPageButtons ? ui::get_text(hwndText[k]) : "";
      if (got != want) fail("label " + std::to_string(k) + " is \"" + got + "\", not \"" + want + "\"");
    } else if (op == "expect-grey" || op == "expect-enabled") {
      const int id = std::atoi(arg.c_str());
      if (!ui::has_menu_item(hwndMain, id) ||
          ui::is_menu_item_enabled(hwndMain, id) != (op == "expect-enabled"))
        fail(op + " " + arg);
    } else if (op == "dialog") {
      // dialog NAME [expect ID TEXT] click ID: acts on the dialog when it next opens.
      std::istringstream s(arg);
      std::string name, word;
      s >> name;
      int expect_id = -1, click_id = 1;
      std::string expect_text;
      while (s >> word) {
        if (word == "expect") {
          s >> expect_id >> expect_text;
        } else if (word == "click") {
          s >> click_id;
        }
      }
      am::on_dialog(name, [&failures, expect_id, expect_text, click_id, name, line_no](ui::Window dlg) {
        if (expect_id >= 0 && am::text(dlg, expect_id).find(expect_text) == std::string::npos) {
          ++failures;
          std::fprintf(stderr, "script line %d: %s control %d reads \"%s\"\n", line_no, name.c_str(),
                       expect_id, am::text(dlg, expect_id).c_str());
        }
        if (!am::click(dlg, click_id)) am::close(dlg);
      });
    } else if (op == "capture") {
      if (!am::capture_png(hwndMain, arg)) fail("cannot capture to " + arg);
    } else if (op == "close") {
      ui::send_message(hwndMain, ui::Msg::Close);
    } else {
      fail("unknown command " + op);
    }
  }
  am::wait_idle();
  return failures;
}
