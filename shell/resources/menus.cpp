// The main menu and the pop-up menus, with every command number and text.
#include "shell/resources/menus.h"

#include "platform/ui/menu.h"

using ui::MenuItem;
using ui::MenuTemplate;

namespace {

// Holds the whole command menu of the program as nested item lists and registers it together with
// eight pop-up menus. Choosing an entry is identified by its number, not its text, and the pop-ups
// repeat numbers of the main menu so that both routes mean the same command. Entries that open a
// submenu or merely separate others carry the number 0. Every menu is built afresh during
// registration and nothing is kept here afterwards.
MenuItem sep() {
  return MenuItem("", 0, ui::kSeparator);
}

// Returns a new list on each call, so the three pop-ups that offer graphs ("schoice", "sgrafch"
// and "sectch") show the same five kinds with the same numbers 1001 to 1005. A kind added here
// appears in all three.
std::vector<MenuItem> graph_kinds() {
  return {MenuItem("Line Graph", 1001), MenuItem("Point & Figure", 1002), MenuItem("Moving Average", 1003),
          MenuItem("Comparisons", 1004), MenuItem("Stop Loss", 1005)};
}

// Entries appear in the order listed. An ampersand marks the letter that selects the entry from
// the keyboard, and the text after a tab is the shortcut shown at the right; writing it here
// displays the key but does not bind it. The three entries flagged as checked (810, 807 and 808)
// start with a tick, so the settings behind them have to start switched on as well or the menu
// shows the wrong state.
MenuTemplate main_menu() {
  return MenuTemplate(
      "EditFileMenu",
      {
          MenuItem(
              "&File", 0, 0,
              {MenuItem("&Open...", 110), MenuItem("Read &Backup", 100), MenuItem("&Save Data", 101),
               MenuItem("Save &as...", 111), sep(), MenuItem("&Read ASCII Data", 102),
               MenuItem("R&ead CSV Full Data", 108), MenuItem("Read CSV Single &Day Data", 115),
               MenuItem("Sa&ve ASCII Data", 103), MenuItem("Save &CSV Data", 109), sep(),
               MenuItem("&Print", 106), MenuItem("Printer Se&tup...", 107), sep(), MenuItem("E&xit", 104)}),
          MenuItem("&Edit", 0, 0,
                   {MenuItem("&Undo\tAlt+BkSp", 616), sep(), MenuItem("Cu&t\tShift+Del", 613),
                    MenuItem("&Copy\tCtrl+Ins", 611), MenuItem("&Paste\tShift+Ins", 612),
                    MenuItem("&Delete\tDel", 614), sep(), MenuItem("&Select All", 615)}),
          MenuItem("&Data", 0, 0,
                   {MenuItem("Today's Data by &Hand...", 200), MenuItem("&Check Latest Data", 201), sep(),
                    MenuItem("Load Teletext &400...", 202), MenuItem("Load Teletext &2000...", 204),
                    MenuItem("Load &Teletext 2000 + 400...", 205), MenuItem("Load &Results...", 206)}),
          MenuItem(
              "&View", 0, 0,
              {MenuItem("&Graphs", 300), MenuItem("Screen &List", 301), sep(), MenuItem("Portfolio &1", 1010),
               MenuItem("Portfolio &2", 1011), MenuItem("Portfolio &3", 1012), MenuItem("Portfolio &4", 1013),
               sep(), MenuItem("List by PE &Ratio...", 400), MenuItem("List by &Yield...", 401), sep(),
               MenuItem("Edit &Sector Names...", 402), MenuItem("Edit Share &Groups...", 403)}),
          MenuItem(
              "&Analysis", 0, 0,
              {MenuItem("C&hange Parameters of Analysis...", 500), MenuItem("&Best/Worst Ten Movers...", 504),
               MenuItem("Run Analysis (c&urrent)...", 501), MenuItem("Run Analysis (pr&ediction)...", 502),
               sep(), MenuItem("&Set-up Alarms...", 505), MenuItem("Check &Alarms...", 506), sep(),
               MenuItem("&Calculate Max and Min all shares", 503),
               MenuItem("Run the Market &Indicators", 507)}),
          MenuItem("&Shares", 0, 0,
                   {MenuItem("&Add a share", 600),
                    MenuItem("&Delete a share", 601),
                    MenuItem("&Edit share data", 602),
                    sep(),
                    MenuItem("&Insert data at Date", 603),
                    MenuItem("De&lete data bet. Dates", 604),
                    MenuItem("&Prune Data...", 610),
                    sep(),
                    MenuItem("S&crip Issue...", 605),
                    MenuItem("R&ights Issue...", 606),
                    MenuItem("Pa&rt Paid...", 607),
                    MenuItem("&Mutliplier...", 608),
                    sep(),
                    MenuItem("Alter Co&mmission Rates...", 609),
                    MenuItem("Delete &zero priced shares", 617),
                    sep(),
                    MenuItem("Run Full A&verages Calculation", 618),
                    MenuItem("Run Full Bu&ySell Calculation", 619),
                    MenuItem("Remove discontinuities &from averages", 620),
                    MenuItem("&Sort shares by name", 621)}),
          MenuItem(
              "&Teletext", 0, 0,
              {MenuItem("&Edit Sequence File...", 805),
               MenuItem("Edit Teletext &Page Definition File...", 812),
               MenuItem("&Change Stored Shares...", 806), sep(),
               MenuItem("&Auto Oldest Delete", 810, ui::kChecked),
               MenuItem("C&RC Checking", 807, ui::kChecked), MenuItem("&Ignore Adverts", 808, ui::kChecked),
               sep(), MenuItem("&Teletext Window", 811)}),
          MenuItem("&Help", 0, 0,
                   {MenuItem("&Index", 701), MenuItem("Using &Help", 703), sep(),
                    MenuItem("&About Quotix...", 105)}),
      });
}

}  // namespace

// Each pop-up wraps its entries in one untitled top-level item, giving it the same two-level shape
// as the main menu. Code that looks for the entries has to go through that first item.
void register_menus() {
  ui::register_menu(main_menu());
  // These numbers repeat the Portfolio entries under View, so a renumbering must be made in both
  // places. The same holds for "scanal" (501, 502, 504), "scype" (400, 401) and "alarmchoice"
  // (505, 506).
  ui::register_menu(
      MenuTemplate("scport", {MenuItem("", 0, 0,
                                       {MenuItem("Portfolio 1", 1010), MenuItem("Portfolio 2", 1011),
                                        MenuItem("Portfolio 3", 1012), MenuItem("Portfolio 4", 1013)})}));
  ui::register_menu(MenuTemplate("scanal", {MenuItem("", 0, 0,
                                                     {MenuItem("Movers", 504), MenuItem("Current", 501),
                                                      MenuItem("Prediction", 502)})}));
  ui::register_menu(
      MenuTemplate("scype", {MenuItem("", 0, 0, {MenuItem("PE Ratio", 400), MenuItem("Yield", 401)})}));
  ui::register_menu(MenuTemplate(
      "alarmchoice",
      {MenuItem("", 0, 0, {MenuItem("&Set-up Alarms...", 505), MenuItem("Check &Alarms...", 506)})}));
  // Eight placeholders with the numbers 2001 to 2008. They all carry the same text, so until that
  // is replaced the number alone tells them apart.
  std::vector<MenuItem> subpages;
  for (int i = 2001; i <= 2008; ++i) subpages.emplace_back("Unused", i);
  ui::register_menu(MenuTemplate("subpage", {MenuItem("", 0, 0, subpages)}));
  // The graph kinds form a submenu here, and its parent "Graph" has the number 0 because it opens
  // a list instead of giving a command.
  ui::register_menu(
      MenuTemplate("schoice", {MenuItem("", 0, 0,
                                        {MenuItem("List/Edit", 1020), MenuItem("Graph", 0, 0, graph_kinds()),
                                         MenuItem("Add Share", 1022), MenuItem("Delete", 1023)})}));
  ui::register_menu(MenuTemplate("sgrafch", {MenuItem("", 0, 0, graph_kinds())}));
  // Unlike "schoice", this menu is flat: List/Edit, a separator, then the five graph kinds on the
  // same level, seven entries in all. List/Edit has the number 1020 in both.
  std::vector<MenuItem> sectch{MenuItem("List/Edit", 1020), sep()};
  // The temporary list lives until the loop ends, so referring to its items is valid; push_back
  // copies each one into the menu.
  for (auto& g : graph_kinds()) sectch.push_back(g);
  ui::register_menu(MenuTemplate("sectch", {MenuItem("", 0, 0, sectch)}));
}
