// The alarm set-up "ALARMS" (command 505): which conditions the alarms test, their
// percentages, look-back and dates, and what follows a teletext download.
#pragma once

#include "platform/ui/window.h"

void init_alarms(ui::Window w);

ui::LParam ALARMPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// Shows every flag as its check box, the numbers and the dates; each edit of a condition is
// enabled exactly while its flag is set.
void write_alarm(ui::Window dlg);
// "OK": the five numbers (kept within 0..32767) and the two dates into their words; sets
// data_changed when one changed. False, after a message and with nothing stored, when a date
// field holds neither a date nor "No Date".
bool read_alarm(ui::Window dlg);
