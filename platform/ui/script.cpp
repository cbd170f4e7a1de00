// Automation scripts: parsing the lines into steps and running them through the automation seam.
#include "platform/ui/script.h"

#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window_impl.h"

namespace ui::script {
namespace {

// Declared ahead of its body so that Steps can be named here and a dialog line can hold a whole
// Steps list of its own.
struct Step;
using Steps = std::vector<Step>;

// One line: what it does with the window it acts on (the main window, or the open dialog).
struct Step {
  // Counted from 1, as an editor shows it; a failure report gives it after the script's name.
  int line = 0;
  std::string what;  // the line's text, for failure reports
  // The answer false makes run_steps() report a plain "failed". A step that has reported its own
  // reason through fail() answers true, so that one failure is not counted twice.
  std::function<bool(Window ctx)> run;
};

// The one loaded script and its progress, shared by the parsed steps, the public functions and the
// failure reports. load_text() resets it all except quit, which belongs to the program and
// outlives a script.
struct State {
  std::string name;
  Steps steps;
  int failures = 0;
  bool running = false;
  bool finished = false;
  // Index of the next shown box that "expect-box" compares; "expect-boxes" does not move it.
  size_t boxes_checked = 0;
  // Dialog blocks registered and not yet run: (line, dialog name, ran).
  struct Pending {
    int line;
    std::string name;
    // Shared with the callback given to automation::on_dialog(), which sets it when the dialog
    // opens. The callback may outlive this entry, so both own the flag.
    std::shared_ptr<bool> ran;
  };
  std::vector<Pending> pending;
  std::function<void(int)> quit = [](int code) { post_quit(code); };
};

// Built on first use, so a call made during static initialization finds it ready.
State& state() {
  static State s;
  return s;
}

// Program-defined words. step() looks here after its own words and while parsing, so a word must
// be registered before the script that uses it is loaded.
std::map<std::string, LineHandler>& extensions() {
  static std::map<std::string, LineHandler> e;
  return e;
}

// Must name each word that step() and block() handle themselves, because add_line() refuses just
// these. A word left out could be registered, but step() would still take its own branch first and
// the handler would not be reached there.
const char* const kOwnWords[] = {
    "dialog",         "end",    "answer",       "policy",         "file",         "file-cancel",
    "popup",          "menu",   "command",      "wait-idle",      "wait",         "capture",
    "capture-screen", "press",  "expect-apart", "expect-box",     "expect-boxes", "key",
    "escape",         "quit",   "click",        "double-click",   "type",         "select",
    "select-text",    "scroll", "expect",       "expect-checked", "close",        "mouse",
    "expect-entries"};

// Uses only the line and the text of s. Steps that give their own reason therefore copy those two
// and pass a temporary Step with an empty run.
void fail(const Step& s, const std::string& why) {
  ++state().failures;
  std::fprintf(stderr, "%s:%d: %s: %s\n", state().name.c_str(), s.line, s.what.c_str(), why.c_str());
}

// A dialog block whose dialog never opened is a failure: the script meant to act on it.
void check_pending() {
  State& st = state();
  for (const State::Pending& p : st.pending)
    if (!*p.ran) {
      ++st.failures;
      std::fprintf(stderr, "%s:%d: dialog %s: it never opened\n", st.name.c_str(), p.line, p.name.c_str());
    }
  // "quit" and the end of the run both call this function; emptying the list keeps a dialog from
  // being reported twice.
  st.pending.clear();
}

// A failed step does not stop the block: the rest still run, so one run can show several failures.
// ctx stays the same for the whole block, even if a step closes that window.
void run_steps(const Steps& steps, Window ctx) {
  for (const Step& s : steps)
    if (!s.run(ctx)) fail(s, "failed");
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    // A character other than n, r or t stands for itself, so a doubled backslash gives a single
    // one.
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

// Takes the string only if all of it is a decimal number: for "12x" the end pointer stops at x and
// the answer is false. v is written only on success. Spaces in front are skipped by strtol, so "
// 5" gives 5.
bool parse_int(const std::string& s, int& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  // The range is the same on both sides of zero, so -2147483647 passes and -2147483648 is refused.
  if (*end != '\0' || n < -2147483647L || n > 2147483647L) return false;
  v = static_cast<int>(n);
  return true;
}

bool parse_answer(const std::string& s, BoxAnswer& a) {
  if (s == "ok")
    a = BoxAnswer::Ok;
  else if (s == "yes")
    a = BoxAnswer::Yes;
  else if (s == "no")
    a = BoxAnswer::No;
  else if (s == "cancel")
    a = BoxAnswer::Cancel;
  else
    return false;
  return true;
}

// c is left alone when the word is not in the table, so callers have to test the answer before
// using it.
bool parse_scroll(const std::string& s, ScrollCode& c) {
  static const std::pair<const char*, ScrollCode> names[] = {{"line-up", ScrollCode::LineUp},
                                                             {"line-down", ScrollCode::LineDown},
                                                             {"page-up", ScrollCode::PageUp},
                                                             {"page-down", ScrollCode::PageDown},
                                                             {"thumb", ScrollCode::ThumbPosition},
                                                             {"track", ScrollCode::ThumbTrack},
                                                             {"top", ScrollCode::Top},
                                                             {"bottom", ScrollCode::Bottom}};
  for (const auto& [n, code] : names)
    if (s == n) {
      c = code;
      return true;
    }
  return false;
}

// Splits "word rest": the first word and the text after the single space that follows it.
void split(const std::string& s, std::string& word, std::string& rest) {
  // Just one space is taken as the separator; further ones belong to the text. "type 5  hi" thus
  // leaves " hi", with its leading space, to be typed. Without a space the whole string is the
  // word and rest is empty.
  const size_t sp = s.find(' ');
  word = s.substr(0, sp);
  rest = sp == std::string::npos ? std::string() : s.substr(sp + 1);
}

// Recursive descent over the lines: block() reads a run of lines and step() handles one, calling
// block() again for a dialog's body. They share the cursor pos_, so an object parses its text
// once.
class Parser {
 public:
  Parser(const std::string& text, const std::string& name) : name_(name) {
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
      // load_file() reads in binary, so a file with CR LF line ends still carries the CR here;
      // left in place it would become part of the last argument.
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines_.push_back(l);
    }
  }

  bool parse(Steps& out, std::string& error) {
    const bool ok = block(out, /*in_dialog=*/false, /*depth=*/0);
    // The outermost block stops at a stray "end" without consuming it. Lines left over after a
    // successful block therefore mean exactly that mistake.
    if (ok && pos_ < lines_.size()) {
      line_ = static_cast<int>(pos_ + 1);
      return refuse("\"end\" without \"dialog\"", error);
    }
    // The nested calls record their message in error_ only; this hands it to the caller.
    if (!ok) error = error_;
    return ok;
  }

 private:
  // Answers false in every case, so that a caller can record the error and leave in one return
  // statement.
  bool refuse(const std::string& why, std::string& error) {
    error = error_ = name_ + ":" + std::to_string(line_) + ": " + why;
    return false;
  }
  bool refuse(const std::string& why) { return refuse(why, error_); }

  // Reads lines up to "end" (in a dialog block opened on line `opened`) or the end of the text.
  bool block(Steps& out, bool in_dialog, int depth, int opened = 0) {
    while (pos_ < lines_.size()) {
      std::string l = lines_[pos_];
      const size_t first = l.find_first_not_of(" \t");
      if (first == std::string::npos || l[first] == '#') {
        ++pos_;
        continue;
      }
      // Indentation goes here and trailing blanks just below, so a text that has to end in a tab
      // is written with \t, which is still two ordinary characters at this point.
      l = l.substr(first);
      line_ = static_cast<int>(pos_ + 1);
      while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) l.pop_back();
      // Only a line that is nothing but "end" closes a block; with further words it goes to step()
      // like any other line.
      if (l == "end") {
        if (!in_dialog) return true;  // reported by the caller
        ++pos_;
        return true;
      }
      Step s;
      s.line = static_cast<int>(pos_ + 1);
      s.what = l;
      // step() moves pos_ past the line, and for a dialog past its whole block, so this loop must
      // not advance it as well.
      if (!step(l, s, out, in_dialog, depth)) return false;
    }
    // A missing "end" shows only at the end of the text; the error names the line of the "dialog"
    // that was left open, where the mistake can be found.
    line_ = opened;
    if (in_dialog) return refuse("\"dialog\" block without \"end\"");
    return true;
  }

  // Checks one line and appends its step. "select 12 3" splits into cmd "select" and rest "12 3",
  // then a "12" and b "3". Arguments are checked now, and the lambdas hold copies of them because
  // the parser is gone when they run. A word used where its branch does not apply, such as "click"
  // outside a dialog or "escape" with an argument, falls through to "unknown line".
  bool step(const std::string& l, Step& s, Steps& out, bool in_dialog, int depth) {
    std::string cmd, rest;
    split(l, cmd, rest);
    std::string a, b;
    split(rest, a, b);
    int id = 0, n = 0;
    if (cmd == "dialog") {
      if (rest.empty()) return refuse("\"dialog\" needs a dialog name");
      // Bounds the recursion between block() and step(). The outermost lines have depth 0, so
      // seventeen nested blocks pass and the eighteenth is refused.
      if (depth > 16) return refuse("dialog blocks nested too deep");
      // The "dialog" line has to be consumed before the recursion, or the inner block would read
      // it again.
      ++pos_;
      // Shared because std::function needs copyable captures, and because the callback may run
      // after the list of steps being executed has gone.
      auto inner = std::make_shared<Steps>();
      if (!block(*inner, true, depth + 1, s.line)) return false;
      const std::string dname = rest;
      const int line = s.line;
      // Running a "dialog" line only registers the block and goes on with the lines after it. The
      // inner steps run when the callback is called, with the dialog as their window.
      s.run = [dname, inner, line](Window) {
        auto ran = std::make_shared<bool>(false);
        // Noted before the callback is registered, with a new flag for each run of the line, so
        // check_pending() can tell blocks that ran from blocks that did not.
        state().pending.push_back({line, dname, ran});
        automation::on_dialog(dname, [inner, ran](Window dlg) {
          *ran = true;
          run_steps(*inner, dlg);
        });
        return true;
      };
      out.push_back(std::move(s));
      return true;
    }
    // The other lines are one line long and are consumed here; "dialog" has done so above.
    ++pos_;
    if (cmd == "answer" || cmd == "policy") {
      BoxAnswer ans;
      // Tested before parse_answer(), which does not know "none" and would have the line refused.
      if (cmd == "policy" && rest == "none") {
        s.run = [](Window) {
          automation::set_box_policy(nullptr);
          return true;
        };
      } else if (!parse_answer(rest, ans)) {
        return refuse("\"" + cmd + "\" needs ok, yes, no or cancel");
      } else if (cmd == "answer") {
        s.run = [ans](Window) {
          automation::queue_box_answer(ans);
          return true;
        };
      } else {
        s.run = [ans](Window) {
          automation::set_box_policy([ans](const std::string&, const std::string&, BoxStyle) { return ans; });
          return true;
        };
      }
    } else if (cmd == "file") {
      // An empty path is what "file-cancel" queues to mean cancel, so "file" may not pass one by
      // accident.
      if (rest.empty()) return refuse("\"file\" needs a path (\"file-cancel\" cancels)");
      s.run = [rest](Window) {
        automation::queue_file_answer(rest);
        return true;
      };
    } else if (cmd == "file-cancel" && rest.empty()) {
      s.run = [](Window) {
        automation::queue_file_answer("");
        return true;
      };
    } else if (cmd == "popup") {
      if (!parse_int(rest, id) || id < 0) return refuse("\"popup\" needs a command number (0 cancels)");
      s.run = [id](Window) {
        automation::queue_popup_choice(id);
        return true;
      };
    } else if (cmd == "menu" || cmd == "command") {
      if (in_dialog && cmd == "menu") return refuse("\"menu\" belongs outside dialog blocks");
      // Keeps the number within sixteen bits: 65535 passes, 65536 is refused.
      if (!parse_int(rest, id) || id < 0 || id > 0xFFFF)
        return refuse("\"" + cmd + "\" needs a command number");
      if (cmd == "menu")
        s.run = [id](Window ctx) { return automation::menu_command(ctx, id); };
      else
        s.run = [id](Window ctx) {
          // The window may be gone by now, as an earlier line of the same block can have closed
          // it; the step then counts as failed.
          if (!is_window(ctx)) return false;
          detail::note_activity();
          send_message(ctx, Msg::Command, make_wparam(static_cast<unsigned>(id), 0), 0);
          return true;
        };
    } else if (cmd == "wait-idle" && rest.empty()) {
      s.run = [](Window) {
        automation::wait_idle();
        return true;
      };
    } else if (cmd == "wait") {
      if (!parse_int(rest, n) || n < 0) return refuse("\"wait\" needs milliseconds");
      s.run = [n](Window ctx) {
        // In a dialog block the time passes as in the dialog's own loop: its owner hears that it
        // is idle, so work driven from there (a download) goes on meanwhile.
        if (is_dialog(ctx)) {
          detail::LoopSpec spec;
          // "wait 0" in a dialog block runs the loop for 1 ms.
          spec.run_ms = std::max(n, 1);
          spec.idle_owner = detail::dialog_owner(ctx);
          spec.idle_source = IdleSource::Dialog;
          spec.idle_dialog = ctx;
          detail::run_loop(spec);
        } else {
          // Negative values were refused while parsing, so the cast cannot wrap.
          run_for(static_cast<unsigned>(n));
        }
        return true;
      };
    } else if (cmd == "capture-screen") {
      if (rest.empty()) return refuse("\"capture-screen\" needs a file name");
      s.run = [rest](Window) { return automation::capture_screen_png(rest); };
    } else if (cmd == "press") {
      // "press NAME ID": the user's click on a control of the open dialog NAME.
      const size_t sp = rest.find(' ');
      const std::string name = rest.substr(0, sp);
      if (sp == std::string::npos || name.empty() || !parse_int(rest.substr(sp + 1), n))
        return refuse("\"press\" needs a dialog name and a control id");
      // The dialog is looked up by name when the step runs, not taken from ctx, so the line also
      // works outside dialog blocks. If it is not open the step fails.
      s.run = [name, n](Window) {
        const Window dlg = automation::open_dialog(name);
        return dlg != 0 && automation::press(dlg, n);
      };
    } else if (cmd == "expect-apart") {
      // "expect-apart NAME NAME": two open dialogs whose frames do not overlap on the screen.
      const size_t sp = rest.find(' ');
      const std::string a = rest.substr(0, sp), b = sp == std::string::npos ? "" : rest.substr(sp + 1);
      // A space left in b means a third word, and the line takes exactly two names.
      if (a.empty() || b.empty() || b.find(' ') != std::string::npos)
        return refuse("\"expect-apart\" needs two dialog names");
      const int line = s.line;
      const std::string what = s.what;
      // Frames that only touch pass: one at x 0 with width 100 covers 0 to 99 and does not meet
      // another that starts at 100.
      s.run = [a, b, line, what](Window) {
        // Comes first so that the frames are measured after pending work has been handled.
        process_pending();
        QWidget* fa = frame_of(automation::open_dialog(a));
        QWidget* fb = frame_of(automation::open_dialog(b));
        if (!fa || !fb) {
          fail({line, what, {}}, "both dialogs must be open");
        } else if (fa->frameGeometry().intersects(fb->frameGeometry())) {
          const QRect ra = fa->frameGeometry(), rb = fb->frameGeometry();
          // Eight numbers of at most 11 characters and 25 of fixed text make 113, so the message
          // fits.
          char why[160];
          std::snprintf(why, sizeof why, "they overlap: %d,%d %dx%d and %d,%d %dx%d", ra.x(), ra.y(),
                        ra.width(), ra.height(), rb.x(), rb.y(), rb.width(), rb.height());
          fail({line, what, {}}, why);
        }
        return true;
      };
    } else if (cmd == "capture") {
      if (rest.empty()) return refuse("\"capture\" needs a file name");
      s.run = [rest](Window ctx) { return automation::capture_png(ctx, rest); };
    } else if (cmd == "expect-box") {
      const std::string want = unescape(rest);
      const int line = s.line;
      const std::string what = s.what;
      s.run = [want, line, what](Window) {
        const auto& boxes = automation::boxes();
        State& st = state();
        // Boxes are compared in the order shown. With two boxes, the first "expect-box" reads
        // index 0, the second index 1, and a third fails here.
        if (st.boxes_checked >= boxes.size()) {
          fail({line, what, {}}, "no further box was shown");
          return true;
        }
        // The index moves on even when the text differs, so one wrong box does not shift the
        // comparisons that follow.
        const std::string got = boxes[st.boxes_checked++].text;
        if (got != want) fail({line, what, {}}, "the box said \"" + got + "\"");
        return true;
      };
    } else if (cmd == "expect-boxes") {
      if (!parse_int(rest, n) || n < 0) return refuse("\"expect-boxes\" needs a count");
      const int line = s.line;
      const std::string what = s.what;
      s.run = [n, line, what](Window) {
        // Counts the whole list of boxes, including those "expect-box" has already compared.
        const size_t got = automation::boxes().size();
        if (got != static_cast<size_t>(n)) fail({line, what, {}}, std::to_string(got) + " boxes were shown");
        return true;
      };
    } else if (cmd == "key") {
      // "key X", "key ctrl+X", "key shift+X": one character; with Ctrl a letter gives its control code.
      std::string k = rest;
      std::uint32_t flags = 0;
      // Strips prefixes until none is left, so their order is free: "shift+ctrl+B" loses "shift+"
      // in the first pass and "ctrl+" in the second. The size tests keep at least one character,
      // which lets "ctrl++" mean Ctrl with the plus key.
      for (bool more = true; more;) {
        more = false;
        if (k.rfind("ctrl+", 0) == 0 && k.size() > 5) {
          flags |= kCtrl;
          k = k.substr(5);
          more = true;
        }
        if (k.rfind("shift+", 0) == 0 && k.size() > 6) {
          flags |= kShift;
          k = k.substr(6);
          more = true;
        }
      }
      // Counts bytes, so a character that takes several bytes in UTF-8 is refused.
      if (k.size() != 1) return refuse("\"key\" needs one character, as in \"key ctrl+B\"");
      int ch = static_cast<unsigned char>(k[0]);
      // Upper and lower case give the same code: B and b both become 2. A digit keeps its own code
      // and just carries the Ctrl flag.
      if ((flags & kCtrl) && std::isalpha(ch)) ch = std::toupper(ch) - 'A' + 1;
      s.run = [ch, flags](Window ctx) { return automation::key(ctx, ch, flags); };
    } else if (cmd == "escape" && rest.empty()) {
      s.run = [](Window ctx) {
        automation::escape(ctx);
        return true;
      };
    } else if (cmd == "quit") {
      if (in_dialog) return refuse("\"quit\" belongs outside dialog blocks");
      // Tells "quit 0", which ends with 0 whatever failed, from a bare "quit", whose code depends
      // on the failures.
      bool given = !rest.empty();
      if (given && !parse_int(rest, n)) return refuse("\"quit\" takes an exit code");
      s.run = [given, n](Window) {
        // Has to come before the exit code is worked out, so that a dialog that never opened turns
        // a bare "quit" into 1.
        check_pending();
        state().quit(given ? n : (state().failures ? 1 : 0));
        return true;
      };
    } else if (in_dialog && (cmd == "click" || cmd == "double-click")) {
      if (!parse_int(rest, id)) return refuse("\"" + cmd + "\" needs a control id");
      if (cmd == "click")
        s.run = [id](Window dlg) { return automation::click(dlg, id); };
      else
        s.run = [id](Window dlg) { return automation::double_click(dlg, id); };
    } else if (in_dialog && cmd == "type") {
      if (!parse_int(a, id)) return refuse("\"type\" needs a control id and the text");
      const std::string text = unescape(b);
      s.run = [id, text](Window dlg) { return automation::type(dlg, id, text); };
    } else if (in_dialog && cmd == "select") {
      if (!parse_int(a, id) || !parse_int(b, n)) return refuse("\"select\" needs a control id and an index");
      s.run = [id, n](Window dlg) { return automation::select(dlg, id, n); };
    } else if (in_dialog && cmd == "select-text") {
      // Unlike "type", which accepts an empty text, this line needs one to look for.
      if (!parse_int(a, id) || b.empty()) return refuse("\"select-text\" needs a control id and a text");
      const std::string text = unescape(b);
      s.run = [id, text](Window dlg) { return automation::select_text(dlg, id, text); };
    } else if (in_dialog && cmd == "scroll") {
      std::string code, pos;
      split(b, code, pos);
      ScrollCode sc;
      // An omitted position is passed on as 0.
      n = 0;
      if (!parse_int(a, id) || !parse_scroll(code, sc) || (!pos.empty() && !parse_int(pos, n)))
        return refuse(
            "\"scroll\" needs a control id, an action (line-up, line-down, page-up, page-down, top, "
            "bottom, thumb, track) and for thumb a position");
      s.run = [id, sc, n](Window dlg) { return automation::scroll(dlg, id, sc, n); };
    } else if (in_dialog && cmd == "mouse") {
      // mouse ID down|move|up|right-down|right-up X Y [shift] [ctrl] [held]
      std::istringstream words(b);
      std::string what, word;
      int x = 0, y = 0;
      std::uint32_t flags = 0;
      automation::Mouse action = automation::Mouse::Move;
      // "mouse 5 down 10 20 shift held" gives a "5", action Down, x 10 and y 20, and the loop
      // below adds the Shift and left button flags. A missing or non-numeric coordinate makes the
      // stream fail and the line is refused.
      bool ok = parse_int(a, id) && static_cast<bool>(words >> what >> x >> y);
      if (what == "down") {
        action = automation::Mouse::Down;
      } else if (what == "up") {
        action = automation::Mouse::Up;
      } else if (what == "right-down") {
        action = automation::Mouse::RightDown;
      } else if (what == "right-up") {
        action = automation::Mouse::RightUp;
      } else if (what != "move") {
        ok = false;
      }
      while (ok && words >> word) {
        if (word == "shift") {
          flags |= kShift;
        } else if (word == "ctrl") {
          flags |= kCtrl;
        } else if (word == "held") {
          flags |= kLeftButton;
        } else {
          ok = false;
        }
      }
      if (!ok)
        return refuse(
            "\"mouse\" needs a control id, down, move, up, right-down or right-up, x and y, and may add "
            "shift, ctrl, held");
      s.run = [id, action, x, y, flags](Window dlg) {
        return automation::mouse(dlg, id, action, x, y, flags);
      };
    } else if (in_dialog && cmd == "expect") {
      if (!parse_int(a, id)) return refuse("\"expect\" needs a control id and the text");
      const std::string want = unescape(b);
      const int line = s.line;
      const std::string what = s.what;
      s.run = [id, want, line, what](Window dlg) {
        // A control that does not exist is reported as a plain "failed", apart from a control that
        // holds the wrong text.
        if (!item(dlg, id)) return false;
        const std::string got = automation::text(dlg, id);
        if (got != want) fail({line, what, {}}, "the control holds \"" + got + "\"");
        return true;
      };
    } else if (in_dialog && cmd == "expect-checked") {
      if (!parse_int(a, id) || (b != "0" && b != "1"))
        return refuse("\"expect-checked\" needs a control id and 0 or 1");
      const bool want = b == "1";
      const int line = s.line;
      const std::string what = s.what;
      s.run = [id, want, line, what](Window dlg) {
        if (!item(dlg, id)) return false;
        if (is_checked(item(dlg, id)) != want) fail({line, what, {}}, want ? "not checked" : "checked");
        return true;
      };
    } else if (in_dialog && cmd == "expect-entries") {
      if (!parse_int(a, id)) return refuse("\"expect-entries\" needs a control id and the entries");
      const std::string want = unescape(b);
      const int line = s.line;
      const std::string what = s.what;
      s.run = [id, want, line, what](Window dlg) {
        const Window list = item(dlg, id);
        if (!list) return false;
        std::string got;
        // Entries are joined by line breaks with none at the end, so a list of "red" and "blue"
        // matches the script text red\nblue, and an empty list matches an empty text.
        for (int i = 0; i < list_count(list); ++i) got += (i ? "\n" : "") + list_text(list, i);
        if (got != want) fail({line, what, {}}, "the list holds \"" + got + "\"");
        return true;
      };
    } else if (in_dialog && cmd == "close" && rest.empty()) {
      s.run = [](Window dlg) { return automation::close(dlg); };
    } else if (auto ext = extensions().find(cmd); ext != extensions().end()) {
      // Copied while parsing: registering the word again later affects only scripts loaded after
      // that.
      const LineHandler handler = ext->second;
      const int line = s.line;
      const std::string what = s.what;
      s.run = [handler, rest, line, what](Window ctx) {
        std::string why;
        // A handler that gives no reason is reported as "failed". The step still answers true,
        // since the failure is counted here.
        if (!handler(ctx, rest, why)) fail({line, what, {}}, why.empty() ? "failed" : why);
        return true;
      };
    } else {
      return refuse("unknown line \"" + l + "\"");
    }
    out.push_back(std::move(s));
    return true;
  }

  std::string name_;
  std::vector<std::string> lines_;
  // Index of the next unread line, from 0; messages add 1.
  size_t pos_ = 0;
  int line_ = 0;  // the line being read, for errors
  std::string error_;
};

}  // namespace

// The first match in the arguments wins, and the environment is asked only when there is none. A
// "--script" in last place has no path after it and is passed over.
std::string path_from(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) return argv[i + 1];
    // 9 is the length of "--script=". With nothing after the sign the result is empty, and the
    // environment is not asked.
    if (std::strncmp(argv[i], "--script=", 9) == 0) return argv[i] + 9;
  }
  const char* env = std::getenv("QUOTIX_SCRIPT");
  return env ? env : "";
}

bool load_text(const std::string& text, const std::string& name, std::string& error) {
  // Parsed into a local list first, so a refused script leaves the loaded one and its counts
  // untouched.
  Steps steps;
  Parser p(text, name);
  if (!p.parse(steps, error)) return false;
  State& s = state();
  s.name = name;
  s.steps = std::move(steps);
  s.failures = 0;
  s.running = false;
  s.finished = false;
  s.boxes_checked = 0;
  s.pending.clear();
  return true;
}

bool load_file(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The path serves as the script's name, so messages begin with it and the line number.
  return load_text(text.str(), path, error);
}

void start(Window main) {
  // Set before the task is posted, so running() is true from the moment this returns although no
  // step has run yet.
  state().running = true;
  detail::post_task([main] {
    // A copy: a step may load another script.
    const Steps steps = state().steps;
    run_steps(steps, main);
    // Runs before finished is set, so blocks whose dialog never opened are already counted once
    // finished() answers true.
    check_pending();
    state().running = false;
    state().finished = true;
  });
}

bool start_from_environment(int argc, char** argv, Window main) {
  const std::string path = path_from(argc, argv);
  // Having no script is the normal case and not an error, so the caller carries on.
  if (path.empty()) return true;
  std::string error;
  if (!load_file(path, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  start(main);
  return true;
}

bool add_line(const std::string& word, LineHandler handler) {
  // A word with a space could not match, because split() cuts the line at its first space. An
  // empty handler would throw when its line ran.
  if (word.empty() || word.find(' ') != std::string::npos || !handler) return false;
  for (const char* own : kOwnWords)
    if (word == own) return false;
  // Registering the same word again replaces its handler.
  extensions()[word] = std::move(handler);
  return true;
}

void set_quit_handler(std::function<void(int)> handler) {
  // An empty handler brings the default back, so state().quit can be called without a test.
  state().quit = handler ? std::move(handler) : [](int code) { post_quit(code); };
}

// Counts from the last successful load, which sets it to zero.
int failures() {
  return state().failures;
}
bool running() {
  return state().running;
}
bool finished() {
  return state().finished;
}

}  // namespace ui::script
