// The alarm dialog "ALARMDISP" (command 506, and after a download): the alarms the shares and
// holdings meet, portfolio alarms on the left, share alarms on the right.
#pragma once

#include "platform/ui/window.h"

void init_alarmdisp(ui::Window w);

ui::LParam ALARMDISPPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// Fills the two lists from the latest alarm run, remembering the share slot of every line.
void write_alarmdisp(ui::Window dlg);
// A line chosen in one of the lists: the averages brought up to date, then the share edit dialog
// on the line's share; afterwards the alarms run again and the lists show what they find.
void read_alarmdisp(ui::Window dlg, int list);
// The share slot behind a line of a list, -1 when there is none.
int alarmdisp_line_slot(int list, int line);
