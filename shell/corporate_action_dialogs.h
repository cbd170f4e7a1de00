// The corporate-action dialogs "SCRIP", "SRIGHTS", "SMULT" and "SPART": one share's earlier
// prices put on the basis of a scrip or rights issue, a change of units or a part payment.
//
// Each opens with the share slot as its parameter and the newest time point chosen; the scroll
// bar moves the chosen time point, and "OK" changes the share's prices at the time points
// before it (analysis/corporate_actions.h), writing one line to the text window.
#pragma once

#include "platform/ui/window.h"

ui::LParam SCRIPPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
ui::LParam RIGHTSPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
ui::LParam MULTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
ui::LParam PARTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);

// Show the chosen time point's date and the price preview.
void write_scrip(ui::Window dlg);
void write_rights(ui::Window dlg);
void write_mult(ui::Window dlg);
void write_part(ui::Window dlg);
// "OK": read the inputs and apply them. False, after "Must enter some data\nCancel to End",
// when they are not sound (the dialog stays open).
bool read_scrip(ui::Window dlg);
bool read_rights(ui::Window dlg);
bool read_mult(ui::Window dlg);
bool read_part(ui::Window dlg);

// Commands 605 to 608 (the share list in modes 605 to 608) and the list's name clicks.
void install_corporate_actions();
