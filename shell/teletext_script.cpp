// Automation script lines that drive and read the teletext window.
#include "shell/teletext_script.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/capture.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/script.h"
#include "platform/ui/window_dc.h"
#include "shell/shell_state.h"
#include "shell/teletext_controls.h"
#include "teletext/browse.h"
#include "teletext/recording_file.h"
#include "teletext/tele_state.h"
#include "teletext/teletext_view.h"

namespace {

// Lets automation scripts type into, click, read and wait on the teletext window. The register
// function binds each script word to a handler, which gets the rest of the line as text and
// reports failure by returning false, with why as the place for the reason. The handlers hold no
// state between lines and work on the shell's globals, such as hwndMain, hWndInput and TPage.
// Lines that wait go through run_until, which keeps the program running in short steps, so the
// awaited page or recording can arrive while the script line is still pending.
constexpr unsigned kWaitStepMs = 20;

using Line = bool (*)(const std::string& rest, std::string& why);

// The script runner also passes a window, which is dropped here because the handlers reach their
// windows through the shell's globals. The lambda copies the plain function pointer, so nothing
// has to outlive this call.
void add(const char* word, Line line) {
  ui::script::add_line(
      word, [line](ui::Window, const std::string& rest, std::string& why) { return line(rest, why); });
}

// Success needs why to be empty on entry, since a failed close is noticed only through the text it
// leaves there. Zero bytes count as success and leave an empty file.
bool write_bytes(const std::string& path, const void* data, size_t n, std::string& why) {
  FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(data, 1, n, f) == n;
  // Buffered data may reach the disk only at the close, so a close that fails makes the whole
  // write fail even after a full fwrite.
  if (f && std::fclose(f) != 0) why = "cannot write " + path;
  if (!ok) why = "cannot write " + path;
  return ok && why.empty();
}

// Runs the program until done() holds or ms pass; the answer of done().
template <typename Done>
bool run_until(unsigned ms, Done done) {
  // The condition is tested before the first step, so a time of 0 still gives one test. Time is
  // counted in nominal steps, not read from a clock: 50 ms runs three steps of 20, as 0, 20 and 40
  // are below 50 and 60 is not.
  for (unsigned waited = 0; !done(); waited += kWaitStepMs) {
    // Once the main window is gone no further step is run, and the last answer of done() decides.
    if (waited >= ms || !ui::is_window(hwndMain)) return done();
    ui::run_for(kWaitStepMs);
  }
  return true;
}

// Both tests are needed: the flag says the view is switched on, the handle that its window still
// exists.
bool window_on(std::string& why) {
  if (bTele && ui::is_window(hTeleWin)) return true;
  why = "the teletext window is not on";
  return false;
}

bool page_box(const std::string& rest, std::string& why) {
  if (!window_on(why)) return false;
  return ui::set_text(hWndInput, rest);
}

// The comparison is exact, spaces included, and a mismatch reports what the box really holds.
bool expect_page_box(const std::string& rest, std::string& why) {
  if (!window_on(why)) return false;
  const std::string got = ui::get_text(hWndInput);
  if (got == rest) return true;
  why = "the page-number box reads \"" + got + "\"";
  return false;
}

bool dblclick(const std::string& rest, std::string& why) {
  std::istringstream in(rest);
  int x = 0, y = 0;
  QWidget* main = ui::widget_of(hwndMain);
  if (!(in >> x >> y) || main == nullptr) {
    why = "needs X and Y in the main window";
    return false;
  }
  // Coordinates are those of the main window, and childAt finds the innermost visible child there.
  // A point over bare main window gives null, so the main window itself becomes the target.
  QWidget* target = main->childAt(x, y);
  if (target == nullptr) target = main;
  const QPointF local = target->mapFrom(main, QPointF(x, y));
  QMouseEvent e(QEvent::MouseButtonDblClick, local, target->mapToGlobal(local), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack and
  // the handler has finished when the line returns.
  QApplication::sendEvent(target, &e);
  return true;
}

// "PAGE" or "PAGE/SUB": the sub-code's digits are hexadecimal as the broadcast writes them.
bool parse_page(const std::string& s, int& page, int& sub) {
  // Without a slash, find gives npos and substr takes the whole text as the page. For example,
  // "120/12" gives page 120 and sub 18 (hexadecimal 12), while plain "120" leaves sub at -1,
  // meaning any sub-code. "120/" is refused.
  const size_t slash = s.find('/');
  const std::string number = s.substr(0, slash);
  char* end = nullptr;
  page = static_cast<int>(std::strtol(number.c_str(), &end, 10));
  if (number.empty() || *end) return false;
  sub = -1;
  if (slash == std::string::npos) return true;
  const std::string code = s.substr(slash + 1);
  sub = static_cast<int>(std::strtol(code.c_str(), &end, 16));
  return !code.empty() && !*end;
}

bool hold_on(const std::string& rest, std::string& why) {
  std::istringstream in(rest);
  std::string which;
  unsigned ms = 0;
  int page = 0, sub = -1;
  if (!(in >> which >> ms) || !parse_page(which, page, sub)) {
    why = "needs PAGE[/SUB] and a time in ms";
    return false;
  }
  if (!window_on(why)) return false;
  // The counter is noted first so that only a page shown after this line starts can match; one
  // already on screen does not count until it is shown again.
  const unsigned before = tele_pages_shown;
  const bool shown = run_until(ms, [&] {
    // With a sub-code given, a page replayed from the recording is not accepted, only a live one.
    // Without it, either will do.
    return tele_pages_shown != before && FindPagPos(TPage.text) == page &&
           (sub < 0 || (!tele_page_recorded && tele_subcode == sub));
  });
  if (!shown) {
    why = "the view did not show " + which + " within " + std::to_string(ms) + " ms";
    return false;
  }
  // DoHold is called only when the view is not held yet, so a hold already in force is left alone.
  if (!bHold) DoHold();
  return true;
}

bool wait_recorded(const std::string& rest, std::string& why) {
  std::istringstream in(rest);
  long n = 0;
  unsigned ms = 0;
  if (!(in >> n >> ms)) {
    why = "needs a number of pages and a time in ms";
    return false;
  }
  // The recording is opened anew at each poll, so pages added meanwhile are counted, and one that
  // cannot be opened counts as 0 pages.
  const auto images = [] {
    RecordingReader r;
    return r.open(recording_name(TeleChans)) ? r.images() : 0L;
  };
  if (run_until(ms, [&] { return images() >= n; })) return true;
  why = "the recording holds " + std::to_string(images()) + " pages";
  return false;
}

bool review_scroll(const std::string& rest, std::string& why) {
  static const std::pair<const char*, ui::ScrollCode> names[] = {{"line-up", ui::ScrollCode::LineUp},
                                                                 {"line-down", ui::ScrollCode::LineDown},
                                                                 {"page-up", ui::ScrollCode::PageUp},
                                                                 {"page-down", ui::ScrollCode::PageDown},
                                                                 {"thumb", ui::ScrollCode::ThumbPosition},
                                                                 {"track", ui::ScrollCode::ThumbTrack},
                                                                 {"top", ui::ScrollCode::Top},
                                                                 {"bottom", ui::ScrollCode::Bottom}};
  std::istringstream in(rest);
  std::string action;
  int pos = 0;
  in >> action >> pos;
  // The action is matched before the review bar is looked for, so a misspelt action gets the usage
  // message even when no bar exists. A missing POS leaves pos at 0.
  for (const auto& [name, code] : names) {
    if (action != name) continue;
    if (!ui::is_window(hWndScroll)) {
      why = "there is no review bar (On Air)";
      return false;
    }
    // Each action is followed by EndScroll with the same position, the way a real scroll bar
    // closes a movement.
    for (ui::ScrollCode c : {code, ui::ScrollCode::EndScroll})
      ui::send_message(hwndMain, ui::Msg::VScroll,
                       ui::make_wparam(static_cast<unsigned>(c), static_cast<unsigned>(pos)),
                       static_cast<ui::LParam>(hWndScroll));
    return true;
  }
  why = "needs an action: line-up, line-down, page-up, page-down, top, bottom, thumb POS, track POS";
  return false;
}

// Takes the page buffer as it stands, without asking for the teletext window to be on.
bool save_page(const std::string& rest, std::string& why) {
  return write_bytes(rest, TPage.text, sizeof TPage.text, why);
}

bool save_view(const std::string& rest, std::string& why) {
  if (!window_on(why)) return false;
  const ui::Surface* s = ui::surface_of(hTeleWin);
  if (s && ui::capture_surface_png(*s, rest)) return true;
  why = "cannot write " + rest;
  return false;
}

bool clipboard_text(const std::string& rest, std::string& why) {
  const std::string t = ui::clipboard_text();
  return write_bytes(rest, t.data(), t.size(), why);
}

bool clipboard_data(const std::string& rest, std::string& why) {
  // Only the first space separates, so the file name may contain spaces but the format name may
  // not.
  const size_t sp = rest.find(' ');
  if (sp == std::string::npos) {
    why = "needs a format name and a file";
    return false;
  }
  const std::vector<unsigned char> d = ui::clipboard_data(ui::register_clipboard_format(rest.substr(0, sp)));
  // No data is a failure here, unlike clipboard_text, which writes an empty file.
  if (d.empty()) {
    why = "the clipboard holds nothing in " + rest.substr(0, sp);
    return false;
  }
  return write_bytes(rest.substr(sp + 1), d.data(), d.size(), why);
}

}  // namespace

void register_teletext_script_lines() {
  add("page-box", page_box);
  add("expect-page-box", expect_page_box);
  add("dblclick", dblclick);
  add("hold-on", hold_on);
  add("wait-recorded", wait_recorded);
  add("review-scroll", review_scroll);
  add("save-page", save_page);
  add("save-view", save_view);
  add("clipboard-text", clipboard_text);
  add("clipboard-data", clipboard_data);
}
