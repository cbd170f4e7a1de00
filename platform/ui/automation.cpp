// The automation seam: queued answers, the box record, dialog actions and input through controls.
#include "platform/ui/automation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <deque>
#include <utility>

#include "platform/ui/automation_impl.h"
#include "platform/ui/capture.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/platform_init.h"
#include "platform/ui/window_impl.h"

namespace ui {
namespace {

// Shared state: the automation functions fill these queues and the detail hooks take from the
// front, one entry per box, popup or file request. reset() returns each of these globals to its
// starting value, so a new one needs a line there too.
std::deque<BoxAnswer> g_box_answers;
std::vector<automation::BoxRecord> g_boxes;
automation::BoxPolicy g_policy;
// Pairs of dialog name and action, in order of registration. One name may occur several times;
// each opening of that dialog uses up the earliest pair.
std::deque<std::pair<std::string, automation::DialogAction>> g_dialog_actions;
std::deque<int> g_popup_choices;
std::deque<std::string> g_file_answers;
int g_beeps = 0;
std::vector<Cursor> g_cursors;
bool g_headless_answers = true;

BoxAnswer first_button(BoxButtons b) {
  return b == BoxButtons::Ok || b == BoxButtons::OkCancel ? BoxAnswer::Ok : BoxAnswer::Yes;
}

// An answer the box can give (a queued Yes on an Ok box is taken as Ok).
BoxAnswer fit_answer(BoxAnswer a, BoxButtons b) {
  // Translates between the two button families: a queued No on an OkCancel box gives Cancel, and a
  // queued Cancel on a YesNo box gives No. With YesNoCancel only Ok needs translating.
  switch (b) {
    case BoxButtons::Ok:
      return BoxAnswer::Ok;
    case BoxButtons::OkCancel:
      return a == BoxAnswer::Cancel || a == BoxAnswer::No ? BoxAnswer::Cancel : BoxAnswer::Ok;
    case BoxButtons::YesNo:
      return a == BoxAnswer::Yes || a == BoxAnswer::Ok ? BoxAnswer::Yes : BoxAnswer::No;
    case BoxButtons::YesNoCancel:
      return a == BoxAnswer::Ok ? BoxAnswer::Yes : a;
  }
  // Reached only when b holds a value that no case names; the answer then passes unchanged.
  return a;
}

// Gives nullptr when the control is missing, disabled or of another class than T.
template <typename T>
T* widget_as(Window dlg, int id, Window* ctrl = nullptr) {
  const Window c = item(dlg, id);
  // Stored before the checks, so a caller getting nullptr can still tell a missing control from
  // one of another class; double_click() relies on this.
  if (ctrl) *ctrl = c;
  if (!c || !is_enabled(c)) return nullptr;
  return qobject_cast<T*>(frame_of(c));
}

}  // namespace

namespace detail {

// Sources are tried in a fixed order: queued answer, policy, then the headless default. When none
// applies it returns false with `answer` untouched, and the record keeps its placeholder until
// box_answered() fills it in.
bool box_answer(const std::string& caption, const std::string& text, BoxStyle style, BoxAnswer& answer) {
  // Recorded before an answer is sought, so a policy that reads boxes() finds the current box
  // last. The Ok is only a placeholder.
  g_boxes.push_back({caption, text, style, BoxAnswer::Ok});
  if (!g_box_answers.empty()) {
    answer = fit_answer(g_box_answers.front(), style.buttons);
    g_box_answers.pop_front();
  } else if (g_policy) {
    answer = fit_answer(g_policy(caption, text, style), style.buttons);
  } else if (headless()) {
    answer = first_button(style.buttons);
    std::fprintf(stderr, "ui: unanswered box \"%s\": \"%s\" answered by default\n", caption.c_str(),
                 text.c_str());
  } else {
    return false;
  }
  g_boxes.back().answer = answer;
  return true;
}

void box_answered(BoxAnswer answer) {
  // The list can be empty here if clear_boxes() or reset() ran while the box was up.
  if (!g_boxes.empty()) g_boxes.back().answer = answer;
}

bool popup_answer(int& id) {
  if (g_popup_choices.empty()) return false;
  id = g_popup_choices.front();
  g_popup_choices.pop_front();
  return true;
}

bool file_answer(std::string& path) {
  if (g_file_answers.empty()) return false;
  path = g_file_answers.front();
  g_file_answers.pop_front();
  return true;
}

void count_beep() {
  ++g_beeps;
}

void note_cursor(Cursor c) {
  g_cursors.push_back(c);
}

bool headless() {
  return g_headless_answers && is_offscreen();
}

void automation_dialog_opened(Window dlg) {
  const std::string name = dialog_name(dlg);
  for (auto it = g_dialog_actions.begin(); it != g_dialog_actions.end(); ++it) {
    if (it->first != name) continue;
    // The action is moved out before erase() destroys its entry. erase() also invalidates `it`, so
    // the loop has to end with this match.
    automation::DialogAction action = std::move(it->second);
    g_dialog_actions.erase(it);
    // Runs from the dialog's own loop, so that what the action starts (nested dialogs, boxes) nests
    // inside this dialog as it would for a user.
    post_task([dlg, action] {
      // The dialog may be gone by the time the task runs. The action is then dropped, since its
      // entry has already left the queue.
      if (is_window(dlg)) action(dlg);
    });
    return;
  }
}

}  // namespace detail

namespace automation {

void queue_box_answer(BoxAnswer a) {
  g_box_answers.push_back(a);
}
int queued_box_answers() {
  return static_cast<int>(g_box_answers.size());
}
// Refers to the live list: a later box may reallocate it, so copy a record that must outlast the
// next box.
const std::vector<BoxRecord>& boxes() {
  return g_boxes;
}
void clear_boxes() {
  g_boxes.clear();
}
void set_box_policy(BoxPolicy policy) {
  g_policy = std::move(policy);
}
bool has_box_policy() {
  return static_cast<bool>(g_policy);
}
// With false, headless() is false even offscreen, and a box with neither queued answer nor policy
// makes box_answer() return false.
void set_headless_answers(bool on) {
  g_headless_answers = on;
}
int beeps() {
  return g_beeps;
}

const std::vector<Cursor>& cursors() {
  return g_cursors;
}

void on_dialog(const std::string& name, DialogAction action) {
  g_dialog_actions.emplace_back(name, std::move(action));
}
int pending_dialog_actions() {
  return static_cast<int>(g_dialog_actions.size());
}

bool click(Window dlg, int id) {
  auto* b = widget_as<QAbstractButton>(dlg, id);
  if (!b) return false;
  detail::note_activity();
  // Slots connected directly run inside this call, so a modal dialog opened by one delays the
  // return until it closes. Visibility is not checked, unlike in press().
  b->click();
  return true;
}

bool press(Window dlg, int id) {
  QWidget* w = widget_of(item(dlg, id));
  if (!w || !w->isVisible()) return false;
  QWidget* top = w->window();
  QWindow* handle = top ? top->windowHandle() : nullptr;
  if (!handle) return false;
  detail::note_activity();
  // Sent to the top-level window, so Qt picks the receiver by position. An 80 by 20 control at
  // (100, 40) has its centre at (39, 9) and is clicked at (139, 49). True means the click was
  // sent, not that this control took it.
  QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, w->mapTo(top, w->rect().center()));
  process_pending();
  return true;
}

Window open_dialog(const std::string& name) {
  return detail::running_dialog_named(name);
}

bool double_click(Window dlg, int id) {
  Window c = 0;
  auto* l = widget_as<QListWidget>(dlg, id, &c);
  detail::note_activity();
  if (l) {
    if (!l->currentItem()) return false;
    emit l->itemDoubleClicked(l->currentItem());
    return true;
  }
  if (!c || !is_enabled(c)) return false;
  // Controls other than lists get no Qt signal; the dialog is told directly, with id and
  // notification code in one parameter and the control's handle in the other.
  send_message(dlg, Msg::Command,
               make_wparam(static_cast<unsigned>(id), static_cast<unsigned>(Notify::DoubleClicked)),
               static_cast<LParam>(c));
  return true;
}

bool type(Window dlg, int id, const std::string& text) {
  Window c = 0;
  detail::note_activity();
  if (auto* e = widget_as<QLineEdit>(dlg, id, &c)) {
    if (e->isReadOnly()) return false;
    e->setFocus();
    e->selectAll();
    // Replaces the selected old text. Unlike setText(), insert() applies the field's validator, so
    // true does not prove that the text was accepted.
    e->insert(QString::fromStdString(text));
    return true;
  }
  if (auto* m = widget_as<QPlainTextEdit>(dlg, id, &c)) {
    if (m->isReadOnly()) return false;
    m->setFocus();
    m->selectAll();
    QString t = QString::fromStdString(text);
    t.replace("\r\n", "\n");
    m->insertPlainText(t);
    return true;
  }
  // isEditable() must be tested first: lineEdit() is null for a combo box that is not editable.
  if (auto* cb = widget_as<QComboBox>(dlg, id, &c); cb && cb->isEditable()) {
    cb->setFocus();
    cb->lineEdit()->selectAll();
    cb->lineEdit()->insert(QString::fromStdString(text));
    return true;
  }
  return false;
}

bool select(Window dlg, int id, int index) {
  Window c = 0;
  detail::note_activity();
  if (auto* l = widget_as<QListWidget>(dlg, id, &c)) {
    if (index < 0 || index >= l->count()) return false;
    // setCurrentRow() emits nothing for a row already current and selected, so the message is sent
    // by hand. currentItem() cannot be null here, because the current row equals a valid index.
    if (l->currentRow() == index && l->currentItem()->isSelected()) {
      // The user clicking the entry already current still reports it.
      send_message(dlg, Msg::Command,
                   make_wparam(static_cast<unsigned>(id), static_cast<unsigned>(Notify::SelChange)),
                   static_cast<LParam>(c));
    }
    l->setCurrentRow(index);
    return true;
  }
  if (auto* cb = widget_as<QComboBox>(dlg, id, &c)) {
    if (index < 0 || index >= cb->count()) return false;
    cb->setCurrentIndex(index);
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so it is raised
    // here, even when the index did not change.
    emit cb->activated(index);
    return true;
  }
  return false;
}

bool select_text(Window dlg, int id, const std::string& prefix) {
  const int i = list_find_prefix(item(dlg, id), prefix);
  return i >= 0 && select(dlg, id, i);
}

bool scroll(Window dlg, int id, ScrollCode code, int thumb) {
  const Window c = item(dlg, id);
  if (!c || !is_enabled(c)) return false;
  const ControlKind k = control_kind(c);
  if (k != ControlKind::HScrollBar && k != ControlKind::VScrollBar) return false;
  detail::note_activity();
  const Msg m = k == ControlKind::HScrollBar ? Msg::HScroll : Msg::VScroll;
  // The bar itself is not moved here; the dialog receives the code and position, then EndScroll as
  // when a user lets go.
  send_message(dlg, m, make_wparam(static_cast<unsigned>(code), static_cast<unsigned>(thumb)),
               static_cast<LParam>(c));
  send_message(dlg, m, make_wparam(static_cast<unsigned>(ScrollCode::EndScroll), 0), static_cast<LParam>(c));
  return true;
}

std::string text(Window dlg, int id) {
  return get_item_text(dlg, id);
}

bool mouse(Window dlg, int id, Mouse action, int x, int y, std::uint32_t flags) {
  const Window c = item(dlg, id);
  QWidget* w = c ? frame_of(c) : nullptr;
  if (!w || !w->isVisible()) return false;
  detail::note_activity();
  Qt::KeyboardModifiers mods;
  if (flags & kShift) mods |= Qt::ShiftModifier;
  if (flags & kCtrl) mods |= Qt::ControlModifier;
  const QPointF local(x, y), global = w->mapToGlobal(local);
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButton button = Qt::NoButton;
  // For a move, the held button comes from the flags alone; the press and release branches below
  // override it.
  Qt::MouseButtons held = (flags & kLeftButton) ? Qt::LeftButton : Qt::NoButton;
  if (action == Mouse::Down) {
    type = QEvent::MouseButtonPress;
    button = Qt::LeftButton;
    held = Qt::LeftButton;
  } else if (action == Mouse::Up) {
    type = QEvent::MouseButtonRelease;
    button = Qt::LeftButton;
    // Qt's held buttons describe the state after the event, so a release no longer includes its
    // own button.
    held = Qt::NoButton;
  } else if (action == Mouse::RightDown) {
    type = QEvent::MouseButtonPress;
    button = Qt::RightButton;
    held = Qt::RightButton;
  } else if (action == Mouse::RightUp) {
    type = QEvent::MouseButtonRelease;
    button = Qt::RightButton;
    held = Qt::NoButton;
  }
  QMouseEvent e(type, local, global, button, held, mods);
  // Delivered straight to the control without a hit test, so x and y may lie outside it, as in a
  // drag. sendEvent() returns after handling, which lets the event live on the stack.
  QApplication::sendEvent(w, &e);
  return true;
}

bool close(Window dlg) {
  if (!is_window(dlg)) return false;
  detail::note_activity();
  send_message(dlg, Msg::Close);
  return true;
}

bool key(Window w, int ch, std::uint32_t flags) {
  detail::note_activity();
  // The hook comes first; a key it takes reaches no window, and the result is true even without a
  // valid target.
  if (detail::run_char_hook(ch, flags)) return true;
  const Window to = w ? w : focus_window();
  if (!is_window(to)) return false;
  send_message(to, Msg::Char, static_cast<WParam>(ch), static_cast<LParam>(flags));
  return true;
}

void escape(Window w) {
  detail::note_activity();
  detail::set_escape();
  if (is_dialog(w)) send_message(w, Msg::Close);
}

void queue_popup_choice(int id) {
  g_popup_choices.push_back(id);
}
void queue_file_answer(const std::string& path) {
  g_file_answers.push_back(path);
}
int queued_file_answers() {
  return static_cast<int>(g_file_answers.size());
}

bool menu_command(Window w, int id) {
  // Refuses what a user could not choose: an absent or disabled item sends no command.
  if (!has_menu_item(w, id) || !is_menu_item_enabled(w, id)) return false;
  detail::note_activity();
  send_message(w, Msg::Command, make_wparam(static_cast<unsigned>(id), 0), 0);
  return true;
}

void wait_idle() {
  process_pending();
}

bool capture_screen_png(const std::string& path) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  // Pending events run first so that outstanding repaints appear in the image.
  process_pending();
  return screen->grabWindow(0).save(QString::fromStdString(path), "PNG");
}

bool capture_png(Window w, const std::string& path) {
  QWidget* f = frame_of(w);
  if (!f) return false;
  process_pending();
  return capture_widget_png(f, path);
}

// Does not withdraw an action that automation_dialog_opened() has already posted, as the task
// holds its own copy.
void reset() {
  g_box_answers.clear();
  g_boxes.clear();
  g_policy = nullptr;
  g_dialog_actions.clear();
  g_popup_choices.clear();
  g_file_answers.clear();
  g_beeps = 0;
  g_cursors.clear();
  g_headless_answers = true;
}

}  // namespace automation
}  // namespace ui
