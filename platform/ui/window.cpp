// Window table, window creation and destruction, message sending, geometry and cursors.
#include "platform/ui/window.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <unordered_map>
#include <vector>

#include "platform/ui/automation_impl.h"
#include "platform/ui/drawing_area.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/window_impl.h"

namespace ui {
namespace detail {

namespace {
// Holds the record of each living window, keyed by handle, and nearly everything below starts by
// looking one up through rec(). Qt events enter at ClientWidget or FrameWindow, become messages
// and reach the window's procedure through send_message(). That procedure may destroy any window,
// so a record pointer taken before a message must be looked up again after it. Adding windows does
// not move existing records; only erasing one ends its pointer.
std::unordered_map<Window, WindowRec>& table() {
  static std::unordered_map<Window, WindowRec> t;
  return t;
}
// Counts up and does not go back to released numbers, so a handle kept after its window was
// destroyed finds no record.
Window g_next_handle = 0x100;
// In the client pixels of whichever window last received a mouse event, not of one fixed window.
int g_last_mouse_x = 0, g_last_mouse_y = 0;
Cursor g_cursor = Cursor::Arrow;
// True while one override cursor of set_cursor() is on Qt's stack; it keeps that stack from
// growing.
bool g_cursor_overridden = false;
}  // namespace

WindowRec* rec(Window w) {
  if (w == 0) return nullptr;
  auto it = table().find(w);
  return it == table().end() ? nullptr : &it->second;
}

Window new_handle() {
  return g_next_handle++;
}

WindowRec& register_window(Window h) {
  WindowRec& r = table()[h];
  r.handle = h;
  return r;
}

void tag_widget(QWidget* w, Window h) {
  w->setProperty("quotix_window", QVariant::fromValue<uint>(h));
}

std::uint32_t flags_of(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  std::uint32_t f = 0;
  if (m & Qt::ShiftModifier) f |= kShift;
  if (m & Qt::ControlModifier) f |= kCtrl;
  if (b & Qt::LeftButton) f |= kLeftButton;
  return f;
}

// Fills flags even when it returns 0. Ctrl+C gives 3 (67 - 65 + 1); otherwise the first UTF-16
// unit of the text counts and the rest is dropped.
int char_of(const QKeyEvent* e, std::uint32_t* flags) {
  if (flags) *flags = flags_of(e->modifiers(), Qt::NoButton);
  // Ctrl+letter gives the control codes 1-26, whatever text the platform attached.
  if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
    return e->key() - Qt::Key_A + 1;
  const QString t = e->text();
  if (t.isEmpty()) return 0;
  return t.at(0).unicode();
}

// Creates the surface on first use and then keeps it at the client's size. A surface that the
// record only points to, without owning it, is not resized here.
void fit_surface(WindowRec& r) {
  if (!r.client) return;
  if (!r.surface) {
    const QColor bg = r.client->palette().color(QPalette::Window);
    r.own_surface = std::make_unique<Surface>(r.client->size(), rgb(bg.red(), bg.green(), bg.blue()));
    r.surface = r.own_surface.get();
    // The listener keeps the handle, not the record, and looks it up on each call. During Paint it
    // schedules nothing, as paintEvent shows the surface itself right after; an update there would
    // cause one repaint after another.
    const Window h = r.handle;
    r.surface->set_on_changed([h](const QRect& area) {
      WindowRec* x = rec(h);
      if (x && x->client && !x->painting) x->client->update(area);
    });
  }
  // Refused while a DC is open; the next paint catches up.
  if (r.own_surface && r.surface->size() != r.client->size()) r.surface->resize(r.client->size());
}

void route_mouse(Window w, Msg m, WParam flags, int x, int y) {
  WindowRec* r = rec(w);
  if (!r) return;
  note_activity();
  if (r->is_control && !r->proc && r->parent) {
    // A drawing area without a procedure of its own: its parent hears the mouse, in its own pixels.
    const Rect cr = window_rect(w);
    // A drawing area at (20, 30) that is hit at (5, 7) reports (25, 37) to its parent.
    send_message(r->parent, m, flags, make_lparam(x + cr.x, y + cr.y));
    return;
  }
  send_message(w, m, flags, make_lparam(x, y));
}

ClientWidget::ClientWidget(Window h, QWidget* parent) : QWidget(parent), handle_(h) {
  // Without tracking, Qt would send moves only while a button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
  tag_widget(this, h);
}

void ClientWidget::paintEvent(QPaintEvent* e) {
  WindowRec* r = rec(handle_);
  if (!r) return;
  // Makes up for a resize that was refused because a DC was open.
  fit_surface(*r);
  if (r->proc) {
    r->painting = true;
    const WParam whole = r->whole_repaint ? 1 : 0;
    // Cleared before the message goes out, so an invalidate() from inside the procedure still
    // marks the next paint as whole.
    r->whole_repaint = false;
    send_message(handle_, Msg::Paint, whole);
    // The procedure may have destroyed the window, and its record and surface with it. The widget
    // itself still exists then, because destroy_window() only schedules its deletion.
    r = rec(handle_);
    if (!r) return;
    r->painting = false;
  }
  QPainter p(this);
  paint_surface(p, *r->surface, e->rect());
}

void ClientWidget::resizeEvent(QResizeEvent*) {
  WindowRec* r = rec(handle_);
  if (!r) return;
  r->whole_repaint = true;
  // The surface is fitted before Size is sent, so the procedure can draw at the new size at once.
  // For 640 x 480 the lparam is 0x01E00280.
  fit_surface(*r);
  send_message(handle_, Msg::Size, 0, make_lparam(width(), height()));
}

void ClientWidget::mouse(Msg m, QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Stored before routing, so cursor_pos() is up to date inside the procedure.
  g_last_mouse_x = p.x();
  g_last_mouse_y = p.y();
  // On a release, buttons() no longer contains the released button, so LButtonUp arrives without
  // kLeftButton.
  route_mouse(handle_, m, flags_of(e->modifiers(), e->buttons()), p.x(), p.y());
}
void ClientWidget::mouseMoveEvent(QMouseEvent* e) {
  mouse(Msg::MouseMove, e);
}
void ClientWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) mouse(Msg::LButtonDown, e);
  if (e->button() == Qt::RightButton) mouse(Msg::RButtonDown, e);
}
void ClientWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) mouse(Msg::LButtonUp, e);
  if (e->button() == Qt::RightButton) mouse(Msg::RButtonUp, e);
}
// Qt sends this in place of the second press, so a double click reaches the procedure as down, up,
// double click, up.
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) mouse(Msg::LButtonDblClk, e);
}
void ClientWidget::keyPressEvent(QKeyEvent* e) {
  std::uint32_t flags = 0;
  const int ch = char_of(e, &flags);
  if (ch == 0) {
    // The base class ignores the event, which lets Qt offer the key to the parent widget.
    QWidget::keyPressEvent(e);
    return;
  }
  send_message(handle_, Msg::Char, static_cast<WParam>(ch), static_cast<LParam>(flags));
}
void ClientWidget::focusInEvent(QFocusEvent*) {
  send_message(handle_, Msg::SetFocus);
}
void ClientWidget::focusOutEvent(QFocusEvent*) {
  // May arrive while destroy_window() hides the widget; the record is gone by then and
  // send_message() answers 0.
  send_message(handle_, Msg::KillFocus);
}

namespace {
// The frame of a top-level window: its close box becomes the Close message.
class FrameWindow : public QMainWindow {
 public:
  explicit FrameWindow(Window h) : handle_(h) { tag_widget(this, h); }

 protected:
  void closeEvent(QCloseEvent* e) override {
    // Qt must not close the frame by itself: the procedure decides, and default_window_proc()
    // destroys the window.
    e->ignore();
    if (rec(handle_)) send_message(handle_, Msg::Close);
  }

 private:
  Window handle_;
};

// Adds w after all its descendants: 256 with child 257 and grandchild 258 gives 258, 257, 256. It
// walks the table while recursing, so nothing may be added or erased meanwhile.
void collect_children(Window w, std::vector<Window>& out) {
  for (auto& [h, r] : table())
    if (r.parent == w) collect_children(h, out);
  out.push_back(w);
}
}  // namespace

int last_mouse_x() {
  return g_last_mouse_x;
}
int last_mouse_y() {
  return g_last_mouse_y;
}

}  // namespace detail

using namespace detail;

Window create_window(WindowProc proc, const std::string& caption, const Rect& rect, Window parent, int id,
                     std::uint32_t style, LParam create_param) {
  WindowRec* pr = nullptr;
  if (parent != 0) {
    pr = rec(parent);
    if (!pr || !pr->client) return 0;
  }
  const Window h = new_handle();
  // pr stays valid here, since inserting into the map does not move other records.
  WindowRec& r = register_window(h);
  r.parent = parent;
  r.id = id;
  r.proc = std::move(proc);
  if (!pr) {
    // The frame has no Qt parent; destroy_window() deletes it, and the client goes with it as its
    // child.
    auto* frame = new FrameWindow(h);
    auto* client = new ClientWidget(h, frame);
    frame->setCentralWidget(client);
    frame->setWindowTitle(QString::fromStdString(caption));
    frame->move(rect.x, rect.y);
    frame->resize(std::max(rect.w, 1), std::max(rect.h, 1));
    r.top_level = true;
    r.frame = frame;
    r.client = client;
  } else {
    auto* client = new ClientWidget(h, pr->client);
    client->setGeometry(rect.x, rect.y, rect.w, rect.h);
    client->setWindowTitle(QString::fromStdString(caption));
    if (style & kBorder) client->setStyleSheet("border: 1px solid black");
    r.frame = client;
    r.client = client;
    if (!(style & kHidden)) client->show();
  }
  if (style & kDisabled) r.frame->setEnabled(false);
  // Done before Create, so the procedure can already draw while it handles that message.
  fit_surface(r);
  send_message(h, Msg::Create, 0, create_param);
  // The procedure may destroy the window during Create; the caller then gets 0, not a dead handle.
  return is_window(h) ? h : 0;
}

bool destroy_window(Window w) {
  if (!rec(w)) return false;
  std::vector<Window> order;
  collect_children(w, order);
  // All records stay in the table until the last Destroy is sent, so procedures can still look up
  // their relatives. The test skips windows that an earlier procedure has already destroyed.
  for (Window c : order)
    if (rec(c)) send_message(c, Msg::Destroy);
  WindowRec* r = rec(w);
  // A procedure destroyed w itself, and that inner call has done the rest.
  if (!r) return true;
  if (r->is_dialog && r->dialog_running) {
    r->dialog_ended = true;
    r->dialog_result = 0;
  }
  // Copied out because the loop below erases the record; it turns null if Qt deletes the widget
  // first.
  QPointer<QWidget> frame = r->frame;
  for (Window c : order) {
    forget_menus(c);
    table().erase(c);
  }
  if (frame) {
    frame->hide();
    // Deletion waits for the event loop, because this call often comes from inside an event
    // handler of the same widget, such as a Close from its title bar.
    frame->deleteLater();
  }
  return true;
}

LParam default_window_proc(Window w, Msg msg, WParam, LParam) {
  if (msg == Msg::Close) destroy_window(w);
  return 0;
}

WindowProc set_window_proc(Window w, WindowProc proc) {
  WindowRec* r = rec(w);
  if (!r) return {};
  std::swap(r->proc, proc);
  return proc;
}

bool is_window(Window w) {
  return rec(w) != nullptr;
}
Window parent_of(Window w) {
  WindowRec* r = rec(w);
  return r ? r->parent : 0;
}
int control_id(Window w) {
  WindowRec* r = rec(w);
  return r ? r->id : 0;
}

// A tag whose window has already been destroyed is passed over, and the search goes on to the next
// ancestor.
Window window_of(QWidget* widget) {
  for (QWidget* p = widget; p; p = p->parentWidget()) {
    const QVariant v = p->property("quotix_window");
    if (v.isValid()) {
      const Window h = v.toUInt();
      if (rec(h)) return h;
    }
  }
  return 0;
}

QWidget* widget_of(Window w) {
  WindowRec* r = rec(w);
  return r ? r->client.data() : nullptr;
}
QWidget* frame_of(Window w) {
  WindowRec* r = rec(w);
  return r ? r->frame.data() : nullptr;
}

LParam send_message(Window w, Msg msg, WParam wp, LParam lp) {
  WindowRec* r = rec(w);
  if (!r) return 0;
  // Dialogs and controls without a procedure answer 0 to everything, so Close does not destroy
  // them here as it does a plain window.
  if (!r->proc) return r->is_dialog || r->is_control ? 0 : default_window_proc(w, msg, wp, lp);
  WindowProc proc = r->proc;  // a copy: the procedure may replace itself or destroy the window
  // Read before the call, since r may dangle afterwards.
  const bool dialog = r->is_dialog;
  const LParam result = proc(w, msg, wp, lp);
  // Both steps use the copied procedure, even if the dialog replaced its own meanwhile. The sender
  // gets the first answer, 0, whatever Cancel answered.
  if (dialog && result == 0 && msg == Msg::Close && rec(w)) {
    // A dialog's close request not handled: the Cancel button's command, then the end with 2.
    if (proc(w, Msg::Command, make_wparam(2, 0), static_cast<LParam>(item(w, 2))) == 0 && rec(w))
      end_dialog(w, 2);
  }
  return result;
}

bool move_window(Window w, const Rect& r) {
  WindowRec* x = rec(w);
  if (!x || !x->frame) return false;
  if (x->top_level) {
    x->frame->move(r.x, r.y);
    x->frame->resize(std::max(r.w, 1), std::max(r.h, 1));
  } else {
    x->frame->setGeometry(r.x, r.y, r.w, r.h);
  }
  return true;
}

Rect window_rect(Window w) {
  WindowRec* x = rec(w);
  if (!x || !x->frame) return {};
  // For a top-level window the size includes title bar and borders, while move_window() sets it
  // without them.
  const QRect g = x->top_level ? x->frame->frameGeometry() : x->frame->geometry();
  return {g.x(), g.y(), g.width(), g.height()};
}

Rect client_rect(Window w) {
  WindowRec* x = rec(w);
  if (!x || !x->client) return {};
  return {0, 0, x->client->width(), x->client->height()};
}

bool show_window(Window w, bool show) {
  WindowRec* x = rec(w);
  if (!x || !x->frame) return false;
  x->frame->setVisible(show);
  return true;
}

bool is_visible(Window w) {
  WindowRec* x = rec(w);
  // A control counts as shown when it is not hidden itself, also while its dialog is not yet shown.
  return x && x->frame && !x->frame->isHidden();
}

bool enable_window(Window w, bool enable) {
  WindowRec* x = rec(w);
  if (!x || !x->frame) return false;
  x->frame->setEnabled(enable);
  return true;
}

bool is_enabled(Window w) {
  WindowRec* x = rec(w);
  // Also false while a parent widget is disabled, as Qt passes that state down.
  return x && x->frame && x->frame->isEnabled();
}

bool set_focus(Window w) {
  WindowRec* x = rec(w);
  if (!x || !x->client) return false;
  x->client->setFocus(Qt::OtherFocusReason);
  return true;
}

Window focus_window() {
  return window_of(QApplication::focusWidget());
}

bool invalidate(Window w) {
  WindowRec* x = rec(w);
  if (!x || !x->client) return false;
  // The flag makes the next Paint carry wparam 1. Qt merges several updates into one paint event,
  // so repeated calls are cheap.
  x->whole_repaint = true;
  x->client->update();
  return true;
}

bool show_maximized(Window w, bool maximized) {
  WindowRec* x = rec(w);
  if (!x || !x->top_level || !x->frame) return false;
  if (maximized)
    x->frame->showMaximized();
  else
    x->frame->showNormal();
  return true;
}

bool is_maximized(Window w) {
  WindowRec* x = rec(w);
  return x && x->top_level && x->frame && x->frame->isMaximized();
}

void cursor_pos(Window w, int& x, int& y) {
  WindowRec* r = rec(w);
  // Fallback values first; they are replaced only when the pointer is inside the client area, and
  // may stem from another window.
  x = last_mouse_x();
  y = last_mouse_y();
  if (!r || !r->client) return;
  const QPoint p = r->client->mapFromGlobal(QCursor::pos());
  if (r->client->rect().contains(p)) {
    x = p.x();
    y = p.y();
  }
}

bool key_down(std::uint32_t flag) {
  // Asks for the keys' present state, not that of the last event. No buttons are passed, so
  // kLeftButton always gives false.
  return (flags_of(QGuiApplication::queryKeyboardModifiers(), Qt::NoButton) & flag) != 0;
}

bool set_user_data(Window w, std::intptr_t v) {
  WindowRec* r = rec(w);
  if (!r) return false;
  r->user_data = v;
  return true;
}

std::intptr_t user_data(Window w) {
  WindowRec* r = rec(w);
  return r ? r->user_data : 0;
}

Cursor set_cursor(Cursor c) {
  const Cursor old = g_cursor;
  g_cursor = c;
  detail::note_cursor(c);
  const Qt::CursorShape shape = c == Cursor::Hourglass ? Qt::WaitCursor
                                : c == Cursor::Cross   ? Qt::CrossCursor
                                                       : Qt::ArrowCursor;
  // Without an application the choice is only recorded.
  if (!qApp) return old;
  // Arrow means no override at all. Going Hourglass, Cross, Arrow sets one, changes it, then
  // removes it, so one restore is always enough.
  if (c == Cursor::Arrow) {
    if (g_cursor_overridden) QApplication::restoreOverrideCursor();
    g_cursor_overridden = false;
  } else if (g_cursor_overridden) {
    QApplication::changeOverrideCursor(QCursor(shape));
  } else {
    QApplication::setOverrideCursor(QCursor(shape));
    g_cursor_overridden = true;
  }
  return old;
}

Cursor current_cursor() {
  return g_cursor;
}

Surface* surface_of(Window w) {
  WindowRec* r = rec(w);
  if (!r || !r->client) return nullptr;
  if (!r->surface) fit_surface(*r);
  return r->surface;
}

// The surface normally belongs to the window's record, so the DC must end before the window is
// destroyed.
std::unique_ptr<DC> get_dc(Window w) {
  Surface* s = surface_of(w);
  if (!s) return nullptr;
  return std::make_unique<DC>(*s);
}

}  // namespace ui
