// The analysis formula dialog "SFORMULA": the weighting factor and the analysis range.
#pragma once

#include "platform/ui/window.h"

void init_formula(ui::Window w);
ui::LParam FORMPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// Shows the weight, the dates of tbot and ttop and places the two scroll bars.
void write_formula(ui::Window dlg);
// OK: reads the weight, kept within 0..8 ("Maximum weight is 8", "Minimum weight is 0").
void read_formula(ui::Window dlg);
