// Menus: a window's menu bar and named pop-up menus, built from templates.
//
// Choosing a menu bar item sends Command (id, 0, source 0) to the window. A pop-up menu is shown at
// the pointer and tracked in its own loop (timers keep firing; the owner gets EnterIdle with
// IdleSource::Menu); it returns the chosen command and, when asked, also sends it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

// Item state bits.
enum MenuFlag : std::uint32_t {
  kChecked = 1 << 0,
  kGrayed = 1 << 1,        // disabled and drawn grey
  kDisabledItem = 1 << 2,  // disabled (drawn grey too: Qt has one look for both)
  kSeparator = 1 << 3,
};

struct MenuItem {
  MenuItem(std::string t, int i = 0, std::uint32_t f = 0, std::vector<MenuItem> sub = {})
      : text(std::move(t)), id(i), flags(f), items(std::move(sub)) {}
  std::string text;  // "&" marks the mnemonic, "\t" separates the key name shown at the right
  int id = 0;        // command number; 0 for pop-ups and separators
  std::uint32_t flags = 0;
  std::vector<MenuItem> items;  // not empty: a pop-up holding these items
};

struct MenuTemplate {
  MenuTemplate() = default;
  MenuTemplate(std::string n, std::vector<MenuItem> i) : name(std::move(n)), items(std::move(i)) {}
  std::string name;
  std::vector<MenuItem> items;  // the bar's entries (pop-ups), or a pop-up menu's entries
};

void register_menu(const MenuTemplate& t);
const MenuTemplate* find_menu(const std::string& name);

// A window's menu bar from a registered template. False when unknown.
bool set_menu(Window w, const std::string& name);
bool has_menu_item(Window w, int id);
// Item state in the window's menu bar (false when the id is not there).
bool check_menu_item(Window w, int id, bool checked);
bool is_menu_item_checked(Window w, int id);
// enabled false: disabled; grey is how Qt draws any disabled item.
bool enable_menu_item(Window w, int id, bool enabled);
bool is_menu_item_enabled(Window w, int id);
bool set_menu_item_text(Window w, int id, const std::string& text);

// A pop-up menu from a template's first pop-up (or from its items when it has no pop-up), with
// item texts replaced where given (id -> text), at the pointer (or at x, y in w's client pixels when
// x >= 0). Returns the chosen id, 0 when cancelled; with send_command also sends Command(id) to w.
// An item whose command is greyed in w's menu bar is greyed in the pop-up and cannot be chosen.
struct PopupText {
  int id;
  std::string text;
};
int track_popup(Window w, const std::string& name, bool send_command,
                const std::vector<PopupText>& texts = {}, int x = -1, int y = -1);

}  // namespace ui
