// Every share's PE ratio and dividend yield from its company results record.
//
// The sector bar charts read d->peRatio and d->yieldPct of every share; this computes them all
// before a chart opens (2400 shares, one pass).
#pragma once

#include <functional>

// The time point PE and yield are priced at: np, or np - 1 while bTele400DL is set (np is then a
// partial day of the Teletext 400 pages only).
int pe_yield_time_point();
// The results record of a share: the first record below fullns whose slookup entry is the slot,
// -1 when none is.
int results_record_of(int slot);

// For every share in use: PE = price / latest earnings per share (0 when the earnings are not
// above 0), yield = 100 x (latest dividend x 100 / 80) / price (0 without a price), at the price
// of latest_price_at(slot, pe_yield_time_point()) (store/prices.h). A share without a results
// record gets 0 for both, and so does a result that is not a finite number. Deleted shares are
// left alone. every_20, when set, receives the status text "%d, %s     " (slot and name) at every
// 20th slot.
void Calc_PEYield(const std::function<void(const char* status)>& every_20 = {});
