// Modal dialogs from templates: building, the dialog units, running and ending them.
#include "platform/ui/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <map>

#include "platform/ui/window_impl.h"

namespace ui {
namespace detail {
namespace {

std::map<std::string, DialogTemplate>& templates() {
  static std::map<std::string, DialogTemplate> t;
  return t;
}

// The dialog frame: closing it or pressing Escape is the Close message; Enter presses the default
// button (Qt's own handling of default push buttons).
class DialogFrame : public QDialog {
 public:
  DialogFrame(Window h, QWidget* parent) : QDialog(parent), handle_(h) { tag_widget(this, h); }
  ClientWidget* client = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (rec(handle_)) send_message(handle_, Msg::Close);
  }
  void reject() override {
    if (rec(handle_)) send_message(handle_, Msg::Close);
  }
  // Only end_dialog ends a dialog: Qt's own ways of finishing one would hide it under a running loop.
  void accept() override {}
  void done(int) override {}
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    if (client) client->setGeometry(rect());
  }

 private:
  Window handle_;
};

// Base units of a font: the average width of the letters and the line height, in pixels.
void base_units(const QFont& f, int& ux, int& uy) {
  QFontMetrics fm(f);
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  ux = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
  if (ux < 1) ux = 1;
  uy = fm.height();
  if (uy < 1) uy = 1;
}

}  // namespace
}  // namespace detail

using namespace detail;

void register_dialog(const DialogTemplate& t) {
  templates().insert_or_assign(t.name, t);
}

const DialogTemplate* find_dialog(const std::string& name) {
  auto it = templates().find(name);
  return it == templates().end() ? nullptr : &it->second;
}

std::vector<std::string> dialog_names() {
  std::vector<std::string> names;
  for (const auto& [name, t] : templates()) names.push_back(name);
  return names;
}

Rect dialog_units_to_pixels(Window dlg, const Rect& r) {
  WindowRec* d = rec(dlg);
  int ux = 6, uy = 13;
  if (d && d->unit_x) {
    ux = d->unit_x;
    uy = d->unit_y;
  }
  return {r.x * ux / 4, r.y * uy / 8, r.w * ux / 4, r.h * uy / 8};
}

LParam dialog_box(const std::string& name, Window owner, WindowProc proc, LParam param) {
  const DialogTemplate* t = find_dialog(name);
  if (!t) return -1;
  const DialogTemplate copy = *t;  // the procedure may register templates meanwhile
  return dialog_box(copy, owner, std::move(proc), param);
}

LParam dialog_box(const DialogTemplate& t, Window owner, WindowProc proc, LParam param) {
  if (!qApp) return -1;
  WindowRec* orec = rec(owner);
  QWidget* parent_widget = orec && orec->frame ? orec->frame->window() : nullptr;

  const Window h = new_handle();
  WindowRec& r = register_window(h);
  r.parent = 0;  // dialogs are top-level; the owner is remembered for the idle notification
  r.is_dialog = true;
  r.dialog_name = t.name;
  r.proc = std::move(proc);
  auto* frame = new DialogFrame(h, parent_widget);
  frame->setWindowTitle(QString::fromStdString(t.caption));
  // Not Qt's modality, which blocks every other window of the hierarchy: the scope below blocks
  // the owner only.
  QFont font = QApplication::font();
  if (!t.font_family.empty()) font.setFamily(QString::fromStdString(t.font_family));
  if (t.font_points > 0) font.setPointSize(t.font_points);
  frame->setFont(font);
  base_units(font, r.unit_x, r.unit_y);
  auto* client = new ClientWidget(h, frame);
  client->setFocusPolicy(Qt::NoFocus);  // Tab walks the controls, not the dialog's own area
  frame->client = client;
  r.frame = frame;
  r.client = client;
  r.top_level = true;
  const Rect size = dialog_units_to_pixels(h, {0, 0, t.width, t.height});
  frame->resize(std::max(size.w, 40), std::max(size.h, 20));
  client->setGeometry(0, 0, frame->width(), frame->height());
  fit_surface(r);
  for (const ControlTemplate& c : t.controls)
    create_control(h, c.kind, c.id, c.text, dialog_units_to_pixels(h, c.rect), c.style);

  const QPointer<QWidget> guard = frame;
  const ModalScope blocking(owner, frame, h);
  rec(h)->dialog_running = true;
  send_message(h, Msg::InitDialog, 0, param);
  if (WindowRec* d = rec(h); d && !d->dialog_ended) {
    frame->show();
    automation_dialog_opened(h);
    LoopSpec spec;
    spec.done = [h] {
      WindowRec* x = rec(h);
      return !x || x->dialog_ended;
    };
    spec.idle_owner = owner;
    spec.idle_source = IdleSource::Dialog;
    spec.idle_dialog = h;
    spec.close = [h] {
      if (is_window(h)) send_message(h, Msg::Close);
    };
    run_loop(spec);
  }
  LParam result = 0;
  if (WindowRec* d = rec(h)) {
    result = d->dialog_result;
    d->dialog_running = false;
    destroy_window(h);
  }
  if (guard) guard->hide();
  return result;
}

bool end_dialog(Window dlg, LParam result) {
  WindowRec* r = rec(dlg);
  if (!r || !r->is_dialog || !r->dialog_running) return false;
  r->dialog_ended = true;
  r->dialog_result = result;
  return true;
}

bool is_dialog(Window w) {
  WindowRec* r = rec(w);
  return r && r->is_dialog;
}

std::string dialog_name(Window dlg) {
  WindowRec* r = rec(dlg);
  return r && r->is_dialog ? r->dialog_name : std::string();
}

Window item(Window dlg, int id) {
  WindowRec* d = rec(dlg);
  if (!d) return 0;
  for (Window c : d->controls) {
    WindowRec* cr = rec(c);
    if (cr && cr->id == id) return c;
  }
  return 0;
}

bool set_item_text(Window dlg, int id, const std::string& text) {
  return set_text(item(dlg, id), text);
}
std::string get_item_text(Window dlg, int id) {
  return get_text(item(dlg, id));
}

}  // namespace ui
