// The chart window "SGRAPH" ("Shares Graph"): one share's chart of a kind, with its range bars,
// zoom box, scale, value, comparison shares and printing.
//
// The drawing is kept in the drawing areas' images: a pass runs on the window's paint only when
// the chart has changed (opening, a scroll, the scale, the value, a zoom, a share added), so a
// window exposed again shows the kept picture. A pass's messages, and the end of a window whose
// chart cannot be drawn, come once the paint has returned. Outside zoom mode the caption reads the
// date and price under the pointer; a right click on the chart offers "Save as PNG..." (the chart
// with its key below).
#pragma once

#include "platform/ui/window.h"

// Runs the chart window of a kind (1001..1005) for a share slot modally over parent; returns when
// it is closed. A chart without data ends the window and then says "Cannot Draw Graph without
// data". Refused (a beep) while a chart window is open.
void init_graph(ui::Window parent, int kind, int share);

ui::LParam GRAPHPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);

// Marks the open chart as changed and asks its window to repaint (a comparison share was added).
void redraw_graph(ui::Window dlg);

// The chart window's part of the program: the template, command 300 (the share list in mode 300,
// whose name click offers "sgrafch"), the comparison list's mode 708 and the shell's init_graph.
void install_charts();
