// The main window's children, layout and window procedure.
#include "shell/main_window.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstring>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/command_dispatch.h"
#include "shell/dialog_helpers.h"
#include "shell/display_filter.h"
#include "shell/extensions.h"
#include "shell/page_labels.h"
#include "shell/progress.h"
#include "shell/report.h"
#include "shell/resources/menus.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/stop_request.h"
#include "shell/teletext_controls.h"
#include "shell/window_gaps.h"
#include "store/groups.h"
#include "store/share_store.h"

namespace {

// Builds the main window and routes its messages to the modules. InitInstance creates the window
// hidden, the Create message makes the buttons, labels, chooser and status line, and the text
// window and final layout follow before it is shown. MAINWNDPROC then passes clicks to
// button_clicked and dispatch_command, and timers, painting and scrolling to shell_hooks, whose
// empty entries are skipped. Choosing a sector or group runs SetSort, after which ns tells how
// many shares are displayed and do_names relabels the page buttons. The global page carries the
// chosen sub-page to init_list.
constexpr int kClientWidth = 820;  // initial client size, pixels
constexpr int kClientHeight = 560;
constexpr int kTeleViewHeight = 225;

// The page buttons' one bitmap: two sheets of a share list, sized to sit inside the button's frame.
QImage page_button_image(int button_w, int button_h) {
  // A button 28 high gives a 22 by 20 image with sheets of 16 by 17 and four text lines, at y 6,
  // 9, 12 and 15. The minimum of 12 keeps the sheets drawable with a tiny font.
  const int h = button_h - 8 > 12 ? button_h - 8 : 12;
  const int w = h * 4 / 5 + 6;
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  const int sw = w - 6, sh = h - 3;
  p.setPen(QColor(90, 90, 90));
  p.setBrush(QColor(215, 215, 215));
  p.drawRect(5, 0, sw - 1, sh - 1);  // the sheet behind
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(0, 2, sw - 1, sh - 1);
  p.setPen(QColor(0, 0, 150));
  for (int y = 6; y < sh - 1; y += 3) p.drawLine(3, y, sw - 4, y);
  (void)button_w;
  return img;
}

// The fallbacks 8 and 16 keep cw and ch above 0, as every child's place and size is built from
// them.
void measure_cell() {
  const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  cw = fm.averageCharWidth() > 0 ? fm.averageCharWidth() : 8;
  ch = fm.height() + fm.leading();
  if (ch <= 0) ch = 16;
}

void create_children(ui::Window w) {
  // Stored before the children are made, so that the toolbar hook called below can already use it.
  hwndMain = w;
  measure_cell();
  const QImage bitmap = page_button_image(5 * cw, 7 * ch / 4);
  for (int k = 0; k < kPageButtons; ++k) {
    // Rows are two text heights apart: with ch 16 the buttons start at 62, 94, 126 and are 28
    // high, leaving a gap of 4.
    const int y = (2 * k + 2) * ch + 30;
    hwndButton[k] =
        ui::create_control(w, ui::ControlKind::BitmapButton, kIdPageButton, "", {cw, y, 5 * cw, 7 * ch / 4});
    ui::set_button_image(hwndButton[k], bitmap);
    // Six characters of the fixed font inside the box's frame and margin (3 pixels a side), so
    // "Unused" and two-letter pairs of wide capitals show whole.
    hwndText[k] = ui::create_control(w, ui::ControlKind::ShadedText, -1, "None",
                                     {cw + 72, (2 * k + 2) * ch + 37, 6 * cw + 6, 5 * ch / 4}, ui::kCentre);
    if (QWidget* label = ui::widget_of(hwndText[k]))
      label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  }
  if (shell_hooks.create_toolbar) shell_hooks.create_toolbar(w);
  hwndChooser = ui::create_control(w, ui::ControlKind::DropDownList, kIdChooser, "",
                                   {cw, 4, 22 * cw, 12 * ch}, ui::kVScroll);
  const ui::Rect c = ui::client_rect(w);
  hwndStatus = ui::create_control(w, ui::ControlKind::ShadedText, -1, "",
                                  {worigin, c.h - 5 * ch / 4 - 2, c.w - worigin, 5 * ch / 4});
}

int button_index(ui::Window b) {
  // An entry of hwndButton without a control may be 0 and would otherwise match.
  if (b == 0) return -1;
  for (int k = 0; k < kButtons; ++k)
    if (hwndButton[k] == b) return k;
  return -1;
}

}  // namespace

void layout_main_window() {
  if (!ui::is_window(hwndMain)) return;
  const ui::Rect c = ui::client_rect(hwndMain);
  // With ch 16 the status line is 20 high and starts 22 above the bottom edge; the text window
  // ends at 24, which leaves 2 pixels between them.
  const int status_h = 5 * ch / 4;
  const int top = bTele ? tele_area_bottom() + 4 : horigin;
  const int bottom = c.h - (status_h + 4);
  if (ui::is_window(hwndTextWin))
    ui::move_window(hwndTextWin, {worigin, top, c.w - worigin, bottom > top ? bottom - top : 0});
  if (ui::is_window(hwndStatus))
    ui::move_window(hwndStatus, {worigin, c.h - status_h - 2, c.w - worigin, status_h});
}

void do_names() {
  const std::vector<std::string> labels = page_label_texts();
  for (int k = 0; k < kPageButtons; ++k)
    if (ui::is_window(hwndText[k])) ui::set_text(hwndText[k], labels[k]);
  if (ui::is_window(hwndMain)) ui::invalidate(hwndMain);
}

// The position in the list is the selection code: 0 is All, then the sectors, the separator and
// the groups. The group functions below count on this order when they insert or delete at
// kFirstGroupCode + g.
void fill_chooser() {
  if (!ui::is_window(hwndChooser) || Alarm == nullptr) return;
  ui::list_clear(hwndChooser);
  ui::list_add(hwndChooser, "All");
  // strnlen, because a name that fills its whole array has no terminator.
  for (int s = 0; s < kSectors; ++s)
    ui::list_add(hwndChooser, std::string(sectors[s], strnlen(sectors[s], kSectorNameSize)));
  ui::list_add(hwndChooser, kSeparatorText);
  const int groups = GrpCnt < 0 ? 0 : (GrpCnt > kGroups ? kGroups : GrpCnt);
  for (int g = 0; g < groups; ++g) ui::list_add(hwndChooser, group_name(g));
  int sel = Alarm->findSelection;
  if (sel < 0 || sel >= ui::list_count(hwndChooser)) sel = 0;
  ui::list_select(hwndChooser, sel);
}

namespace {

// Inserting or deleting an entry can disturb the list's selection, so it is set again from
// findSelection; a code outside the list selects All.
void select_find_selection() {
  const int sel = Alarm->findSelection;
  ui::list_select(hwndChooser, sel >= 0 && sel < ui::list_count(hwndChooser) ? sel : 0);
}

}  // namespace

// The group's name must be stored before the call, since group_name(g) is read here.
void chooser_group_added(int g) {
  if (!ui::is_window(hwndChooser) || Alarm == nullptr || g < 0 || g >= kGroups) return;
  ui::list_insert(hwndChooser, kFirstGroupCode + g, group_name(g));
  select_find_selection();
}

void chooser_group_renamed(int g) {
  if (!ui::is_window(hwndChooser) || Alarm == nullptr || g < 0 || g >= kGroups) return;
  // The entry is replaced by deleting and inserting at the same position, so the other groups keep
  // their codes.
  ui::list_delete(hwndChooser, kFirstGroupCode + g);
  ui::list_insert(hwndChooser, kFirstGroupCode + g, group_name(g));
  select_find_selection();
}

void chooser_group_removed(int g, int selection_before) {
  if (Alarm == nullptr || g < 0) return;
  if (ui::is_window(hwndChooser)) {
    ui::list_delete(hwndChooser, kFirstGroupCode + g);
    select_find_selection();
  }
  // Only when the removed group was the one displayed does the display return to All.
  if (selection_before == kFirstGroupCode + g) {
    SetSort("All");
    do_names();
  }
}

void ResetGrp() {
  if (ui::is_window(hwndChooser)) ui::list_select(hwndChooser, 0);
  SetSort("All");
}

void chooser_closed() {
  const int sel = ui::list_selection(hwndChooser);
  const std::string text = sel >= 0 ? ui::list_text(hwndChooser, sel) : std::string("All");
  SetSort(text.c_str());
  // ns is the count SetSort has just left for the chosen entry.
  if (ns > 0) {
    do_names();
    return;
  }
  alert("No Shares in this Group");
  ResetGrp();
  // With an empty store even All has no shares, and the labels stay as they are.
  if (ns > 0) do_names();
}

void select_chooser_text(const std::string& text) {
  const int code = SetSort(text.c_str());
  if (ui::is_window(hwndChooser)) ui::list_select(hwndChooser, code);
}

// First sets page to the button's number, which the labels are worked out from, then to the chosen
// sub-page. For k 2 and choice 2003 the label index is 2 * 8 + 2 = 18 and page becomes 19, counted
// from 1.
void popup_subpage(ui::Window w, int k) {
  page = static_cast<int16_t>(k + 1);
  if (page > ns / kSharesPerPage + 1) return;
  std::vector<ui::PopupText> texts;
  for (int i = 2001; i <= 2008; ++i) {
    // do_subnames must write at most seven characters and the terminator.
    char label[8];
    do_subnames(label, (page - 1) * 8 + (i - 2001));
    texts.push_back({i, label});
  }
  const int chosen = ui::track_popup(w, "subpage", false, texts);
  // A menu left without a choice gives no id from 2001 to 2008, and no list opens.
  if (chosen < 2001 || chosen > 2008) return;
  page = static_cast<int16_t>(k * 8 + (chosen - 2001) + 1);
  init_list(w, 301);
}

// Ctrl with a letter arrives as 1 to 26, so adding 64 gives the capital: Ctrl+B is 2 and becomes
// 66, 'B'. The first displayed share whose name begins with it sets page; without a match the list
// opens at the page already set.
bool KeyBoardProc(int c, std::uint32_t flags) {
  if (c >= 30 || !(flags & ui::kCtrl) || !ui::is_window(hwndMain)) return false;
  // Only keys typed in the main window itself, not in a dialog running over it.
  const ui::Window f = ui::focus_window();
  if (f != hwndMain && ui::parent_of(f) != hwndMain) return false;
  if (Alarm != nullptr && d2 != nullptr)
    for (int p = 0; p < ns && p < kSlots; ++p) {
      // shareAt maps a display position to a store slot; the range test guards the index into
      // shareName.
      const int slot = Alarm->shareAt[p];
      if (slot >= 0 && slot < kSlots && d2->shareName[slot][0] == static_cast<char>(c + 64)) {
        page = static_cast<int16_t>(p / kSharesPerSubPage + 1);
        break;
      }
    }
  init_list(hwndMain, 301);
  return false;
}

void yield_to_messages() {
  ui::process_pending();
  // Asked after the pending messages have run, so an Escape among them is seen at once. bEsc
  // records it, and a waiting dialog is told to close.
  if (ui::take_escape()) {
    bEsc = 1;
    WriteStatus("Action Cancelled");
    if (ui::is_window(hDlg_WaitESC)) ui::send_message(hDlg_WaitESC, ui::Msg::Close);
  }
}

ui::LParam MAINWNDPROC(ui::Window w, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::Create:
      create_children(w);
      return 0;
    case ui::Msg::Size:
      layout_main_window();
      return 0;
    case ui::Msg::Timer:
      // The stop timer has its own step and must not count as an ordinary tick.
      if (wp == static_cast<ui::WParam>(kStopTimer)) {
        stop_step();
        return 0;
      }
      window_gaps_tick();
      if (shell_hooks.timer_tick) {
        shell_hooks.timer_tick(w);
      } else {
        ++TimCnt;
        bDial = 0;
      }
      return 0;
    case ui::Msg::EnterIdle:
      bDial = 1;
      // Only idling inside a dialog runs the pump, which gets that dialog's handle.
      if (static_cast<ui::IdleSource>(wp) == ui::IdleSource::Dialog) idle_pump(static_cast<ui::Window>(lp));
      return 0;
    case ui::Msg::Command: {
      const int k =
          ui::command_code(wp) == ui::Notify::Clicked ? button_index(static_cast<ui::Window>(lp)) : -1;
      if (k >= 0) {
        // button_clicked may deal with the click itself; false means there is no command left to
        // dispatch.
        if (!button_clicked(w, k)) return 0;
      }
      dispatch_command(w, ui::command_id(wp), ui::command_code(wp));
      return 0;
    }
    case ui::Msg::MouseMove:
      gxpos = ui::x_of(lp);
      gypos = ui::y_of(lp);
      return 0;
    case ui::Msg::LButtonDblClk:
      if (shell_hooks.double_click) shell_hooks.double_click(w, ui::x_of(lp), ui::y_of(lp));
      return 0;
    case ui::Msg::Paint:
      // A repaint of the whole window releases the teletext view's hold; Qt's repaints of the
      // part under a child that changed (a caption, the status line) do not.
      if (wp == 1 && bHold && shell_hooks.do_hold) shell_hooks.do_hold(w);
      return ui::default_window_proc(w, msg, wp, lp);
    case ui::Msg::VScroll:
      // The thumb position is widened through int16_t, so a negative one keeps its sign.
      if (shell_hooks.review_scroll)
        shell_hooks.review_scroll(w, static_cast<ui::Window>(lp), static_cast<int>(ui::low_word(wp)),
                                  static_cast<int>(static_cast<int16_t>(ui::high_word(wp))));
      return 0;
    case ui::Msg::SetFocus:
      // Passes the keyboard on to the text window, so typing goes there.
      if (ui::is_window(hwndTextWin)) ui::set_focus(hwndTextWin);
      return 0;
    case kYieldMessage:
      yield_to_messages();
      return 0;
    case ui::Msg::Close:
      close_main_window(w);
      return 0;
    case ui::Msg::Destroy:
      if (shell_hooks.destroy) shell_hooks.destroy(w);
      // Runs while hwndMain is still set; the handle is cleared only afterwards.
      close_down();
      hwndMain = 0;
      ui::post_quit(0);
      return 0;
    default:
      return ui::default_window_proc(w, msg, wp, lp);
  }
}

int InitApplication() {
  register_menus();
  register_dialogs();
  return 1;
}

// The window stays hidden until its menu, text window and layout are ready. The text window's
// height uses ch, measured while the Create message was handled. Returns 0 when either window
// cannot be made, otherwise the result of sh_init, which runs last.
int InitInstance(bool show) {
  const ui::Window w =
      ui::create_window(MAINWNDPROC, "Quotix", {60, 40, kClientWidth, kClientHeight}, 0, 0, ui::kHidden);
  if (w == 0) return 0;
  hwndMain = w;
  worigin = 137;
  horigin = 30;
  ui::set_menu(w, "EditFileMenu");
  update_menu_states(w);
  const ui::Rect c = ui::client_rect(w);
  hwndTextWin = ui::create_control(w, ui::ControlKind::MultiEdit, kIdTextWin, "",
                                   {worigin, horigin, c.w - worigin, c.h - horigin - 5 * ch / 4 - 4});
  if (hwndTextWin == 0) return 0;
  layout_main_window();
  ui::set_char_hook(KeyBoardProc);
  if (show) ui::show_window(w, true);
  ui::set_focus(hwndTextWin);
  return sh_init();
}
