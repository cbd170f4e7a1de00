// Automation: the one seam through which tests and unattended runs answer and drive the interface.
//
// Message boxes: every box is recorded; a queued answer (oldest first) or, failing that, the box
// policy answers it without showing it. On the offscreen platform a box nobody answers is answered
// with its first button (Ok / Yes) and a warning on stderr, so a headless run never hangs.
// Dialogs: an action queued for a dialog name runs once that dialog has opened (after InitDialog,
// inside its modal loop); the action drives it with click/type/select/... below, which go through
// the real controls and therefore reach the dialog procedure as the user's input would.
// Pop-up menus and file dialogs take queued answers too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace ui::automation {

struct BoxRecord {
  std::string caption;
  std::string text;
  BoxStyle style;
  BoxAnswer answer;
};

// --- message boxes
void queue_box_answer(BoxAnswer a);
int queued_box_answers();
const std::vector<BoxRecord>& boxes();
void clear_boxes();
// The unattended policy: answers every box not answered from the queue (empty function: none).
using BoxPolicy =
    std::function<BoxAnswer(const std::string& caption, const std::string& text, BoxStyle style)>;
void set_box_policy(BoxPolicy policy);
bool has_box_policy();
// Whether the offscreen platform answers unanswered boxes itself and cancels unanswered pop-up menus
// and file dialogs (on by default). Tests that click what is really shown switch it off.
void set_headless_answers(bool on);
int beeps();

// --- dialogs
using DialogAction = std::function<void(Window dlg)>;
// Runs action once, when a dialog of this template name next opens (names match exactly).
void on_dialog(const std::string& name, DialogAction action);
int pending_dialog_actions();
// Driving an open dialog. Each answers false when the control is missing, hidden-disabled or of the
// wrong kind.
bool click(Window dlg, int id);                                   // buttons (check boxes toggle)
bool double_click(Window dlg, int id);                            // list boxes: the selected entry
bool type(Window dlg, int id, const std::string& text);           // edits and drop-downs with edit
bool select(Window dlg, int id, int index);                       // list boxes and drop-downs, as the user
bool select_text(Window dlg, int id, const std::string& prefix);  // the first entry with this prefix
bool scroll(Window dlg, int id, ScrollCode code, int thumb = 0);
std::string text(Window dlg, int id);
// The mouse over a control, at (x, y) in the control's pixels, as a real mouse event: a disabled
// control passes it on to its dialog, as the user's mouse would. flags: kShift, kCtrl, and for
// a move kLeftButton held. False when the control is missing or hidden.
enum class Mouse { Down, Move, Up, RightDown, RightUp };
bool mouse(Window dlg, int id, Mouse action, int x, int y, std::uint32_t flags = 0);
bool close(Window dlg);  // the close request (as the title bar's close box)
// A left click at the middle of control id of dlg as the user's mouse gives it, through the window
// system: it reaches the control only when no modal window blocks dlg. The dialog procedure has
// handled it when this returns. False when the control is missing or not shown.
bool press(Window dlg, int id);
// The running dialog of this template name (the innermost when several are), or 0.
Window open_dialog(const std::string& name);

// --- keys
// A character typed with key flags (kCtrl, kShift): the character hook sees it first, then, unless it
// swallowed it, w (0: the window with the focus) gets Char. False when nobody took it.
bool key(Window w, int ch, std::uint32_t flags = 0);
// The Escape key: take_escape() reports it, and an open dialog w (when given) gets the close request.
void escape(Window w = 0);

// --- pop-up menus and file dialogs
void queue_popup_choice(int id);                  // 0 = cancel the menu
void queue_file_answer(const std::string& path);  // "" = cancel the dialog
int queued_file_answers();

// --- cursors
// Every cursor the program set since the last reset, in order (busy spells show as Hourglass
// followed by what came back).
const std::vector<Cursor>& cursors();

// --- the program
// Sends Command(id) as the menu bar would; false when w has no such enabled menu item.
bool menu_command(Window w, int id);
// Delivers everything waiting (Qt events and queued messages) until nothing is left.
void wait_idle();
// Saves what the screen shows (every window, with the window manager's frames) as PNG.
bool capture_screen_png(const std::string& path);
// Saves the window (frame, with its children) as PNG.
bool capture_png(Window w, const std::string& path);
// Clears every queue, record and policy (tests call it in their fixtures).
void reset();

}  // namespace ui::automation
