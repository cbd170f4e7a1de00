// The sector bar charts (commands 400 and 401): the sectors by average PE ratio or yield, and
// one sector's shares, both in the dialog "BARGRAPH".
#pragma once

#include "platform/ui/window.h"

// Switches an open chart between PE ratio (wparam 400) and yield (401) and redraws it.
constexpr ui::Msg kBarKindMessage = static_cast<ui::Msg>(3000);

// The sector chart "All Sectors". Its parameter: the kind (400 or 401) in the low word, 0x1234
// in the high word. Opening computes every share's PE and yield and the sector averages; a share
// whose sector is out of range is reported once, here.
ui::LParam BARPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// Shows page BarPos of the sector chart: the bars, their labels, the kind and the scale.
void write_bar(ui::Window dlg);
// A command of the sector chart: a bar or label opens its sector's chart; the radio buttons
// switch the kind; OK closes. Returns 1 when handled.
int read_bar(ui::Window dlg, int id, ui::Notify code);

// The chart of one sector's shares, titled with the sector's name (parameter: the kind in the
// low word, the sector in the high word).
int init_BarSect(ui::Window parent, int kind, int sector);
ui::LParam BARSECTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
void write_barsect(ui::Window dlg);
// A bar or label opens "sectch" for its share: 1020 its edit dialog, 1001..1005 its charts.
int read_barsect(ui::Window dlg, int id, ui::Notify code);

// Draws the scale strip of a chart (control 1141) for minimum .. maximum.
void bar_axis(ui::Window strip, float minimum, float maximum);

// Registers "BARGRAPH" users: the commands 400 and 401.
void install_bar_charts();
