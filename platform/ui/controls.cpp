// Controls: making them from a kind, their notifications, and the operations on them.
//
// Every control is a Qt widget tagged with its handle. User actions become Command (or scroll)
// messages to the control's parent window; the program's own changes (list_select, set_scroll_pos)
// send nothing, except that setting an edit's text reports Changed as typing does.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>

#include "platform/ui/dialog.h"
#include "platform/ui/drawing_area.h"
#include "platform/ui/window_impl.h"

namespace ui {
namespace detail {
namespace {

// Builds Qt widgets for the program's control kinds and offers handle-based operations on them.
// create_control makes the widget, wires its signals to lambdas that look its record up by handle,
// then records it under its parent; later calls find the widget by handle and choose their branch
// by its Qt type. User actions come back through notify or scroll_message as messages to the
// parent, which may call these operations again while handling them. While g_quiet is above zero,
// notify drops what Qt signals.
int g_quiet = 0;  // > 0 while the program itself changes a control: no notifications
// Scoped silence: the destructor restores the count on each return path, and a count instead of a
// flag lets quiet operations nest.
struct Quiet {
  Quiet() { ++g_quiet; }
  ~Quiet() { --g_quiet; }
};

// Runs inside Qt's signal and looks the record up anew, because the control may be gone or not
// registered yet; both cases end silently. The lparam carries the control's handle.
void notify(Window ctrl, Notify code) {
  if (g_quiet) return;
  WindowRec* r = rec(ctrl);
  if (!r || !r->parent) return;
  send_message(r->parent, Msg::Command,
               make_wparam(static_cast<unsigned>(r->id), static_cast<unsigned>(code)),
               static_cast<LParam>(ctrl));
}

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

// Multi-line edits keep "\n"; the program speaks "\r\n".
QString to_qt_lines(const std::string& s) {
  QString q = qs(s);
  // The pairs go first: replacing a lone "\r" first would turn one "\r\n" into two line ends.
  q.replace("\r\n", "\n");
  q.replace('\r', '\n');
  return q;
}

int compare_nocase(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive);
}

ScrollCode code_of(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      return ScrollCode::LineDown;
    case QAbstractSlider::SliderSingleStepSub:
      return ScrollCode::LineUp;
    case QAbstractSlider::SliderPageStepAdd:
      return ScrollCode::PageDown;
    case QAbstractSlider::SliderPageStepSub:
      return ScrollCode::PageUp;
    case QAbstractSlider::SliderToMinimum:
      return ScrollCode::Top;
    case QAbstractSlider::SliderToMaximum:
      return ScrollCode::Bottom;
    default:
      return ScrollCode::ThumbTrack;
  }
}

void scroll_message(Window ctrl, ScrollCode code, int pos) {
  WindowRec* r = rec(ctrl);
  if (!r || !r->parent) return;
  const Msg m = r->kind == ControlKind::HScrollBar ? Msg::HScroll : Msg::VScroll;
  send_message(r->parent, m, make_wparam(static_cast<unsigned>(code), static_cast<unsigned>(pos)),
               static_cast<LParam>(ctrl));
}

// Radio buttons of one group: the runs of radio buttons in creation order.
void check_radio(Window ctrl) {
  WindowRec* r = rec(ctrl);
  if (!r) return;
  WindowRec* p = rec(r->parent);
  if (!p) return;
  // Checks the clicked button and unchecks the others of its group; siblings outside it keep their
  // state. Setting the clicked one matters too, as without auto-exclusion Qt lets a second click
  // uncheck it. setChecked raises no clicked signal, so this does not call itself.
  for (Window c : p->controls) {
    WindowRec* cr = rec(c);
    if (!cr || cr->kind != ControlKind::RadioButton || cr->radio_group != r->radio_group) continue;
    if (auto* b = qobject_cast<QRadioButton*>(cr->frame.data())) b->setChecked(c == ctrl);
  }
}

// Makes and wires the widget without placing it. The handle has no record until create_control
// registers it, so signals raised in here find nothing to notify.
QWidget* make_widget(Window h, ControlKind kind, const std::string& text, std::uint32_t style,
                     QWidget* parent, int height_px) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultButton:
    case ControlKind::BitmapButton: {
      auto* b = new QPushButton(qs(text), parent);
      // Keeps Qt from making a button the dialog's default merely because it has the focus;
      // DefaultButton gets that role explicitly.
      b->setAutoDefault(false);
      if (kind == ControlKind::DefaultButton) b->setDefault(true);
      QObject::connect(b, &QPushButton::clicked, [h] {
        // Qt has already toggled a checkable button when clicked arrives, so the state stored by
        // set_check is put back before the parent hears of the click.
        WindowRec* r = rec(h);
        if (!r) return;
        // A push button shown pressed by the program keeps the look the program gave it.
        if (auto* pb = qobject_cast<QPushButton*>(r->frame.data()); pb && pb->isCheckable())
          pb->setChecked(r->pressed);
        note_activity();
        notify(h, Notify::Clicked);
      });
      return b;
    }
    case ControlKind::CheckBox: {
      // A push-like check box is a push button too, but its handler leaves Qt's toggle alone, so a
      // click flips it and the parent then reads the new state with is_checked.
      if (style & kPushLike) {
        auto* b = new QPushButton(qs(text), parent);
        b->setCheckable(true);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, [h] { notify(h, Notify::Clicked); });
        return b;
      }
      auto* b = new QCheckBox(qs(text), parent);
      QObject::connect(b, &QCheckBox::clicked, [h] { notify(h, Notify::Clicked); });
      return b;
    }
    case ControlKind::RadioButton: {
      auto* b = new QRadioButton(qs(text), parent);
      // Qt would treat all radio buttons under one parent as a single group; switching that off
      // leaves exclusion to check_radio, which handles several groups per parent.
      b->setAutoExclusive(false);
      QObject::connect(b, &QRadioButton::clicked, [h] {
        check_radio(h);
        notify(h, Notify::Clicked);
      });
      return b;
    }
    case ControlKind::Edit: {
      auto* e = new QLineEdit(qs(text), parent);
      e->setReadOnly(style & kReadOnly);
      if (style & kRight) e->setAlignment(Qt::AlignRight);
      if (style & kNoBorder) e->setFrame(false);
      // Connected after the constructor has set the text, so the initial text is not reported.
      QObject::connect(e, &QLineEdit::textChanged, [h] { notify(h, Notify::Changed); });
      return e;
    }
    case ControlKind::MultiEdit: {
      auto* e = new QPlainTextEdit(to_qt_lines(text), parent);
      e->setReadOnly(style & kReadOnly);
      QObject::connect(e, &QPlainTextEdit::textChanged, [h] { notify(h, Notify::Changed); });
      return e;
    }
    case ControlKind::StaticText:
    case ControlKind::ShadedText: {
      auto* l = new QLabel(qs(text), parent);
      l->setTextFormat(Qt::PlainText);
      Qt::Alignment a = (style & kCentre)  ? Qt::AlignHCenter
                        : (style & kRight) ? Qt::AlignRight
                                           : Qt::AlignLeft;
      if (kind == ControlKind::ShadedText) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMargin(1);
        l->setAlignment(a | Qt::AlignVCenter);
      } else {
        l->setWordWrap(true);
        l->setAlignment(a | Qt::AlignTop);
      }
      return l;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      if (style & kVScroll) l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      // Reported once the chosen entry is selected: a mouse press moves the current row first, so
      // at currentRowChanged the program would still read the old selection.
      QObject::connect(l->selectionModel(), &QItemSelectionModel::selectionChanged,
                       [h] { notify(h, Notify::SelChange); });
      QObject::connect(l, &QListWidget::itemDoubleClicked, [h] { notify(h, Notify::DoubleClicked); });
      return l;
    }
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo: {
      auto* c = new QComboBox(parent);
      c->setEditable(kind == ControlKind::DropDownCombo);
      c->setInsertPolicy(QComboBox::NoInsert);
      // The template's height includes the dropped list; the box itself is one line.
      const int line = c->sizeHint().height();
      // The height becomes a number of rows, less one for the box itself, and at least three: 120
      // pixels at 20 a line give 120 / 20 - 1 = 5, while 60 give 2, raised to 3.
      c->setMaxVisibleItems(std::max(3, height_px / std::max(line, 1) - 1));
      // activated comes from the user's choice, also when the same entry is picked again, so
      // SelChange does not prove that the selection differs.
      QObject::connect(c, QOverload<int>::of(&QComboBox::activated), [h](int) {
        note_activity();
        notify(h, Notify::SelChange);
        notify(h, Notify::CloseUp);
      });
      if (c->isEditable())
        QObject::connect(c, &QComboBox::editTextChanged, [h] { notify(h, Notify::EditChange); });
      if (!text.empty()) c->setEditText(qs(text));
      return c;
    }
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar: {
      auto* s = new QScrollBar(kind == ControlKind::HScrollBar ? Qt::Horizontal : Qt::Vertical, parent);
      s->setRange(0, 0);
      // A thumb of fixed size, as the program's scroll bars stand for positions (a date, a page),
      // not for a visible part of something: a thumb sized by the page step would fill most of a
      // short range and barely show where it stands.
      s->setPageStep(0);
      s->setTracking(false);
      // The program moves the thumb itself in answer to the message, so the bar's own step is undone.
      QObject::connect(s, &QAbstractSlider::actionTriggered, [h, s](int action) {
        if (action == QAbstractSlider::SliderNoAction) return;
        note_activity();
        if (action == QAbstractSlider::SliderMove) {
          scroll_message(h, ScrollCode::ThumbTrack, s->sliderPosition());
          return;
        }
        const int old = s->value();
        // Qt commits the slider position after this handler returns, so the reset must come before
        // the message. At value 5 a line step proposes 6 and the reset gives 5; if the parent
        // answers with set_scroll_pos to 6, Qt commits that 6. A reset after the message would
        // throw the parent's move away.
        s->setSliderPosition(old);
        scroll_message(h, code_of(action), old);
        scroll_message(h, ScrollCode::EndScroll, 0);
      });
      QObject::connect(s, &QAbstractSlider::sliderReleased, [h, s] {
        // The dragged-to position is read before the reset overwrites it. With the thumb back at
        // the committed value Qt has nothing left to apply, so the bar stays put unless the parent
        // moves it.
        const int pos = s->sliderPosition();
        const int old = s->value();
        note_activity();
        s->setSliderPosition(old);
        scroll_message(h, ScrollCode::ThumbPosition, pos);
        scroll_message(h, ScrollCode::EndScroll, 0);
      });
      return s;
    }
    case ControlKind::GroupBox: {
      auto* g = new QGroupBox(qs(text), parent);
      // The framed controls are siblings, not children, so the box must not take clicks meant for
      // what lies under it.
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      return g;
    }
    case ControlKind::DrawingArea: {
      auto* a = new DrawingArea(parent);
      a->set_mouse_handler([h](const MouseEvent& e) {
        Msg m;
        switch (e.action) {
          case MouseAction::Move:
            m = Msg::MouseMove;
            break;
          case MouseAction::LeftDown:
            m = Msg::LButtonDown;
            break;
          case MouseAction::LeftUp:
            m = Msg::LButtonUp;
            break;
          case MouseAction::LeftDoubleClick:
            m = Msg::LButtonDblClk;
            break;
          case MouseAction::RightDown:
            m = Msg::RButtonDown;
            break;
          case MouseAction::RightUp:
            m = Msg::RButtonUp;
            break;
          default:
            return;
        }
        WParam flags = 0;
        if (e.shift) flags |= kShift;
        if (e.ctrl) flags |= kCtrl;
        if (e.left_button) flags |= kLeftButton;
        route_mouse(h, m, flags, e.x, e.y);
      });
      return a;
    }
  }
  return nullptr;
}

// Finds the widget behind a handle if it has type T; null for an unknown handle, a missing widget
// or another type. Operations try one type after another with it, so an unsuitable control ends in
// their failure result.
template <typename T>
T* as(Window w) {
  WindowRec* r = rec(w);
  return r ? qobject_cast<T*>(r->frame.data()) : nullptr;
}

}  // namespace
}  // namespace detail

using namespace detail;

// Needs a registered parent with a client widget and answers 0 otherwise. The widget is made
// before anything is registered, so a failed call leaves no record, at most an unused handle.
Window create_control(Window parent, ControlKind kind, int id, const std::string& text, const Rect& r,
                      std::uint32_t style) {
  WindowRec* p = rec(parent);
  if (!p || !p->client) return 0;
  const Window h = new_handle();
  QWidget* w = make_widget(h, kind, text, style, p->client, r.h);
  if (!w) return 0;
  tag_widget(w, h);
  WindowRec& c = register_window(h);
  p = rec(parent);  // the table may have moved
  c.parent = parent;
  c.id = id;
  c.is_control = true;
  c.kind = kind;
  c.frame = w;
  c.client = w;
  // A radio button joins the group of the control created just before it if that is a radio button
  // too and kGroup is not set; otherwise it starts a group numbered by its own handle. Handles 7,
  // 8 and 9 with kGroup on 9 give groups 7, 7 and 9. This must run before the push_back below, or
  // back() would be the button itself.
  if (kind == ControlKind::RadioButton) {
    WindowRec* prev = p->controls.empty() ? nullptr : rec(p->controls.back());
    const bool continues = prev && prev->kind == ControlKind::RadioButton && !(style & kGroup);
    c.radio_group = continues ? prev->radio_group : static_cast<int>(h);
  }
  p->controls.push_back(h);
  int height = r.h;
  if (kind == ControlKind::DropDownList || kind == ControlKind::DropDownCombo)
    height = std::min(r.h, w->sizeHint().height());
  w->setGeometry(r.x, r.y, r.w, height);
  // Goes behind its siblings so that it does not cover controls created earlier.
  if (kind == ControlKind::GroupBox) w->lower();
  if (style & kSorted) w->setProperty("quotix_sorted", true);
  if (auto* area = qobject_cast<DrawingArea*>(w)) c.surface = &area->surface();
  if (style & kDisabledCtl) w->setEnabled(false);
  if (!(style & kHiddenCtl)) w->show();
  return h;
}

ControlKind control_kind(Window ctrl) {
  WindowRec* r = rec(ctrl);
  return r ? r->kind : ControlKind::StaticText;
}

// Picks the Qt setter by widget type. Single- and multi-line edits report a change to the parent
// before this returns, so the parent's handler can re-enter here.
bool set_text(Window w, const std::string& text) {
  WindowRec* r = rec(w);
  if (!r || !r->frame) return false;
  if (!r->is_control) {
    r->frame->setWindowTitle(qs(text));
    return true;
  }
  QWidget* x = r->frame;
  if (auto* b = qobject_cast<QAbstractButton*>(x))
    b->setText(qs(text));
  else if (auto* l = qobject_cast<QLabel*>(x))
    l->setText(qs(text));
  else if (auto* e = qobject_cast<QLineEdit*>(x))
    e->setText(qs(text));
  else if (auto* m = qobject_cast<QPlainTextEdit*>(x))
    m->setPlainText(to_qt_lines(text));
  else if (auto* g = qobject_cast<QGroupBox*>(x))
    g->setTitle(qs(text));
  else if (auto* c = qobject_cast<QComboBox*>(x)) {
    // The edit part is filled in silence, unlike the plain edits above; a drop-down without one
    // has no free text to set, hence the false.
    if (c->isEditable()) {
      Quiet q;
      c->setEditText(qs(text));
    } else {
      return false;
    }
  } else {
    x->setWindowTitle(qs(text));
  }
  return true;
}

std::string get_text(Window w) {
  WindowRec* r = rec(w);
  if (!r || !r->frame) return {};
  QWidget* x = r->frame;
  if (!r->is_control) return x->windowTitle().toStdString();
  if (auto* b = qobject_cast<QAbstractButton*>(x)) return b->text().toStdString();
  if (auto* l = qobject_cast<QLabel*>(x)) return l->text().toStdString();
  if (auto* e = qobject_cast<QLineEdit*>(x)) return e->text().toStdString();
  if (auto* m = qobject_cast<QPlainTextEdit*>(x)) {
    QString t = m->toPlainText();
    t.replace("\n", "\r\n");
    return t.toStdString();
  }
  if (auto* g = qobject_cast<QGroupBox*>(x)) return g->title().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(x)) return c->currentText().toStdString();
  if (auto* l = qobject_cast<QListWidget*>(x))
    return l->currentItem() ? l->currentItem()->text().toStdString() : "";
  return x->windowTitle().toStdString();
}

bool set_check(Window ctrl, bool checked) {
  WindowRec* r = rec(ctrl);
  if (!r) return false;
  auto* b = qobject_cast<QAbstractButton*>(r->frame.data());
  if (!b) return false;
  if (qobject_cast<QPushButton*>(b)) {
    b->setCheckable(true);
    r->pressed = checked;
  }
  Quiet q;
  b->setChecked(checked);
  return true;
}

bool is_checked(Window ctrl) {
  auto* b = as<QAbstractButton>(ctrl);
  return b && b->isChecked();
}

// An index below zero or past the end means append, and the index really used is returned: with
// three entries, 9 becomes 3. A handle that is no list gives -1.
int list_insert(Window ctrl, int index, const std::string& text) {
  Quiet q;
  if (auto* l = as<QListWidget>(ctrl)) {
    if (index < 0 || index > l->count()) index = l->count();
    l->insertItem(index, qs(text));
    return index;
  }
  if (auto* c = as<QComboBox>(ctrl)) {
    if (index < 0 || index > c->count()) index = c->count();
    const QString edit = c->isEditable() ? c->currentText() : QString();
    c->insertItem(index, qs(text));
    // Qt selects the first entry of an empty box by itself; a new list has no selection yet.
    if (c->count() == 1 && !c->isEditable()) c->setCurrentIndex(-1);
    if (c->isEditable() && c->currentIndex() < 0) c->setEditText(edit);
    return index;
  }
  return -1;
}

// In a sorted list the entry goes before the first one that compares greater, ignoring case, so
// equal entries keep their order of arrival: "b" added to "a", "B", "c" stops at "c" and gets
// index 2. This relies on the list being in order already. Unsorted lists pass -1 on, which
// list_insert takes as append.
int list_add(Window ctrl, const std::string& text) {
  WindowRec* r = rec(ctrl);
  if (!r) return -1;
  int index = -1;
  if (r->frame && r->frame->property("quotix_sorted").toBool()) {
    const QString t = qs(text);
    const int n = list_count(ctrl);
    index = n;
    for (int i = 0; i < n; ++i)
      if (compare_nocase(t, qs(list_text(ctrl, i))) < 0) {
        index = i;
        break;
      }
  }
  return list_insert(ctrl, index, text);
}

bool list_delete(Window ctrl, int index) {
  Quiet q;
  if (auto* l = as<QListWidget>(ctrl)) {
    if (index < 0 || index >= l->count()) return false;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete l->takeItem(index);
    return true;
  }
  if (auto* c = as<QComboBox>(ctrl)) {
    if (index < 0 || index >= c->count()) return false;
    c->removeItem(index);
    return true;
  }
  return false;
}

bool list_clear(Window ctrl) {
  Quiet q;
  if (auto* l = as<QListWidget>(ctrl)) {
    l->clear();
    return true;
  }
  if (auto* c = as<QComboBox>(ctrl)) {
    // Clearing a combo also empties its edit part, so the typed text is saved and put back.
    const QString edit = c->isEditable() ? c->currentText() : QString();
    c->clear();
    if (c->isEditable()) c->setEditText(edit);
    return true;
  }
  return false;
}

int list_count(Window ctrl) {
  if (auto* l = as<QListWidget>(ctrl)) return l->count();
  if (auto* c = as<QComboBox>(ctrl)) return c->count();
  return -1;
}

std::string list_text(Window ctrl, int index) {
  if (auto* l = as<QListWidget>(ctrl)) {
    QListWidgetItem* it = l->item(index);
    return it ? it->text().toStdString() : std::string();
  }
  if (auto* c = as<QComboBox>(ctrl))
    return index >= 0 && index < c->count() ? c->itemText(index).toStdString() : "";
  return {};
}

// Tries each entry at most once, beginning behind after and wrapping round, so after itself comes
// last: with 5 entries and after 3 the order is 4, 0, 1, 2, 3. An after out of range starts at 0.
int list_find_prefix(Window ctrl, const std::string& prefix, int after) {
  const int n = list_count(ctrl);
  if (n <= 0) return -1;
  const QString p = qs(prefix);
  const int start = (after < 0 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    if (qs(list_text(ctrl, i)).startsWith(p, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

bool list_select(Window ctrl, int index) {
  Quiet q;
  if (auto* l = as<QListWidget>(ctrl)) {
    if (index < -1 || index >= l->count()) return false;
    l->setCurrentRow(index);
    if (index < 0) l->clearSelection();
    return true;
  }
  if (auto* c = as<QComboBox>(ctrl)) {
    if (index < -1 || index >= c->count()) return false;
    c->setCurrentIndex(index);
    return true;
  }
  return false;
}

int list_selection(Window ctrl) {
  // A list's current row can stand on an entry that is not selected, so both are checked before
  // the row is reported.
  if (auto* l = as<QListWidget>(ctrl))
    return l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
  if (auto* c = as<QComboBox>(ctrl)) return c->currentIndex();
  return -1;
}

bool set_scroll_range(Window ctrl, int min, int max) {
  auto* s = as<QScrollBar>(ctrl);
  if (!s) return false;
  Quiet q;
  // A maximum below the minimum is raised to it, so 10 to 3 becomes 10 to 10. Qt then moves a
  // value outside the new range to the nearest end.
  s->setRange(min, std::max(min, max));
  return true;
}

bool scroll_range(Window ctrl, int& min, int& max) {
  auto* s = as<QScrollBar>(ctrl);
  if (!s) return false;
  min = s->minimum();
  max = s->maximum();
  return true;
}

// The parent's way to answer a scroll message. Qt clamps pos to the range, and reading value()
// back puts the thumb at the clamped position.
bool set_scroll_pos(Window ctrl, int pos) {
  auto* s = as<QScrollBar>(ctrl);
  if (!s) return false;
  Quiet q;
  s->setValue(pos);
  s->setSliderPosition(s->value());
  return true;
}

int scroll_pos(Window ctrl) {
  auto* s = as<QScrollBar>(ctrl);
  return s ? s->value() : 0;
}

bool set_control_font(Window ctrl, const std::string& family, int points, bool bold) {
  WindowRec* r = rec(ctrl);
  if (!r || !r->frame) return false;
  QFont f(qs(family), points > 0 ? points : -1);
  f.setBold(bold);
  r->frame->setFont(f);
  return true;
}

bool set_text_color(Window ctrl, int red, int green, int blue) {
  WindowRec* r = rec(ctrl);
  if (!r || !r->frame) return false;
  // Starting from the current palette keeps other colours, such as one from set_face_color. Three
  // roles are set because labels, edits and buttons take their text colour from different ones.
  QPalette p = r->frame->palette();
  const QColor c(red, green, blue);
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  r->frame->setPalette(p);
  return true;
}

bool set_face_color(Window ctrl, int red, int green, int blue) {
  auto* b = as<QPushButton>(ctrl);
  if (!b) return false;
  QPalette p = b->palette();
  p.setColor(QPalette::Button, QColor(red, green, blue));
  b->setPalette(p);
  return true;
}

bool reset_text_color(Window ctrl) {
  WindowRec* r = rec(ctrl);
  if (!r || !r->frame) return false;
  // An empty palette drops every colour set on the control, so a button loses the one from
  // set_face_color as well.
  r->frame->setPalette(QPalette());
  return true;
}

bool set_button_image(Window ctrl, const QImage& image) {
  auto* b = as<QPushButton>(ctrl);
  if (!b) return false;
  b->setIcon(QIcon(QPixmap::fromImage(image)));
  b->setIconSize(image.size());
  return true;
}

bool edit_set_selection(Window ctrl, int start, int end) {
  if (auto* e = as<QLineEdit>(ctrl)) {
    const int n = e->text().size();
    // start is clamped first because std::clamp needs a lower bound that is not above the upper
    // one. In a text of 10, start 3 and end -1 select 3 to 10, while start 8 and end 5 select
    // nothing.
    start = std::clamp(start, 0, n);
    end = end < 0 ? n : std::clamp(end, start, n);
    e->setSelection(start, end - start);
    return true;
  }
  if (auto* m = as<QPlainTextEdit>(ctrl)) {
    QTextCursor c = m->textCursor();
    // The count includes the final paragraph's end mark, hence the minus one. A line end is one
    // position here but two characters in get_text, so in "a\r\nb" the b starts at 2, not 3.
    const int n = m->document()->characterCount() - 1;
    start = std::clamp(start, 0, n);
    end = end < 0 ? n : std::clamp(end, start, n);
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    m->setTextCursor(c);
    return true;
  }
  return false;
}

// Nothing is silenced here, so an action that changes the text reports Changed to the parent. True
// means that the control is an edit, not that there was something to undo or paste.
bool edit_do(Window ctrl, EditAction a) {
  if (auto* e = as<QLineEdit>(ctrl)) {
    switch (a) {
      case EditAction::Undo:
        e->undo();
        break;
      case EditAction::Cut:
        e->cut();
        break;
      case EditAction::Copy:
        e->copy();
        break;
      case EditAction::Paste:
        e->paste();
        break;
      case EditAction::Clear:
        e->del();
        break;
    }
    return true;
  }
  if (auto* m = as<QPlainTextEdit>(ctrl)) {
    switch (a) {
      case EditAction::Undo:
        m->undo();
        break;
      case EditAction::Cut:
        m->cut();
        break;
      case EditAction::Copy:
        m->copy();
        break;
      case EditAction::Paste:
        m->paste();
        break;
      case EditAction::Clear:
        m->textCursor().removeSelectedText();
        break;
    }
    return true;
  }
  return false;
}

std::string edit_selected_text(Window ctrl) {
  if (auto* e = as<QLineEdit>(ctrl)) return e->selectedText().toStdString();
  if (auto* m = as<QPlainTextEdit>(ctrl)) {
    // Qt marks the line ends of a selection with the paragraph separator.
    QString t = m->textCursor().selectedText();
    t.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return t.toStdString();
  }
  return {};
}

bool edit_append(Window ctrl, const std::string& text) {
  if (auto* e = as<QLineEdit>(ctrl)) {
    e->setText(e->text() + qs(text));
    return true;
  }
  if (auto* m = as<QPlainTextEdit>(ctrl)) {
    // A separate cursor inserts at the end wherever the user's cursor stands; the view's own
    // cursor then follows so that the new text scrolls into view.
    QTextCursor c(m->document());
    c.movePosition(QTextCursor::End);
    c.insertText(to_qt_lines(text));
    m->moveCursor(QTextCursor::End);
    m->ensureCursorVisible();
    return true;
  }
  return false;
}

bool set_read_only(Window ctrl, bool read_only) {
  if (auto* e = as<QLineEdit>(ctrl)) {
    e->setReadOnly(read_only);
    return true;
  }
  if (auto* m = as<QPlainTextEdit>(ctrl)) {
    m->setReadOnly(read_only);
    return true;
  }
  return false;
}

bool edit_set_limit(Window ctrl, int max_chars) {
  if (auto* e = as<QLineEdit>(ctrl)) {
    // Zero or less restores Qt's default limit of 32767. A text longer than the new limit is cut
    // to it.
    e->setMaxLength(max_chars > 0 ? max_chars : 32767);
    return true;
  }
  return false;
}

}  // namespace ui
