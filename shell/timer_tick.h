// Timer 1 of the main window: its periods and the tick that drives tips, daily loads and the
// live teletext view.
//
// The timer runs at 100 ms; a progress dialog shortens it while it runs (5 ms for the data file,
// 15 ms for a download, 20 ms for computing runs) so that its modal loop, and with it the idle
// pump, wakes sooner. Each tick, in order: counts TimCnt, once a second (when no dialog was idle
// since the last tick) watches the pointer for tips and page-button names, clears bDial, starts
// the day's automatic download in a daily mode, and refreshes the teletext view while it is on.
#pragma once

#include <string>

#include "platform/ui/window.h"

constexpr unsigned kTickPeriodMs = 100;
constexpr unsigned kDownloadPeriodMs = 15;  // timer 1 while a teletext download runs

// Starts timer 1 on the main window at 100 ms; false when the platform refuses.
bool StartTim();
// Stops timer 1 (the share list, share edit and portfolio dialogs while they are open).
void StopTim();
// Sets timer 1's period (a progress dialog while it runs; kTickPeriodMs again afterwards).
bool set_tim_period(unsigned period_ms);

// The timer-1 message of the main window.
void TimerTick(ui::Window main);

// The tip string shown for the pointer at x in the toolbar band: j + 3 over button j, 16 over the
// chooser (cw < x < 23cw), 0 over neither.
int toolbar_tip_at(int x, int cw);
// The page button k (0..9) whose band holds the pointer, -1 outside cw < x < 11cw,
// 30 < y < 20ch + 30.
int page_button_at(int x, int y, int cw, int ch);
// "Shares from '%s' to '%s'" with the full names of the results records of the first and last
// share behind page button k; empty when the button holds no share (ns too small).
std::string page_button_status(int k);
// Whether the daily load's hours hold for the hour 0..23: 0 to 12 in the "T2000" schedule,
// 19 to 24 otherwise.
bool daily_hour_open(int hour, bool t2000);

// Seams of the tick. The pointer reader (default: the pointer in the main window's client
// pixels) and the live teletext refresh (ContDisp, set by the teletext view; none: nothing).
inline void (*tick_read_pointer)(ui::Window main, int& x, int& y) = nullptr;
inline void (*tick_tele_refresh)(ui::Window main) = nullptr;
