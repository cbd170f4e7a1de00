// Modal dialogs built from templates, and the controls they (and windows) hold.
//
// A template gives the dialog's caption, size and controls in dialog units: x units are a quarter of
// the dialog font's average character width, y units an eighth of its line height, so a dialog laid
// out for one font stays tidy in another. dialog_box() runs the dialog modally in its own message
// loop: timers keep firing on every window, posted messages are delivered, and each time the loop's
// queue runs dry after it handled a message the owner receives EnterIdle (IdleSource::Dialog, the
// dialog). Dialogs nest to any depth. Controls are addressed by dialog and id through item().
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window.h"

class QImage;

namespace ui {

enum class ControlKind {
  PushButton,
  DefaultButton,  // the button Enter presses
  CheckBox,       // toggles itself when clicked
  RadioButton,    // checks itself and clears the other radio buttons of its group when clicked
  BitmapButton,   // a push button showing an image (set_button_image)
  Edit,           // single line
  MultiEdit,      // multi-line, with scroll bars
  StaticText,
  ShadedText,  // a sunken panel with text
  ListBox,
  DropDownList,   // drop-down list without edit
  DropDownCombo,  // drop-down list with edit
  HScrollBar,
  VScrollBar,
  GroupBox,
  DrawingArea,  // shows a backing image drawn with get_dc(); its mouse messages go to its procedure
};

// Control style bits.
enum ControlStyle : std::uint32_t {
  kReadOnly = 1 << 0,  // edits
  kDisabledCtl = 1 << 1,
  kHiddenCtl = 1 << 2,
  kGroup = 1 << 3,     // a radio button that starts a new group (radio groups are runs of radios)
  kSorted = 1 << 4,    // list boxes and drop-down lists keep their entries sorted
  kCentre = 1 << 5,    // static texts
  kRight = 1 << 6,     // static texts and edits
  kVScroll = 1 << 7,   // list boxes: always a vertical scroll bar
  kPushLike = 1 << 8,  // check boxes drawn as push buttons
  kNoBorder = 1 << 9,  // edits without frame
};

struct ControlTemplate {
  ControlTemplate(ControlKind k, int i, std::string t, Rect r, std::uint32_t s = 0)
      : kind(k), id(i), text(std::move(t)), rect(r), style(s) {}
  ControlKind kind;
  int id;            // -1 for controls nobody addresses
  std::string text;  // a "&" marks the mnemonic letter, "&&" is an ampersand
  Rect rect;         // dialog units
  std::uint32_t style = 0;
};

struct DialogTemplate {
  DialogTemplate() = default;
  DialogTemplate(std::string n, std::string c, int w, int h, std::vector<ControlTemplate> ctls,
                 std::string family = {}, int points = 0)
      : name(std::move(n)),
        caption(std::move(c)),
        width(w),
        height(h),
        controls(std::move(ctls)),
        font_family(std::move(family)),
        font_points(points) {}
  std::string name;  // what dialog_box() and automation find it by
  std::string caption;
  int width = 0, height = 0;  // client size in dialog units
  std::vector<ControlTemplate> controls;
  std::string font_family;  // empty: the application font
  int font_points = 0;      // 0: the application font's size
};

// Templates known by name (the program registers its table once at start-up; a name registered
// again replaces the earlier template).
void register_dialog(const DialogTemplate& t);
const DialogTemplate* find_dialog(const std::string& name);
// The names of every registered template, in name order.
std::vector<std::string> dialog_names();

// Runs a modal dialog and returns the result given to end_dialog (-1 when the template is unknown).
// The procedure gets InitDialog with param before the dialog shows.
LParam dialog_box(const DialogTemplate& t, Window owner, WindowProc proc, LParam param = 0);
LParam dialog_box(const std::string& name, Window owner, WindowProc proc, LParam param = 0);
// Ends a running dialog once its procedure returns. False when w is not a running dialog.
bool end_dialog(Window dlg, LParam result);
bool is_dialog(Window w);
// The template name of a dialog ("" otherwise).
std::string dialog_name(Window dlg);
// The dialog units of a rectangle in a dialog's pixels.
Rect dialog_units_to_pixels(Window dlg, const Rect& r);

// The control with an id in a dialog or window (0 when none).
Window item(Window dlg, int id);
// Creates a control in a window or dialog at a rectangle in its client pixels.
Window create_control(Window parent, ControlKind kind, int id, const std::string& text, const Rect& r,
                      std::uint32_t style = 0);
ControlKind control_kind(Window ctrl);

// Text by dialog and id (set_text/get_text work on the control handle too).
bool set_item_text(Window dlg, int id, const std::string& text);
std::string get_item_text(Window dlg, int id);

// Check boxes and radio buttons; for push buttons the pressed look.
bool set_check(Window ctrl, bool checked);
bool is_checked(Window ctrl);

// List boxes and drop-down lists. Indexes from 0; -1 = none / failure.
int list_add(Window ctrl, const std::string& text);                // at the end, or in order when kSorted
int list_insert(Window ctrl, int index, const std::string& text);  // index -1 = at the end
bool list_delete(Window ctrl, int index);
bool list_clear(Window ctrl);
int list_count(Window ctrl);
std::string list_text(Window ctrl, int index);
// The first entry after `after` (-1: from the start, wrapping round) that begins with prefix, letter
// case ignored; -1 when none.
int list_find_prefix(Window ctrl, const std::string& prefix, int after = -1);
// Selects an entry (-1 clears the selection); no SelChange is sent, as for the program's own choice.
bool list_select(Window ctrl, int index);
int list_selection(Window ctrl);

// Scroll bars. The range starts empty (0 to 0); the thumb is kept inside it.
bool set_scroll_range(Window ctrl, int min, int max);
bool scroll_range(Window ctrl, int& min, int& max);
bool set_scroll_pos(Window ctrl, int pos);
int scroll_pos(Window ctrl);

// Looks.
bool set_control_font(Window ctrl, const std::string& family, int points, bool bold = false);
bool set_text_color(Window ctrl, int r, int g, int b);
bool reset_text_color(Window ctrl);
// The face colour of a push button (a bar of a bar chart).
bool set_face_color(Window ctrl, int r, int g, int b);
bool set_button_image(Window ctrl, const QImage& image);
// Multi-line edits: select characters [start, end) (end -1 = to the end), and the edit commands.
bool edit_set_selection(Window ctrl, int start, int end);
enum class EditAction { Undo, Cut, Copy, Paste, Clear };
bool edit_do(Window ctrl, EditAction a);
// The selected text of an edit (multi-line edits with "\r\n" line ends); "" when none is selected.
std::string edit_selected_text(Window ctrl);
// Appends text at the end of a (multi-line) edit and scrolls it into view.
bool edit_append(Window ctrl, const std::string& text);
// Makes an edit read-only or editable again.
bool set_read_only(Window ctrl, bool read_only);
// Caps a single-line edit's text (characters; 0 = no cap), typed or set.
bool edit_set_limit(Window ctrl, int max_chars);

}  // namespace ui
