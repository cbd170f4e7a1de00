// Window handles, messages, window procedures, the message queue, timers and the message loop.
//
// The program is written as window procedures that receive numbered messages; this module is the
// windowing system under them, on Qt Widgets. Everything runs on the one GUI thread. A handle is a
// small number (0 = no window) so a stale handle is refused instead of dereferenced.
//
// Messages: send_message() calls the procedure at once and returns its answer; post_message() queues
// and the running message loop (run_message_loop, or a modal dialog's loop) delivers it later.
// Timer messages come from the same loops, also while any modal dialog or pop-up menu runs. Under
// a fake clock (platform::ScopedFakeClock) a loop with nothing else to do advances the clock to the
// next timer instead of waiting, so timer-driven work runs instantly in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace ui {

// A window, dialog or control. 0 means none.
using Window = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;

// Message numbers. Program-defined messages start at User (0x400): user_message(n).
enum class Msg : std::uint32_t {
  Create = 1,    // lparam = the creation parameter of create_window
  Destroy = 2,   // the window is about to go; its children are already gone
  Size = 5,      // lparam = make_lparam(client width, client height)
  SetFocus = 7,  // the window received the keyboard focus
  KillFocus = 8,
  Paint = 15,          // draw with get_dc(window); the surface is shown after the procedure returns.
                       // wparam 1: the whole window is repainted (shown, resized, invalidate());
                       // 0: a part is, under a child that changed, or for a capture
  Close = 16,          // close request (title bar, Escape in a dialog); default: destroy / end dialog 2
  Char = 0x102,        // wparam = character code (Ctrl+A = 1), lparam = key flags
  InitDialog = 0x110,  // lparam = the dialog parameter of dialog_box; answer 1 to keep the focus choice
  Command = 0x111,     // wparam = make_wparam(id, notification), lparam = the source control (0: menu)
  Timer = 0x113,       // wparam = timer id
  HScroll = 0x114,     // wparam = make_wparam(ScrollCode, thumb position), lparam = the scroll bar
  VScroll = 0x115,
  EnterIdle = 0x121,  // to a modal dialog's owner: wparam = IdleSource, lparam = the dialog or 0
  MouseMove = 0x200,  // wparam = key flags, lparam = make_lparam(x, y) in client pixels
  LButtonDown = 0x201,
  LButtonUp = 0x202,
  LButtonDblClk = 0x203,
  RButtonDown = 0x204,  // the right button, as the left one (a context menu)
  RButtonUp = 0x205,
  User = 0x400,
};
constexpr Msg user_message(std::uint32_t n) {
  return static_cast<Msg>(0x400 + n);
}

// Key flags of mouse and character messages (wparam of mouse messages, lparam of Char).
enum KeyFlag : std::uint32_t { kLeftButton = 1, kShift = 4, kCtrl = 8 };

enum class IdleSource : WParam { Dialog = 0, Menu = 2 };

// Scroll bar actions, in the low word of HScroll / VScroll.
enum class ScrollCode : std::uint16_t {
  LineUp = 0,
  LineDown = 1,
  PageUp = 2,
  PageDown = 3,
  ThumbPosition = 4,  // the thumb was released at the position in the high word
  ThumbTrack = 5,     // the thumb is being dragged
  Top = 6,
  Bottom = 7,
  EndScroll = 8,
};

// Notification codes of Command messages from controls (high word of wparam). 0 = clicked, as a menu.
enum class Notify : std::uint16_t {
  Clicked = 0,        // buttons
  DoubleClicked = 1,  // buttons, list boxes, drop-down lists
  Changed = 2,        // edits: the text changed (also when set by the program)
  SelChange = 3,      // list boxes and drop-down lists: the user chose another entry
  CloseUp = 4,        // drop-down lists: the list closed (after a choice, even the same one)
  EditChange = 5,     // drop-down lists with edit: the user typed
  SetFocus = 6,
  KillFocus = 7,
  ErrSpace = 8,  // multi-line edit: the text cannot grow
};

constexpr WParam make_wparam(unsigned low, unsigned high) {
  return static_cast<WParam>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr LParam make_lparam(int low, int high) {
  return static_cast<LParam>(static_cast<std::uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr unsigned low_word(std::uintptr_t v) {
  return static_cast<unsigned>(v & 0xFFFFu);
}
constexpr unsigned high_word(std::uintptr_t v) {
  return static_cast<unsigned>((v >> 16) & 0xFFFFu);
}
// Signed coordinates out of a mouse lparam.
constexpr int x_of(LParam lp) {
  return static_cast<std::int16_t>(lp & 0xFFFF);
}
constexpr int y_of(LParam lp) {
  return static_cast<std::int16_t>((lp >> 16) & 0xFFFF);
}
// Parts of a Command message.
constexpr int command_id(WParam wp) {
  return static_cast<int>(low_word(wp));
}
constexpr Notify command_code(WParam wp) {
  return static_cast<Notify>(high_word(wp));
}

// A window procedure. Dialog procedures answer 1 for a message they handled and 0 to leave it to the
// dialog's default handling; for other windows the answer goes back to the sender, and a procedure
// passes what it does not handle to default_window_proc().
using WindowProc = std::function<LParam(Window, Msg, WParam, LParam)>;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Window styles of create_window (bits).
enum WindowStyle : std::uint32_t {
  kBorder = 1,    // a thin frame (child windows)
  kDisabled = 2,  // takes no input
  kHidden = 4,    // created hidden (top-level windows are shown by show_window)
};

// Creates a window. parent 0 makes a top-level window (a frame with a client area of rect's size,
// created hidden); otherwise a child at rect in the parent's client pixels. The procedure gets
// Create with create_param before this returns. Returns 0 on failure (unknown parent).
Window create_window(WindowProc proc, const std::string& caption, const Rect& rect, Window parent = 0,
                     int id = 0, std::uint32_t style = 0, LParam create_param = 0);
// Sends Destroy to the window's children (deepest first) and to the window, then removes them all.
// Destroying the window of a running modal dialog ends that dialog with result 0.
bool destroy_window(Window w);
// The default handling: Close destroys the window; everything else answers 0.
LParam default_window_proc(Window w, Msg msg, WParam wp, LParam lp);
// Replaces a window's procedure (returns the old one; empty for an unknown window).
WindowProc set_window_proc(Window w, WindowProc proc);

bool is_window(Window w);
Window parent_of(Window w);
int control_id(Window w);
// The window of a Qt widget made by this module (the widget or its nearest made ancestor), or 0.
Window window_of(QWidget* widget);
// The widget of a window (for controls the control itself; for windows and dialogs the client area).
QWidget* widget_of(Window w);
// The top-level widget of a window (frame or dialog), for capture and tests.
QWidget* frame_of(Window w);

LParam send_message(Window w, Msg msg, WParam wp = 0, LParam lp = 0);
bool post_message(Window w, Msg msg, WParam wp = 0, LParam lp = 0);
// Asks the innermost running run_message_loop() to return code.
void post_quit(int code);

// Runs the main message loop until post_quit(); returns its code.
int run_message_loop();
// Runs the message loop (timers included) for ms milliseconds of the clock; under a fake clock the
// time passes at once, timer by timer. Returns early on a quit request (which stays pending).
void run_for(unsigned ms);
// Delivers every waiting Qt event and queued message (not waiting for timers).
void process_pending();
// Delivers what process_pending() delivers and the timers that are due, without waiting and
// without an idle notification: lets windows repaint and tick from inside a long call.
void process_pending_and_timers();
// The modal loops running now: dialogs, message boxes, pop-up menus and file dialogs.
int modal_depth();
// Closes the innermost of them as its close box or Escape would: a dialog gets Close (its
// procedure decides), a message box ends with its Escape answer, a menu or file dialog is
// cancelled. False when none runs.
bool close_innermost_modal();
// True once since the last call when the Escape key was pressed in any window.
bool take_escape();
// Forgets an Escape pressed earlier: a long job calls it as it starts, so that only an Escape
// pressed while it runs (not the one that closed a menu before) stops it.
void clear_escape();
// Called for every key press that produces a character anywhere, before the focused control sees it
// (ch as in Char; flags as KeyFlag). Answer true to swallow the key.
void set_char_hook(std::function<bool(int ch, std::uint32_t flags)> hook);

// Timers: a Timer message every period_ms (at least 1 ms) to w, until killed. Setting an existing id
// again changes its period. Returns false for an unknown window.
bool set_timer(Window w, int id, unsigned period_ms);
bool kill_timer(Window w, int id);

// Geometry and state. Rectangles are in the parent's client pixels (screen pixels for top-level).
bool move_window(Window w, const Rect& r);
Rect window_rect(Window w);
// Client area size (x = y = 0).
Rect client_rect(Window w);
bool show_window(Window w, bool show);
bool is_visible(Window w);
bool enable_window(Window w, bool enable);
bool is_enabled(Window w);
bool set_text(Window w, const std::string& text);  // caption of windows, text of controls
std::string get_text(Window w);
bool set_focus(Window w);
Window focus_window();
// Schedules a Paint message (the whole client area).
bool invalidate(Window w);
// Top-level windows: maximised / normal.
bool show_maximized(Window w, bool maximized);
bool is_maximized(Window w);
// The pointer position in the window's client pixels (the last mouse message seen when no pointer).
void cursor_pos(Window w, int& x, int& y);
bool key_down(std::uint32_t flag);  // kShift or kCtrl held now

// A number the program keeps with a window (its own use; 0 initially).
bool set_user_data(Window w, std::intptr_t v);
std::intptr_t user_data(Window w);

// Cursors.
enum class Cursor { Arrow, Hourglass, Cross };
// Shows a cursor over the program's windows; returns the one it replaces.
Cursor set_cursor(Cursor c);
Cursor current_cursor();

}  // namespace ui
