// The buy/sell run: each share's indication from the crossing of its price with its 30-day
// average over the last two time points, strong when its 60-day average lies between them.
//
// A stepped job for a progress dialog. The full run evaluates every share in use with a newest
// price; the fast run (after a download or a hand entry) only those whose newest price is within
// 5 % of their price 30 days earlier, where a crossing is likely. The averages are computed
// backwards from the newest day only (rows 2484 and 2485 as working rows), so a full store of
// 2400 shares costs a few hundred additions per share.
#pragma once

#include <cstdint>

#include "store/share_store.h"

constexpr int kShortSpan = 30;  // days of the short average
constexpr int kLongSpan = 60;   // days of the long average

// 0 when the share is worth evaluating in the fast run (price now not 0 and 0.95 < then / now
// < 1.05), 1 to skip it.
int FastFind(float then, float now);

struct BuySellRun {
  bool fast = false;
  int32_t day[kTimePoints] = {};  // serial day of each time point 0..np
  int counter = 0;                // next share slot
  int r = -1;                     // the newest time point at least 30 days before the newest, -1 none
  int count = 0;                  // the share count (fullns)
  bool started = false;           // the start step locked the prices
};

// One step of the run, by its step code:
// - 0 (start, when the dialog opens): locks the prices, converts the dates, finds R;
// - PumpState::kBuySell (one share): clears the indications of the shares passed over (not in
//   use, no newest price, in the fast run not near their price at R), then gives the next share
//   its indication; false once the counter has reached the share count;
// - PumpState::kAverages3 (finish): unlocks, bBuySell = 1.
// A share keeps 0 unless its short average exists on both days (30 days of history).
bool run_buysell(int step, BuySellRun& run, bool fast = false);
// 0..1: counter / share count; 1 when there are no shares.
double buy_sell_progress(const BuySellRun& run);
// The whole run in one loop (no dialog), regardless of bBuySell.
void buy_sell_straight(bool fast);
