// The help window and its two pages.
#include "shell/help_window.h"

#include "platform/ui/dialog.h"
#include "shell/commands.h"
#include "shell/extensions.h"
#include "shell/shell_state.h"

namespace {

// Shows the built-in help in one reusable window with three buttons over a read-only text. Menu
// commands and the window's own buttons all go through show_help, which makes the window when none
// is open and otherwise only changes its text and title. g_help holds the one handle; it is
// cleared when the window is destroyed, and is tested with ui::is_window before use. The pages are
// fixed strings, so a change to menus or limits elsewhere has to be carried into them by hand.
constexpr const char* kContents =
    "QUOTIX HELP - CONTENTS\r\n"
    "\r\n"
    "Quotix keeps a history of London share prices captured from broadcast teletext: one\r\n"
    "price per share per day (a time point), up to 250 days for up to 2400 shares. On that\r\n"
    "history it draws charts, runs analyses, checks alarms and values four portfolios.\r\n"
    "\r\n"
    "THE MAIN WINDOW\r\n"
    "  Toolbar (top)     Load, Save, Teletext Load, Cut, Copy, Paste, Graphs, Portfolio,\r\n"
    "                    Analyse, PE + Yield, Alarms, Teletext Window and Print. Rest the\r\n"
    "                    pointer on a button for a second to see its name.\r\n"
    "  Sector/Group      The list at the top left shows all shares, one sector or one\r\n"
    "  chooser           group. Every list, page button and analysis follows it.\r\n"
    "  Page buttons      Ten buttons at the left, 240 shares each; a click offers its\r\n"
    "                    pages of 30 shares. Resting the pointer on one names its first\r\n"
    "                    and last share in the status line.\r\n"
    "  Text window       The running log: reports, download progress, warnings. You can\r\n"
    "                    edit, copy and print it.\r\n"
    "  Status line       The bottom line shows the current state in one line.\r\n"
    "  Ctrl+letter       Opens the share list at the first share beginning with it.\r\n"
    "\r\n"
    "THE MENUS\r\n"
    "  File       Open, read the backup or save the share data (SLDATA.DAT); read and\r\n"
    "             write the ASCII and CSV forms; print the text window; exit.\r\n"
    "  Edit       Undo, cut, copy, paste, delete and select in the text window.\r\n"
    "  Data       Enter today's prices by hand, check the latest prices for moves of\r\n"
    "             more than 20 %, load Teletext 400, Teletext 2000, both, or company\r\n"
    "             results from the teletext adapter.\r\n"
    "  View       Charts of a share, the share list, the four portfolios, shares by\r\n"
    "             PE ratio or yield, sector names and share groups.\r\n"
    "  Analysis   Best and worst movers, current and prediction analyses, alarms and\r\n"
    "             their set-up, max and min of all shares, market indicators.\r\n"
    "  Shares     Add, delete and edit shares; insert and delete dates; prune the\r\n"
    "             history; scrip and rights issues, part paid, multipliers;\r\n"
    "             commission rates; full averages and buy/sell runs; sort by name.\r\n"
    "  Teletext   The page sequence and page definition files, the stored share\r\n"
    "             list, the Auto Oldest Delete, CRC Checking and Ignore Adverts\r\n"
    "             options, and the live Teletext Window.\r\n"
    "  Help       This page, how to use the help, and the version of Quotix.\r\n"
    "\r\n"
    "A DAY WITH QUOTIX\r\n"
    "  1. Choose Data, Load Teletext 2000 + 400 (or the toolbar's Teletext Load) once the\r\n"
    "     day's prices are broadcast. The captured prices appear in the share list.\r\n"
    "  2. Read the text window for shares that moved by more than 20 %.\r\n"
    "  3. Look at charts, portfolios and alarms.\r\n"
    "  4. Choose File, Save Data. Quotix asks at exit when there are unsaved changes.\r\n"
    "\r\n"
    "UNATTENDED RUNS\r\n"
    "  Started with \"load\", Quotix loads, saves and exits. Started with \"daily\" or\r\n"
    "  \"T2000\" it stays open and loads once every working day: in the evening from\r\n"
    "  19:00 Monday to Friday, or with \"T2000\" in the morning up to 12:59 Tuesday to\r\n"
    "  Saturday. Everything written to the text window also goes to autoread.log.\r\n";

// Names the window's buttons and the Help menu commands as text; keep it in step with the captions
// in make_help_window.
constexpr const char* kUsingHelp =
    "USING HELP\r\n"
    "\r\n"
    "The help window shows one page at a time.\r\n"
    "\r\n"
    "  Contents     Shows the main page: what Quotix does, its main window, its menus\r\n"
    "               and a typical day's work.\r\n"
    "  Using Help   Shows this page.\r\n"
    "  Close        Closes the help window, as its close box does.\r\n"
    "\r\n"
    "Scroll the page with the scroll bar, the mouse wheel or the Page Up and Page Down\r\n"
    "keys. You can select text in the page and copy it with Ctrl+C.\r\n"
    "\r\n"
    "The help window stays open beside Quotix while you work: choose Help, Index or\r\n"
    "Help, Using Help again to bring it to the front at that page.\r\n"
    "\r\n"
    "The names of menu commands in the help are written as Menu, Command: for example\r\n"
    "File, Save Data is the Save Data command of the File menu.\r\n";

constexpr int kWidth = 720;
constexpr int kHeight = 480;
// Shared by make_help_window and layout: both derive the top of the text from it, so the buttons
// and the page cannot drift apart.
constexpr int kButtonHeight = 26;

// 0 while no help window is open. Set by show_help alone and cleared on Destroy.
ui::Window g_help = 0;

// Only the page follows the window's size; the buttons keep the places they were given at
// creation.
void layout(ui::Window w) {
  const ui::Rect c = ui::client_rect(w);
  // The buttons start 4 pixels down and are 26 high, so a bar of 34 leaves 4 pixels below them as
  // well.
  const int bar = kButtonHeight + 8;
  // The text control may not exist yet when a Size message arrives, hence the test. In a window
  // lower than the bar the height becomes 0 instead of negative.
  if (ui::Window t = ui::item(w, kIdHelpText)) ui::move_window(t, {0, bar, c.w, c.h > bar ? c.h - bar : 0});
}

// The buttons arrive here as Command messages with their control ids. Contents and Using Help call
// show_help, which finds g_help still open and so changes the page in place.
ui::LParam help_proc(ui::Window w, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::Size:
      layout(w);
      return 0;
    case ui::Msg::Command:
      switch (ui::command_id(wp)) {
        case kIdHelpContents:
          show_help(HelpTopic::Contents);
          return 0;
        case kIdHelpUsing:
          show_help(HelpTopic::UsingHelp);
          return 0;
        case kIdHelpClose:
          // Leads to the Destroy case, which clears g_help; the next show_help then builds a new
          // window.
          ui::destroy_window(w);
          return 0;
        default:
          return 0;
      }
    case ui::Msg::Destroy:
      // The comparison keeps the handle of a newer help window if another one is being destroyed.
      if (g_help == w) g_help = 0;
      return 0;
    default:
      return ui::default_window_proc(w, msg, wp, lp);
  }
}

// Builds the window without a page; show_help fills in the text and makes it visible. Returns 0
// when the window cannot be created, and show_help passes that on.
ui::Window make_help_window() {
  const ui::Window w = ui::create_window(help_proc, "Quotix Help", {80, 60, kWidth, kHeight});
  if (w == 0) return 0;
  // Each button starts 4 pixels after the one before: at 4, 118 and 232 for a width of 110.
  const int bw = 110;
  ui::create_control(w, ui::ControlKind::PushButton, kIdHelpContents, "&Contents", {4, 4, bw, kButtonHeight});
  ui::create_control(w, ui::ControlKind::PushButton, kIdHelpUsing, "&Using Help",
                     {8 + bw, 4, bw, kButtonHeight});
  ui::create_control(w, ui::ControlKind::PushButton, kIdHelpClose, "C&lose",
                     {12 + 2 * bw, 4, bw, kButtonHeight});
  const ui::Window text =
      ui::create_control(w, ui::ControlKind::MultiEdit, kIdHelpText, "",
                         {0, kButtonHeight + 8, kWidth, kHeight - kButtonHeight - 8}, ui::kReadOnly);
  // The pages line up their columns with spaces, so they need a fixed-width font.
  ui::set_control_font(text, "DejaVu Sans Mono", 9);
  // The text was created for the full 720 by 480; this fits it to the client area the window
  // really got.
  layout(w);
  return w;
}

}  // namespace

// Any topic other than UsingHelp gives the contents page.
std::string help_text(HelpTopic topic) {
  return topic == HelpTopic::UsingHelp ? kUsingHelp : kContents;
}

// Tests the handle instead of trusting g_help, so a caller never receives one that is no longer a
// window.
ui::Window help_window() {
  return ui::is_window(g_help) ? g_help : 0;
}

ui::Window show_help(HelpTopic topic) {
  // A window already open is reused, so there is at most one, and it keeps the size and place the
  // user gave it.
  if (!ui::is_window(g_help)) g_help = make_help_window();
  if (g_help == 0) return 0;
  // Replaces the whole page, also when the same topic is asked for again.
  ui::set_item_text(g_help, kIdHelpText, help_text(topic));
  ui::set_text(g_help, topic == HelpTopic::UsingHelp ? "Quotix Help - Using Help" : "Quotix Help");
  ui::show_window(g_help, true);
  return g_help;
}

// Registering is also what enables the two menu items. The handlers ignore the main window passed
// to them, since the help window is made without an owner.
void register_help_commands() {
  register_command(cmd(Cmd::HelpIndex), [](ui::Window) { show_help(HelpTopic::Contents); });
  register_command(cmd(Cmd::HelpUsing), [](ui::Window) { show_help(HelpTopic::UsingHelp); });
}
