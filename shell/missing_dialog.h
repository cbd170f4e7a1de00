// The missing-pages dialog "MISSING": which pages of the group lack sub-pages, and advice.
#pragma once

#include "platform/ui/window.h"

// Fills fields 104..111 and 112 from CheckWhatsLeft(); "Abort" (101), "Retry" (102) and
// "Accept Data" (103) end the dialog with their number.
ui::LParam MISSINGPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);

// Runs the dialog modally over the download dialog; the button pressed (102 when closed).
int run_missing_dialog();

void register_missing_dialog();
