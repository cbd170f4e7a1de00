// The analysis results "SANALYSE": the best and the worst ten of the movers (504), the current
// analysis (501) or the prediction analysis (502).
#pragma once

#include "platform/ui/window.h"

inline int afunct = 0;  // which of 501, 502, 504 the open results dialog shows

// Opens the results for a kind: the movers are measured from the day before the newest; the
// analyses run first in their progress dialog.
void init_analysis(ui::Window w, int kind);

ui::LParam ANALPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// Shows the dates, the kind, the column labels and the two lists; remembers the share slot
// behind each name button (blank and -1 where a list is short).
void write_anal(ui::Window dlg);
// A name button: the averages brought up to date, then the share edit dialog on its share.
void read_anal(ui::Window dlg, int button);
// The share slot a name button shows, -1 when it is blank.
int anal_button_slot(int button);
