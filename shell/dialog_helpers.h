// The shared dialog helpers: message boxes, control fields, control states, launchers, cursors.
//
// Every module's dialog procedures use these, so a box, a field or a scroll bar behaves the same
// everywhere. Controls are addressed by dialog and id.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "store/dates.h"

// --- messages, captioned "Quotix". Unattended (auto-load) runs show nothing: every box goes to
// the text window and "autoread.log", and a question takes its answer from shell/unattended.h.
void alert(const char* text);  // information box; the text also goes to the status line
inline void alert(const std::string& text) {
  alert(text.c_str());
}
int q_alert(const char* text);  // Yes/No question: 1 for Yes, 0 for No
inline int q_alert(const std::string& text) {
  return q_alert(text.c_str());
}
void salert(const char* a, const char* b);  // "%s %s"
void ialert(const char* a, int v);          // "%s %d"
void ilalert(const char* a, long v);        // "%s %ld"
void falert(const char* a, double v);       // "%s %f"
// A box of another caption and icon (the "WARNING" of the file dialogs, "Out of memory.").
void caption_alert(const std::string& caption, const std::string& text, ui::BoxIcon icon);

// --- control fields
void pputs(ui::Window dlg, int id, const char* text);
void pputi(ui::Window dlg, int id, int v);        // "%d"
void pputd(ui::Window dlg, int id, DayNumber v);  // the date's text form, "No Date" for 0
void pputf(ui::Window dlg, int id, double v);     // "%.2f"; |v| < 1e-10 shows 0.00, v > 1e10 shows 9999
std::string real_text(double v);                  // the text pputf shows
float FNval(ui::Window dlg, int id);              // 0 when empty or beginning with a control character
int FNival(ui::Window dlg, int id);               // 0 when empty
DayNumber FNdate(ui::Window dlg, int id);         // 0 for "No Date"
// Reads a control's text into buffer (size bytes): as much of it as the buffer holds (size - 1
// characters and the terminator), so a text shown from the buffer reads back unchanged and a
// new text keeps all that fits. Returns the characters stored.
int FNstr(ui::Window dlg, int id, char* buffer, size_t size);
// Selects the first entry of a drop-down list that begins with text (case ignored); false when none.
bool cputs(ui::Window dlg, int id, const char* text);
// The selected entry's text into buffer (size bytes); empty when none is selected.
int FNcstr(ui::Window dlg, int id, char* buffer, size_t size);

// --- control states
void select(ui::Window dlg, int id);    // check a button
void deselect(ui::Window dlg, int id);  // uncheck it
void hide(ui::Window dlg, int id);
void unhide(ui::Window dlg, int id);
void EnableControl(ui::Window dlg, int id);
void DisableControl(ui::Window dlg, int id);
// A control's rectangle relative to control 501's top left corner, and back.
bool getsize(ui::Window dlg, int id, ui::Rect& r);
bool putsize(ui::Window dlg, int id, const ui::Rect& r);
constexpr int kSizeOriginControl = 501;

// --- launchers
// The share list in one of its modes; until it is built, says so and returns 0.
int init_list(ui::Window w, int mode);
// The share list's launcher, installed by the share list module.
inline int (*init_list_hook)(ui::Window w, int mode) = nullptr;
// Any other modal dialog by template name with its procedure; the dialog's result.
ui::LParam init_proc(ui::Window w, const char* name, ui::WindowProc proc, ui::LParam param);
// A named pop-up menu at the pointer; its choice is sent to w. Returns the choice, 0 when none.
int popup_menu(ui::Window w, const char* name);

// --- scroll bars
// The value last set through scroll.
inline int lastpage = 0;
// Moves value by the scroll code within min..max (step for the page codes), then places the thumb.
// 1 when the value changed and the thumb moved, else 0. An empty range becomes 0 .. 3 x max.
int scroll(ui::ScrollCode code, ui::Window bar, int thumb, int min, int max, int step, int* value);
// Places the thumb for value within min..max (at the range start when min = max).
void check_scroll(ui::Window dlg, ui::Window bar, int min, int max, int value);

// --- cursors
void busy_mouse();   // hourglass, remembering the cursor it replaces
void arrow_mouse();  // the remembered cursor again
void cross_mouse();  // cross-hair
