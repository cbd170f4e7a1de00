// Sector and market averages, the discontinuity pass and the clearing of unused columns.
//
// Average rows (store/prices.h): 2421 + s holds the mean price of sector s (0..59) over its share
// slots, 2481 the plain sum of the shares whose sector is out of range (rewritten as 60), 2483
// the market average (the sum over all fullns slots divided by fullns). bAvg = 1 while they are
// current. The runs are written as start / one time point / finish so that a progress window
// can drive them; pavg and pavgupd run them to completion for callers without a window. A run
// covers every slot in use (fullns), whatever the current view shows.
//
// Workload: a full run touches 2400 shares x 250 time points (2.4 MB) once.
#pragma once

#include <cstdint>

// The update run's validity window for prices and sums (wider on top, narrower below than the
// store's clamp). Single floats, like the prices, so the float nearest 1e-5 lies inside.
constexpr float kUpdateMin = 1e-5f;
constexpr float kUpdateMax = 1e36f;

// Full run: every time point 0..np.
// Start: locks the prices, clears rows 2421..2483 at 0..np, rewrites out-of-range sectors as 60 and
// counts the slots of each sector into sectorCount. False when the prices cannot be locked.
bool full_average_start();
// One time point t (0..np): sums the slots' prices into their sector rows and the market row and
// turns the sums into averages. Out-of-range t does nothing.
void full_average_step(int t);
// Finish: unlocks, bAvg = 1.
void full_average_finish();

// Update run: time point np only.
// Start: locks, clears rows 2421..2483 at np, clears sectorCount. False when the prices cannot be locked.
bool update_average_start();
// The one step: prices outside the window are set to 0, then sums and averages as the full run.
void update_average_step();
// Finish: unlocks, bAvg = 1.
void update_average_finish();

// Progress bar units of a bar width units wide: kAverageProgressStart after the start; after the
// step for time point t, 10 + t/np of the rest, the full width when np is 0.
constexpr int kAverageProgressStart = 10;
int average_progress(int t, int width);

// Runs the full run to completion when bAvg is 0.
void pavg();
// Runs the update run when bAvg is 0.
void pavgupd();

// Smooths jumps in the sector rows 2421..2480 and the market row 2483 caused by shares joining or
// leaving: walking from the newest time point back, a step whose ratio lies outside 0.8 .. 1.2
// between two valid prices whose packed dates differ by less than 10 rescales the row's earlier
// history by that ratio (PrCorrect), so the history ends continuous with the newest level.
void RemoveDiscontinuities();

// Multiplies the row's prices at time points t, t-1, ... 0 by factor, stopping at the first price
// (or a factor) outside 1e-5 .. 1e36. Bad rows and time points do nothing.
void PrCorrect(int row, float factor, int t);

// Clears every row at time points np+1..249, ends the display order at fullns (shareAt -1 from
// there on) and resets the results records of the unused slots (fullns and above) to their empty
// state, names kept. An empty store also has column 0 cleared.
void ZeroEndPrices();
