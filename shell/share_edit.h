// The share edit dialog "SEDIT": everything held about one share, six of its prices with their
// dates, and its company facts from the results record.
#pragma once

#include <cstdint>

#include "platform/ui/window.h"

inline int16_t bLock = 0;  // 1: the market value is typed and the number of shares derived

// Opens the edit dialog for the share of a list name button (modes 301, 602, ...), a share slot
// (mode 400 from the PE and yield lists, mode 501 from the analysis results, which leaves the
// list's page alone) or a new share (mode 600; control unused).
// Timer 1 stops while it is open. Returns 1 after OK, 2 after Cancel or close, 0 when nothing
// could be opened.
int init_edit(ui::Window w, int control_or_share, int mode);

ui::LParam EDITPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// Shows the share: recomputes its yield and PE from its results record and fills every field.
// False (after "Sorry Cannot List/Edit No data") for a share with an empty name.
bool write_edit(ui::Window dlg);
// Stores the fields (command kOk, kReCalc, or 0 before a scroll bar moves). For OK it checks the
// name and the sector and answers false to keep the dialog open.
bool read_edit(ui::Window dlg, int command);

// 0 when a typed text names the sector name: at least 3 characters, not longer than the name,
// equal to its beginning with letters compared regardless of case; 1 otherwise.
int scomp(const char* typed, const char* name);
// Stores the number 1..12 of the month selected in a month list into out; nothing when the
// selection is not a month name.
void FNcdstr(ui::Window dlg, int list, uint8_t* out);
