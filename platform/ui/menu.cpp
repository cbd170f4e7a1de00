// Menu bars and pop-up menus from templates, on QMenuBar and QMenu.
#include "platform/ui/menu.h"

#include <QAction>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <cstdio>
#include <map>

#include "platform/ui/automation_impl.h"
#include "platform/ui/platform_init.h"
#include "platform/ui/window_impl.h"

namespace ui {
namespace detail {
namespace {

// Builds menu bars and pop-up menus from templates registered by name. fill() turns a template's
// items into Qt actions that carry the command id as their data and are indexed by that id. A menu
// bar's index lives in the window record, where the check, enable and text functions look items
// up; a pop-up has an index of its own for one run, but takes its greying from the bar. A choice
// in either goes to the window as Msg::Command, for a pop-up only if the caller asks.
std::map<std::string, MenuTemplate>& templates() {
  static std::map<std::string, MenuTemplate> t;
  return t;
}

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

// Recurses into submenus but keeps one flat index, so an item is found by id at whatever depth it
// sits. Submenu titles and separators get no entry, and when an id occurs twice the later item
// takes the entry.
void fill(QMenu* menu, const std::vector<MenuItem>& items, std::map<int, QAction*>& actions) {
  for (const MenuItem& it : items) {
    if (it.flags & kSeparator) {
      menu->addSeparator();
      continue;
    }
    if (!it.items.empty()) {
      QMenu* sub = menu->addMenu(qs(it.text));
      fill(sub, it.items, actions);
      continue;
    }
    QAction* a = menu->addAction(qs(it.text));
    a->setData(it.id);
    if (it.flags & kChecked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    if (it.flags & (kGrayed | kDisabledItem)) a->setEnabled(false);
    actions[it.id] = a;
  }
}

// Null for an unknown window, a window without a menu or an id not in its bar; the item functions
// below turn that into false.
QAction* action_of(Window w, int id) {
  WindowRec* r = rec(w);
  if (!r) return nullptr;
  auto it = r->menu_actions.find(id);
  return it == r->menu_actions.end() ? nullptr : it->second;
}

}  // namespace

// The index holds plain pointers to actions that Qt's menus own. Emptying it makes later lookups
// fail instead of reaching deleted actions; nothing is deleted here.
void forget_menus(Window w) {
  if (WindowRec* r = rec(w)) {
    r->menu_actions.clear();
    r->menubar = nullptr;
  }
}

}  // namespace detail

using namespace detail;

void register_menu(const MenuTemplate& t) {
  templates().insert_or_assign(t.name, t);
}

// The pointer leads into the map: registering other names leaves it valid, while registering the
// same name again overwrites the template behind it.
const MenuTemplate* find_menu(const std::string& name) {
  auto it = templates().find(name);
  return it == templates().end() ? nullptr : &it->second;
}

bool set_menu(Window w, const std::string& name) {
  WindowRec* r = rec(w);
  const MenuTemplate* t = find_menu(name);
  auto* main = r ? qobject_cast<QMainWindow*>(r->frame.data()) : nullptr;
  // Checked before anything is changed, so a failed call leaves the present menu and its index as
  // they were.
  if (!t || !main) return false;
  auto* bar = new QMenuBar(main);
  r->menu_actions.clear();
  for (const MenuItem& it : t->items) {
    if (!it.items.empty()) {
      QMenu* m = bar->addMenu(qs(it.text));
      fill(m, it.items, r->menu_actions);
      QObject::connect(m, &QMenu::aboutToShow, [w] {
        note_activity();
        set_menu_open(w);
      });
      QObject::connect(m, &QMenu::aboutToHide, [] { set_menu_open(0); });
    } else if (!(it.flags & kSeparator)) {
      QAction* a = bar->addAction(qs(it.text));
      a->setData(it.id);
      r->menu_actions[it.id] = a;
    }
  }
  // The bar's signal also covers actions inside its submenus, so one connection serves the whole
  // menu. The handle is captured rather than the record, and send_message gets the item's id with
  // a zero second half.
  QObject::connect(bar, &QMenuBar::triggered, [w](QAction* a) {
    note_activity();
    send_message(w, Msg::Command, make_wparam(static_cast<unsigned>(a->data().toInt()), 0), 0);
  });
  main->setMenuBar(bar);  // replaces (and deletes) an earlier bar
  r->menubar = bar;
  return true;
}

bool has_menu_item(Window w, int id) {
  return action_of(w, id) != nullptr;
}

bool check_menu_item(Window w, int id, bool checked) {
  QAction* a = action_of(w, id);
  if (!a) return false;
  // Qt ignores setChecked on an action that is not checkable, and fill() makes only items with
  // kChecked so.
  a->setCheckable(true);
  a->setChecked(checked);
  return true;
}

bool is_menu_item_checked(Window w, int id) {
  QAction* a = action_of(w, id);
  return a && a->isChecked();
}

bool enable_menu_item(Window w, int id, bool enabled) {
  QAction* a = action_of(w, id);
  if (!a) return false;
  a->setEnabled(enabled);
  return true;
}

bool is_menu_item_enabled(Window w, int id) {
  QAction* a = action_of(w, id);
  return a && a->isEnabled();
}

bool set_menu_item_text(Window w, int id, const std::string& text) {
  QAction* a = action_of(w, id);
  if (!a) return false;
  a->setText(qs(text));
  return true;
}

// Returns the chosen id, or 0 when the template is unknown, nothing was chosen or the queued
// answer is greyed.
int track_popup(Window w, const std::string& name, bool send_command, const std::vector<PopupText>& texts,
                int x, int y) {
  const MenuTemplate* t = find_menu(name);
  if (!t) return 0;
  // The first item with a submenu supplies the entries, so a template holding one "Edit" menu with
  // Cut and Copy pops up Cut and Copy directly. Without submenus the top-level items are shown.
  const std::vector<MenuItem>* items = &t->items;
  for (const MenuItem& it : t->items)
    if (!it.items.empty()) {
      items = &it.items;
      break;
    }
  // An item whose command is greyed in w's menu bar is greyed here too.
  auto greyed = [w](int id) { return id != 0 && has_menu_item(w, id) && !is_menu_item_enabled(w, id); };
  int chosen = 0;
  if (popup_answer(chosen)) {
    if (greyed(chosen)) {
      std::fprintf(stderr, "ui: pop-up menu \"%s\": item %d is greyed\n", name.c_str(), chosen);
      chosen = 0;
    }
  } else {
    if (headless()) {
      std::fprintf(stderr, "ui: unanswered pop-up menu \"%s\" cancelled\n", name.c_str());
      return 0;
    }
    std::map<int, QAction*> actions;
    QPointer<QMenu> menu = new QMenu(frame_of(w));
    fill(menu, *items, actions);
    // The replaced texts belong to this pop-up's own actions; the template and the menu bar keep
    // theirs.
    for (const PopupText& pt : texts)
      if (auto it = actions.find(pt.id); it != actions.end()) it->second->setText(qs(pt.text));
    for (auto& [id, action] : actions)
      if (greyed(id)) action->setEnabled(false);
    bool hidden = false;
    QObject::connect(menu, &QMenu::triggered, [&chosen](QAction* a) { chosen = a->data().toInt(); });
    QObject::connect(menu, &QMenu::aboutToHide, [&hidden] { hidden = true; });
    QPoint at = QCursor::pos();
    // x and y are pixels of w's widget; a negative x leaves the menu at the mouse pointer.
    if (x >= 0 && widget_of(w)) at = widget_of(w)->mapToGlobal(QPoint(x, y));
    menu->popup(at);
    LoopSpec spec;
    // A triggered action arrives after aboutToHide; the queued task below lets it in.
    bool settled = false;
    QObject::connect(menu, &QMenu::aboutToHide, [&settled] { post_task([&settled] { settled = true; }); });
    spec.done = [&] { return (hidden && settled) || !menu; };
    spec.idle_owner = w;
    spec.idle_source = IdleSource::Menu;
    // Hiding emits aboutToHide, so a close request ends the loop like a dismissal, with chosen
    // still 0.
    spec.close = [&menu] {
      if (menu) menu->hide();
    };
    run_loop(spec);
    if (menu) menu->deleteLater();
  }
  // The window may have been destroyed while the loop ran, so it is looked up again before the
  // command is sent.
  if (chosen && send_command && is_window(w))
    send_message(w, Msg::Command, make_wparam(static_cast<unsigned>(chosen), 0), 0);
  return chosen;
}

}  // namespace ui
