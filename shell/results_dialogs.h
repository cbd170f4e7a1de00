// The results view of a results download and the results edit dialog of one share.
#pragma once

#include "platform/ui/window.h"

// The results view "RESDISPLAY": on opening it publishes its handle in hDlg_Res and files the
// page that opened it; every command is ignored; its close request (Escape, the close box) is
// the download's Cancel, which the view hides. The download closes it at its end.
ui::LParam RESULTDISPPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);

// The results edit dialog "RESULTS" for the share slot in its parameter: the share's record
// (given one when record slot belongs to no share; otherwise empty fields and OK stores
// nothing), items 0..5 with their years, a year before 1991 shown and stored as zeros, and the
// two dividends. OK stores the fields (data_changed when that changed the record), Cancel and the
// close request store nothing.
ui::LParam RESULTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
void write_res(ui::Window dlg, int rec);
void read_res(ui::Window dlg, int rec);

// Opens "RESULTS" for a share over owner.
void init_results(ui::Window owner, int slot);

// Registers both templates and fills the download's results hooks.
void install_results();
