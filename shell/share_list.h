// The share list dialog "SLIST": one page of 30 shares of the display order with their prices,
// opened in one of its modes as the program's share picker and hand-entry sheet.
//
// Modes (the parameter's low word; the high word carries a time point in mode 203 and the page
// slot in mode 202): 200 hand entry, 202 the download's view, 203 date-insert entry, 300 charts,
// 301 list, 302 portfolio add, 600 add, 601 delete, 602 edit, 605..608 corporate actions, 708
// comparison share. Typed prices are stored in modes 200, 203, 301 and 602.
#pragma once

#include <functional>

#include "platform/ui/window.h"

inline int snp = 0;               // time point shown and stored: np, or np - 1 with "Show yesterday"
inline int save_function = 0;     // mode of the open list
inline ui::Window hDlg_List = 0;  // the open list (not set in mode 708)
inline int lastk = -1;            // share whose price field was coloured last; -1 after a redraw

// What a click on a share name does in a mode whose target lives in another module (300, 302,
// 605..608, 708): the list, the clicked name button and the share slot. Without one the click
// does nothing.
using ListAction = std::function<void(ui::Window dlg, int button, int slot)>;
void set_list_action(int mode, ListAction action);
// Mode 202: the download's view takes over the list once it is set up; every message goes here.
inline ui::LParam (*download_list_proc)(ui::Window, ui::Msg, ui::WParam, ui::LParam) = nullptr;

// Opens the list modally in a mode (low word) with its extra data (high word). Timer 1 stops
// while it is open, except in mode 202. Returns 1 after OK, 2 after Cancel or close, 0 when the
// mode refused to open (hand entry declined) and when hand entry was cancelled (the store is then
// as it was before the command).
int open_share_list(ui::Window w, int param);

ui::LParam LISTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// Redraws the page: chooser selection, date of snp, page number, 30 rows, page bar.
void write_plist(ui::Window dlg);
// One command of the list (control id, notification). Returns 1 when handled.
int read_plist(ui::Window dlg, int id, ui::Notify code);
// Title and page limits of a mode; a page outside the limits becomes 1.
void show(ui::Window dlg, int mode, int* first_page, int* last_page);
// One row's name, price, indicator and colour.
void disp_nam(ui::Window dlg, int row);
// Share slot of a row on the current page, -1 when none.
int position(int row);
// The same from a name button's or price field's id.
int FNposition(int control);
// Name button id of a display position on its page.
int FNpagepos(int pos);
// Deletes the share of a name button after the question; redraws.
void del(ui::Window dlg, int button);

// Stores the typed prices of the page at snp: only rows whose text was edited, and only for
// shares in use. Marks the data changed when a price differs. Returns the rows stored.
int store_page_prices(ui::Window dlg);

// Hooks the list into the main window: init_list, commands 200, 301, 600, 601, 602, the templates.
void install_share_list();
