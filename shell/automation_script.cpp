// The shell's lines for the automation script runner: the chooser, buttons and window checks.
#include "shell/automation_script.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/script.h"
#include "shell/report.h"
#include "shell/shell_state.h"
#include "shell/teletext_script.h"

namespace {

// Fills why only when it fails. The checks that touch hwndMain, its buttons or its texts call it
// first, so a script that has already closed the window gets a failed line with a reason.
bool main_there(std::string& why) {
  if (ui::is_window(hwndMain)) return true;
  why = "the main window has gone";
  return false;
}

// Takes the whole string or nothing: strtol leaves end at the first character it cannot use, and
// that must be the terminator, so "12" passes while "12x" and "" fail. v is written even on
// failure, so the result has to be tested before v is used.
bool number(const std::string& s, int& v) {
  char* end = nullptr;
  v = static_cast<int>(std::strtol(s.c_str(), &end, 10));
  return !s.empty() && end && *end == '\0';
}

// Searches the texts of the boxes the automation layer lists. An empty text is found in any listed
// box, so it merely asks whether one is listed.
bool box_shown(const std::string& text) {
  for (const auto& b : ui::automation::boxes())
    if (b.text.find(text) != std::string::npos) return true;
  return false;
}

// A TEXT argument: "\\n", "\\r", "\\t" and "\\\\" stand for a line feed, a carriage return, a tab
// and a backslash, as in the runner's own lines.
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is; the test also keeps
    // the step below inside the string.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    // Steps over the escaped character, so a doubled backslash before an n gives one backslash and
    // the letter n, not a line feed. A character without a meaning of its own stands for itself.
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

using Check = bool (*)(const std::string& rest, std::string& why);

// Wraps a check for the runner: drops the window the runner passes and unescapes the text once,
// here. The lambdas given as check must capture nothing, since Check is a plain function pointer.
void add(const char* word, Check check) {
  ui::script::add_line(word, [check](ui::Window, const std::string& rest, std::string& why) {
    return check(unescape(rest), why);
  });
}

}  // namespace

std::string take_script_option(std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    // Needs a following argument: a "--script" in last place is left in args.
    if (args[i] == "--script" && i + 1 < args.size()) {
      std::string path = args[i + 1];
      // Option and file go together. Returning straight away means no index is used after the
      // erase; a second "--script" would stay in args.
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return path;
    }
    // "--script=" with no name is still removed, and returns the same "" as no option at all.
    if (args[i].compare(0, 9, "--script=") == 0) {
      std::string path = args[i].substr(9);
      args.erase(args.begin() + static_cast<long>(i));
      return path;
    }
  }
  return "";
}

void register_script_lines() {
  register_teletext_script_lines();
  add("choose", [](const std::string& rest, std::string& why) {
    if (!main_there(why)) return false;
    if (ui::automation::select_text(hwndMain, kIdChooser, rest)) return true;
    why = "no chooser entry begins with \"" + rest + "\"";
    return false;
  });
  add("button", [](const std::string& rest, std::string& why) {
    int k = -1;
    if (!main_there(why)) return false;
    // The order matters: k is a usable index only after the number and range tests, so hwndButton
    // is read last.
    if (!number(rest, k) || k < 0 || k >= kButtons || !ui::is_window(hwndButton[k])) {
      why = "no button " + rest;
      return false;
    }
    // The message carries the button's control id with notification code 0, and the button's
    // handle as its parameter.
    ui::send_message(hwndMain, ui::Msg::Command,
                     ui::make_wparam(static_cast<unsigned>(ui::control_id(hwndButton[k])), 0),
                     static_cast<ui::LParam>(hwndButton[k]));
    return true;
  });
  add("close-main", [](const std::string&, std::string& why) {
    if (!main_there(why)) return false;
    ui::send_message(hwndMain, ui::Msg::Close);
    return true;
  });
  add("append-text", [](const std::string& rest, std::string& why) {
    if (!main_there(why)) return false;
    if (WriteWin(rest)) return true;
    why = "the text window did not take it";
    return false;
  });
  add("expect-file", [](const std::string& rest, std::string& why) {
    // F_OK asks only for existence, so a folder or a file that cannot be read counts too.
    if (access(rest.c_str(), F_OK) == 0) return true;
    why = "there is no such file";
    return false;
  });
  add("expect-no-file", [](const std::string& rest, std::string& why) {
    if (access(rest.c_str(), F_OK) != 0) return true;
    why = "the file is there";
    return false;
  });
  add("expect-text", [](const std::string& rest, std::string& why) {
    if (!main_there(why)) return false;
    if (ui::get_text(hwndTextWin).find(rest) != std::string::npos) return true;
    why = "the text window does not hold it";
    return false;
  });
  add("expect-no-text", [](const std::string& rest, std::string& why) {
    // Without a main window the line fails, rather than passing because no text was found.
    if (!main_there(why)) return false;
    if (ui::get_text(hwndTextWin).find(rest) == std::string::npos) return true;
    why = "the text window holds it";
    return false;
  });
  add("expect-status", [](const std::string& rest, std::string& why) {
    if (!main_there(why)) return false;
    const std::string got = ui::get_text(hwndStatus);
    if (got.find(rest) != std::string::npos) return true;
    why = "the status line reads \"" + got + "\"";
    return false;
  });
  add("expect-label", [](const std::string& rest, std::string& why) {
    if (!main_there(why)) return false;
    std::istringstream s(rest);
    int k = -1;
    s >> k;
    std::string want;
    // Takes what follows the number, including the blank between them. Just one blank is dropped,
    // so two blanks before "News" want " News", and a number alone wants an empty label.
    std::getline(s, want);
    if (!want.empty() && want[0] == ' ') want.erase(0, 1);
    if (k < 0 || k >= kPageButtons) {
      why = "no page label " + std::to_string(k);
      return false;
    }
    const std::string got = ui::get_text(hwndText[k]);
    if (got == want) return true;
    why = "the label reads \"" + got + "\"";
    return false;
  });
  add("expect-shown", [](const std::string& rest, std::string& why) {
    if (box_shown(rest)) return true;
    why = "no box held it";
    return false;
  });
  add("expect-not-shown", [](const std::string& rest, std::string& why) {
    if (!box_shown(rest)) return true;
    why = "a box held it";
    return false;
  });
  add("expect-grey", [](const std::string& rest, std::string& why) {
    int id = 0;
    if (!main_there(why)) return false;
    // An ID the menu lacks fails before its state is asked, so a mistyped number cannot pass as
    // greyed.
    if (number(rest, id) && ui::has_menu_item(hwndMain, id) && !ui::is_menu_item_enabled(hwndMain, id))
      return true;
    why = "not a greyed menu item";
    return false;
  });
  add("expect-mark", [](const std::string& rest, std::string& why) {
    int id = 0, mark = 0;
    std::istringstream in(rest);
    if (!main_there(why)) return false;
    if (!(in >> id >> mark) || !ui::has_menu_item(hwndMain, id)) {
      why = "needs a menu item and 0 or 1";
      return false;
    }
    if (ui::is_menu_item_checked(hwndMain, id) == (mark != 0)) return true;
    why = mark ? "not marked" : "marked";
    return false;
  });
  // Registered without add because it needs the window the runner passes; it therefore has to
  // unescape its own text.
  ui::script::add_line("expect-caption", [](ui::Window ctx, const std::string& rest, std::string& why) {
    const std::string got = ui::get_text(ctx);
    if (got == unescape(rest)) return true;
    why = "the caption reads \"" + got + "\"";
    return false;
  });
  add("expect-button", [](const std::string& rest, std::string& why) {
    std::istringstream in(rest);
    int k = -1;
    in >> k;
    std::string want;
    std::getline(in, want);
    if (!want.empty() && want[0] == ' ') want.erase(0, 1);
    if (!main_there(why)) return false;
    if (k < 0 || k >= kButtons || !ui::is_window(hwndButton[k])) {
      why = "no button " + std::to_string(k);
      return false;
    }
    const std::string got = ui::get_text(hwndButton[k]);
    if (got == want) return true;
    why = "the button reads \"" + got + "\"";
    return false;
  });
  add("expect-button-enabled", [](const std::string& rest, std::string& why) {
    int k = -1, on = 0;
    std::istringstream in(rest);
    if (!main_there(why)) return false;
    // Both numbers must be read and k be in range before hwndButton is touched. Any non-zero
    // second number asks for an enabled button.
    if (!(in >> k >> on) || k < 0 || k >= kButtons || !ui::is_window(hwndButton[k])) {
      why = "needs a button and 0 or 1";
      return false;
    }
    if (ui::is_enabled(hwndButton[k]) == (on != 0)) return true;
    why = on ? "disabled" : "enabled";
    return false;
  });
  add("expect-enabled", [](const std::string& rest, std::string& why) {
    int id = 0;
    if (!main_there(why)) return false;
    if (number(rest, id) && ui::is_menu_item_enabled(hwndMain, id)) return true;
    why = "not an enabled menu item";
    return false;
  });
}
