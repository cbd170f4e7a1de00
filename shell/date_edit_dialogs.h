// The date dialogs: pruning "PRUNE" (command 610), deleting between dates "DELDATES" (604) and
// inserting at a date "INSDATES" (603), with the "Deleting Dates" job they run.
//
// Each changes the time points of every share at once (analysis/date_editing.h,
// analysis/pruning.h, analysis/time_point_removal.h); afterwards the analyses read 0..np, the
// averages and indications are stale and the store counts as changed.
#pragma once

#include <vector>

#include "platform/ui/window.h"
#include "store/dates.h"

class TimePointRemoval;

// "PRUNE": shows the five pruning values (dp); "OK" stores them and closes.
ui::LParam PRUNEPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
void write_prune(ui::Window dlg);
// Reads the five values into dp (data_changed when one differs). False, with a beep and the
// field selected, for a value outside 0..32767 (the dialog stays open).
bool read_prune(ui::Window dlg);
// Marks the time points the rule in dp thins out, asks, and deletes them all in one job.
// "No Data points to Prune" when there is nothing to delete.
void Prune_Dates();

// "DELDATES": the first and last time point to delete, each on its scroll bar.
ui::LParam DATEDELETE(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
void write_delete(ui::Window dlg);
// "OK": asks, then deletes start..end (up to the newest at once, else as a job).
void read_delete(ui::Window dlg);

// "INSDATES": a typed date becomes a new time point; its prices are typed in the share list.
ui::LParam DATEINSERT(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// The typed date: 0 for an empty box, kBadDate for one that names no real day.
constexpr DayNumber kBadDate = 0xFFFF;
DayNumber read_date(ui::Window dlg);
// The questions about a date and the insertion. Answers the new time point, -1 when the dialog
// closes without one, -2 when it stays open for another date.
int spec_date(DayNumber date);

// Deletes time points first..last of every share in the "Deleting Dates" progress dialog
// (pump codes 0x7006 for the moves, 0x7007 for the finish). False when nothing was deleted.
bool init_deldatewait(int first, int last);
// The same for any set of time points (pruning's marks), in one job.
bool init_deldatewait(const std::vector<int>& points);
bool run_date_deletion(TimePointRemoval& removal);

// The launchers of the main window. init_insert answers the new time point or -1.
int init_insert(ui::Window w, int param);
int init_delete(ui::Window w, int param);
int init_prune(ui::Window w, int param);

// Commands 603, 604, 605 to 608 and 610.
void install_history_edits();
