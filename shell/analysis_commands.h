// The Analyse menu's long passes in their progress dialogs, and the install call of the
// analysis commands (500..504, 507, 619), the buy/sell updates and the download follow-up.
#pragma once

// Command 503: the recorded maximum and minimum of every share in "WAITESC" ("Calculating
// Max/Min ...."), "Max/Min (%5d of %5d)" on the status line every 15 shares; Cancel or Escape
// stops it with "Action Cancelled". False when it was cancelled.
bool AllMaxMinCalc();
// The current (501) or prediction (502) analysis in "WAITING" ("Analysing All Shares").
void run_analysis_job(int kind);
// The full and the fast buy/sell run in "WAITING" ("Calculating Buy/Sell Indicators"); each
// does nothing while bBuySell is 1.
void buysell();
void Fastbuysell();
// Command 507 and the download follow-up: the market indicators with the busy cursor, their
// lines written to the text window.
void run_indicators();

// Registers the commands, the dialogs and the hooks.
void install_analysis();
