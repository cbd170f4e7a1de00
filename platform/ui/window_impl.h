// Internals shared by the window layer's files: the window table, the client widget, the loop.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/surface.h"
#include "platform/ui/window.h"

class QMenuBar;
class QAction;

namespace ui::detail {

struct WindowRec {
  Window handle = 0;
  Window parent = 0;
  int id = 0;
  bool is_control = false;
  bool is_dialog = false;
  bool top_level = false;
  ControlKind kind = ControlKind::StaticText;
  WindowProc proc;
  QPointer<QWidget> frame;   // the top-level widget (QMainWindow, QDialog) or the control / child itself
  QPointer<QWidget> client;  // where children live and painting happens
  // What the procedure drew, kept across resizes: the window's own, or a drawing area's.
  std::unique_ptr<Surface> own_surface;
  Surface* surface = nullptr;
  bool painting = false;  // inside the Paint message: drawing needs no further repaint
  // The whole client area is due for a repaint (shown, resized or invalidated) rather than the
  // part of it under a child that changed.
  bool whole_repaint = true;
  std::intptr_t user_data = 0;
  // Dialogs.
  std::string dialog_name;
  bool dialog_running = false;
  bool dialog_ended = false;
  LParam dialog_result = 0;
  int unit_x = 0, unit_y = 0;  // pixels per 4 x units and per 8 y units
  // Controls.
  int radio_group = 0;
  bool pressed = false;  // push buttons shown pressed by set_check
  // Menu bar.
  QMenuBar* menubar = nullptr;
  std::map<int, QAction*> menu_actions;
  // The controls made in this window, in creation order.
  std::vector<Window> controls;
};

WindowRec* rec(Window w);
// Allocates a handle (not yet registered).
Window new_handle();
WindowRec& register_window(Window h);
void tag_widget(QWidget* w, Window h);

// Counts a message taken from the queue (posted, timer, user input, automation input): the modal
// loops send EnterIdle when their queue runs dry after such a message.
void note_activity();
// The character hook of set_char_hook (true: it swallowed the key); marking Escape as pressed.
bool run_char_hook(int ch, std::uint32_t flags);
void set_escape();
// The window whose menu bar shows an open menu (0: none): the main loop sends it EnterIdle (Menu).
void set_menu_open(Window w);

// While alive, the owner's top-level window takes no user input (modal.h); a click on it brings
// `modal` to the front. dialog is the modal dialog's handle (0 for boxes and file dialogs).
class ModalScope {
 public:
  ModalScope(Window owner, QWidget* modal, Window dialog = 0);
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
};
// True when user input for the widget must be dropped; *modal (when given) is the window to bring
// forward instead.
bool input_blocked_widget(QWidget* w, QWidget** modal);
// The innermost running dialog of a template name, and the owner a running dialog was opened with
// (0 when none).
Window running_dialog_named(const std::string& name);
Window dialog_owner(Window dlg);

// Queues a function for the running loop (the automation's dialog actions).
void post_task(std::function<void()> task);

struct LoopSpec {
  std::function<bool()> done;
  Window idle_owner = 0;
  IdleSource idle_source = IdleSource::Dialog;
  Window idle_dialog = 0;
  std::uint32_t run_ms = 0;  // nonzero: the loop also ends after this many clock milliseconds
  // Set for the modal loops (dialogs, boxes, menus, file dialogs): what their close box or Escape
  // does, for close_innermost_modal().
  std::function<void()> close;
};
// Runs a modal loop until spec.done() (or a quit request).
void run_loop(const LoopSpec& spec);
bool quit_pending();

// The widget where a window draws: sized to its client area, painted under its children.
class ClientWidget : public QWidget {
 public:
  ClientWidget(Window h, QWidget* parent);
  Window handle() const { return handle_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void mouse(Msg m, QMouseEvent* e);
  Window handle_;
};

// Sizes a window's surface to its client area, keeping what was drawn (made on first use).
void fit_surface(WindowRec& r);
// Mouse messages of a drawing area go to its own procedure, or to its parent in the parent's pixels.
void route_mouse(Window w, Msg m, WParam flags, int x, int y);
// Character code and key flags of a key event (0 when it gives no character).
int char_of(const QKeyEvent* e, std::uint32_t* flags);
std::uint32_t flags_of(Qt::KeyboardModifiers m, Qt::MouseButtons b);

// Hooks of the other files, called when a window goes.
void forget_menus(Window w);
// The automation's dialog actions, run once a dialog has opened.
void automation_dialog_opened(Window dlg);

}  // namespace ui::detail
