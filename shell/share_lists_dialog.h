// The Share Lists dialog: retrieved names beside the stored shares, to take in, rename and remove
// shares; and the main window's commands around it (change stored shares, sort, zero prices).
#pragma once

#include <cstdint>

#include "platform/ui/window.h"

// 1 once the open Share Lists dialog has changed the store (Cancel then puts back the store as it
// was when the dialog opened).
inline int16_t ListChanged = 0;

// The dialog procedure of "ShareLists" and "CSVShareLists".
ui::LParam TLISTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// Fills the lists: unless fill_left_only, the stored shares with their prices at np - 1 in 905;
// then each retrieved name goes to 804, or, with mode on and a stored entry of its name, marks
// that entry " *" and gives the share its retrieved price at the names' date (TwoDate). A 251st
// time point is refused with "Delete some of the \nDates using the Edit \nmenu function" and no
// price is written then. Escape during the matching closes the dialog.
void UpdateListBox(ui::Window dlg, bool mode, bool fill_left_only);

// Runs "ShareLists" (its retrieved names from "SNAMES.NNN") / "CSVShareLists" (the names the
// day file import left in the T-name table); the dialog's result (1 OK, 2 Cancel).
ui::LParam init_opendlg(ui::Window w);
ui::LParam init_csvopendlg(ui::Window w);

// Command 115: the day file import, and on success the chooser reset to "All", "CSVShareLists"
// and the page labels. 0 when the import failed.
ui::LParam read_csv_day(ui::Window main);
// Command 806: the save question when data changed, the chooser reset, the dialog, the page labels.
void change_stored_shares(ui::Window main);
// Command 621: the chooser reset to "All", then the sort by name in "WAITESC" ("Sorting ...."),
// cancellable. True when it completed.
bool IndependentOrder();
// Command 617: the chooser reset to "All", then deletes every share whose latest price is 0 and
// redoes the page labels.
void delete_zero_priced(ui::Window main);

// Registers the templates and the commands 617, 621 and 806, and points the store's logs at the
// text window.
void install_share_lists();
