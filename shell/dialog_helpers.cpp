// The shared dialog helpers over the window layer.
#include "shell/dialog_helpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "shell/report.h"
#include "shell/shell_state.h"
#include "shell/stop_request.h"
#include "shell/unattended.h"
#include "state/startup_mode.h"

namespace {

// Wraps the window layer for dialog procedures. Most message helpers build one text and pass it to
// alert, while q_alert asks; when bOffLine is set or a stop is requested, they log through log_box
// instead of opening a box. The field helpers convert between control text and values, with
// fallbacks for null or empty text. scroll and check_scroll both map a value onto a bar's thumb
// position, but only scroll reads and updates the shared lastpage.
constexpr const char* kCaption = "Quotix";

// Boxes and questions of an unattended run: logged (text window and "autoread.log"), never shown.
void log_box(const std::string& text, const char* answer) {
  std::string line = "Message: " + text;
  if (answer) line += std::string(" - ") + answer;
  WriteWin(line + "\r\n");
}

// A box belongs to the dialog it comes from (it blocks that one, not the other dialogs open),
// or to the main window.
ui::Window owner() {
  if (const ui::Window dlg = ui::innermost_dialog()) return dlg;
  // Without a dialog or a live main window the box gets no owner.
  return ui::is_window(hwndMain) ? hwndMain : 0;
}

// A single slot, so busy_mouse and arrow_mouse must be paired without nesting: a second busy_mouse
// would save the hourglass itself.
ui::Cursor g_saved_cursor = ui::Cursor::Arrow;

}  // namespace

void alert(const char* text) {
  if (text == nullptr) return;
  WriteStatus(text);
  // A requested stop counts like an unattended run, so no box waits for a click while work is
  // being stopped. The status line has been written by then in either case.
  if (bOffLine || stop_requested()) {
    log_box(text, nullptr);
    return;
  }
  ui::message_box(owner(), text, kCaption, {ui::BoxIcon::Information, ui::BoxButtons::Ok});
}

// Null text answers 0, the same as No, and no question is shown or logged.
int q_alert(const char* text) {
  if (text == nullptr) return 0;
  if (bOffLine || stop_requested()) {
    const bool yes = unattended_answer(text);
    log_box(text, yes ? "Yes" : "No");
    return yes ? 1 : 0;
  }
  return ui::message_box(owner(), text, kCaption, {ui::BoxIcon::Question, ui::BoxButtons::YesNo}) ==
                 ui::BoxAnswer::Yes
             ? 1
             : 0;
}

// Unlike alert, this leaves the status line alone; in the log the caption is put before the text.
void caption_alert(const std::string& caption, const std::string& text, ui::BoxIcon icon) {
  if (bOffLine || stop_requested()) {
    log_box(caption + ": " + text, nullptr);
    return;
  }
  ui::message_box(owner(), text, caption, {icon, ui::BoxButtons::Ok});
}

void salert(const char* a, const char* b) {
  alert(std::string(a ? a : "") + " " + (b ? b : ""));
}
void ialert(const char* a, int v) {
  alert(std::string(a ? a : "") + " " + std::to_string(v));
}
void ilalert(const char* a, long v) {
  alert(std::string(a ? a : "") + " " + std::to_string(v));
}
void falert(const char* a, double v) {
  char buf[64];
  // Prints six decimals, so 1.5 becomes 1.500000; a number too long for the buffer is cut, not
  // overrun.
  std::snprintf(buf, sizeof buf, "%f", v);
  alert(std::string(a ? a : "") + " " + buf);
}

void pputs(ui::Window dlg, int id, const char* text) {
  ui::set_item_text(dlg, id, text ? text : "");
}
void pputi(ui::Window dlg, int id, int v) {
  ui::set_item_text(dlg, id, std::to_string(v));
}
void pputd(ui::Window dlg, int id, DayNumber v) {
  ui::set_item_text(dlg, id, date_field_text(v));
}

std::string real_text(double v) {
  if (std::fabs(v) < 1e-10) return "0.00";
  // Caps the positive side only. A huge negative number goes on to snprintf, which keeps at most
  // 63 characters.
  if (v > 1e10) return "9999";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
void pputf(ui::Window dlg, int id, double v) {
  ui::set_item_text(dlg, id, real_text(v));
}

float FNval(ui::Window dlg, int id) {
  const std::string t = ui::get_item_text(dlg, id);
  // The cast keeps bytes from 128 up from turning negative and being taken for control characters.
  if (t.empty() || static_cast<unsigned char>(t[0]) < 32) return 0.0f;
  return static_cast<float>(std::strtod(t.c_str(), nullptr));
}

// Reads leading digits only: "12.9" gives 12. Text without a number gives 0, which a caller cannot
// tell from a typed 0.
int FNival(ui::Window dlg, int id) {
  const std::string t = ui::get_item_text(dlg, id);
  return t.empty() ? 0 : std::atoi(t.c_str());
}

DayNumber FNdate(ui::Window dlg, int id) {
  return date_from_field_text(ui::get_item_text(dlg, id).c_str());
}

int FNstr(ui::Window dlg, int id, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  const std::string t = ui::get_item_text(dlg, id);
  // Size 0 was turned away above, so size - 1 cannot wrap. With size 8, a text of 10 characters is
  // stored as 7 and the terminator.
  const size_t n = t.size() < size - 1 ? t.size() : size - 1;
  std::memcpy(buffer, t.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

bool cputs(ui::Window dlg, int id, const char* text) {
  const ui::Window c = ui::item(dlg, id);
  const int i = ui::list_find_prefix(c, text ? text : "");
  if (i < 0) return false;
  return ui::list_select(c, i);
}

int FNcstr(ui::Window dlg, int id, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  const ui::Window c = ui::item(dlg, id);
  const int sel = ui::list_selection(c);
  // No selection becomes an empty string, so the buffer is still terminated and 0 is returned.
  const std::string t = sel >= 0 ? ui::list_text(c, sel) : std::string();
  const size_t n = t.size() < size - 1 ? t.size() : size - 1;
  std::memcpy(buffer, t.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

void select(ui::Window dlg, int id) {
  ui::set_check(ui::item(dlg, id), true);
}
void deselect(ui::Window dlg, int id) {
  ui::set_check(ui::item(dlg, id), false);
}
void hide(ui::Window dlg, int id) {
  ui::show_window(ui::item(dlg, id), false);
}
void unhide(ui::Window dlg, int id) {
  ui::show_window(ui::item(dlg, id), true);
}
void EnableControl(ui::Window dlg, int id) {
  ui::enable_window(ui::item(dlg, id), true);
}
void DisableControl(ui::Window dlg, int id) {
  ui::enable_window(ui::item(dlg, id), false);
}

// Subtracts the origin control's corner, so the result does not change when the dialog is moved: a
// control at 130, 90 with the origin at 100, 50 gives 30, 40. On false, r is left untouched.
bool getsize(ui::Window dlg, int id, ui::Rect& r) {
  const ui::Window c = ui::item(dlg, id), o = ui::item(dlg, kSizeOriginControl);
  if (!c || !o) return false;
  const ui::Rect rc = ui::window_rect(c), ro = ui::window_rect(o);
  r = {rc.x - ro.x, rc.y - ro.y, rc.w, rc.h};
  return true;
}

bool putsize(ui::Window dlg, int id, const ui::Rect& r) {
  const ui::Window c = ui::item(dlg, id), o = ui::item(dlg, kSizeOriginControl);
  if (!c || !o) return false;
  const ui::Rect ro = ui::window_rect(o);
  return ui::move_window(c, {r.x + ro.x, r.y + ro.y, r.w, r.h});
}

int init_list(ui::Window w, int mode) {
  if (init_list_hook) return init_list_hook(w, mode);
  WriteStatus("The share list is not available in this version");
  return 0;
}

ui::LParam init_proc(ui::Window w, const char* name, ui::WindowProc proc, ui::LParam param) {
  return ui::dialog_box(name ? name : "", w, std::move(proc), param);
}

int popup_menu(ui::Window w, const char* name) {
  return ui::track_popup(w, name ? name : "", true);
}

// Works out the new value, stores it, then places the thumb. The caller must set lastpage to the
// bar's current value first, because the bars share it.
int scroll(ui::ScrollCode code, ui::Window bar, int thumb, int min, int max, int step, int* value) {
  if (value == nullptr) return 0;
  int lo = 0, hi = 0;
  ui::scroll_range(bar, lo, hi);
  if (lo == hi) {
    // Gives three thumb positions per value when min is 0. With max 0 the range stays empty, which
    // the later min and max tests guard against dividing by.
    hi = 3 * max;
    ui::set_scroll_range(bar, 0, hi);
    lo = 0;
  }
  int v = *value;
  switch (code) {
    case ui::ScrollCode::LineUp:
      v = v - 1 < min ? min : v - 1;
      break;
    case ui::ScrollCode::LineDown:
      v = v + 1 > max ? max : v + 1;
      break;
    case ui::ScrollCode::PageUp:
      v = v - step < min ? min : v - step;
      break;
    case ui::ScrollCode::PageDown:
      v = v + step > max ? max : v + step;
      break;
    case ui::ScrollCode::Top:
      v = min;
      break;
    case ui::ScrollCode::Bottom:
      v = max;
      break;
    // Scales the thumb back to a value, rounding down: thumb 151 on 0..300 with values 0..100
    // gives 15100 / 300 = 50.
    case ui::ScrollCode::ThumbPosition:
      // An empty range or min = max leaves a single value.
      v = (hi == lo || max == min) ? min : min + (max - min) * (thumb - lo) / (hi - lo);
      break;
    default:
      break;
  }
  *value = v;
  const int pos = max == min ? lo : ((hi - lo) / (max - min)) * (v - min) + lo;
  // value has already been written at this point, so a return of 0 does not mean that it is
  // untouched.
  if (pos == ui::scroll_pos(bar) || v == lastpage) return 0;
  ui::set_scroll_pos(bar, pos);
  lastpage = v;
  return 1;
}

// Neither limits value to min..max nor touches lastpage, so callers pass a value already in range.
void check_scroll(ui::Window /*dlg*/, ui::Window bar, int min, int max, int value) {
  int lo = 0, hi = 0;
  ui::scroll_range(bar, lo, hi);
  if (lo == hi) {
    lo = 0;
    hi = 3 * max;
    ui::set_scroll_range(bar, lo, hi);
  }
  // Multiplying before dividing puts max exactly on hi: values 30..100 on 0..300 give 70 * 300 /
  // 70 = 300 for 100.
  const int pos = max == min ? lo : (value - min) * (hi - lo) / (max - min) + lo;
  ui::set_scroll_pos(bar, pos);
}

void busy_mouse() {
  g_saved_cursor = ui::set_cursor(ui::Cursor::Hourglass);
}
void arrow_mouse() {
  ui::set_cursor(g_saved_cursor);
}
void cross_mouse() {
  ui::set_cursor(ui::Cursor::Cross);
}
