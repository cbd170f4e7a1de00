// The buy/sell run over all shares.
#include "analysis/buy_sell.h"

#include "analysis/moving_average.h"
#include "state/run_state.h"
#include "store/dates.h"
#include "store/prices.h"

namespace {

// The two average rows are working rows shared by all shares, so they must be filled for this
// share before being read. Only the short average is required; the long one is passed on
// unchecked.
int indication(const BuySellRun& run, int s) {
  const int n = np;
  if (n < 1) return kNoSignal;
  calcmov(n, run.day, s, kShortAvgRow, nullptr, -kShortSpan);
  calcmov(n, run.day, s, kLongAvgRow, nullptr, -kLongSpan);
  const float p1 = get_pr(s, n), p0 = get_pr(s, n - 1);
  const float s1 = get_pr(kShortAvgRow, n), s0 = get_pr(kShortAvgRow, n - 1);
  // Without an average on both days a missing one would read as a crossing at 0.
  if (s1 == 0.0f || s0 == 0.0f) return kNoSignal;
  return bs_point(p1, s1, p0, s0, get_pr(kLongAvgRow, n - 1), get_pr(kLongAvgRow, n));
}

}  // namespace

int FastFind(float then, float now) {
  if (now != 0.0f) {
    const float ratio = then / now;
    // Then 100 and now 104 gives 0.96, worth evaluating; now 106 gives 0.94, skipped. A missing
    // earlier price gives 0 and is skipped as well.
    if (ratio > 0.95f && ratio < 1.05f) return 0;
  }
  return 1;
}

bool run_buysell(int step, BuySellRun& run, bool fast) {
  if (d == nullptr || d2 == nullptr || !np_in_range()) return false;
  switch (step) {
    case 0: {
      run = BuySellRun();
      run.fast = fast;
      if (lock_mem() == nullptr) return false;
      for (int t = 0; t <= np; ++t) run.day[t] = serial_day(d->dates[t]);
      // With days 0, 20, 40, 55 the gaps from the newest are 0, 15, 35, so r is 1. If no point is
      // old enough r stays -1 and the fast run skips every share.
      for (int t = np; t >= 0; --t)
        if (run.day[np] - run.day[t] >= kShortSpan) {
          run.r = t;
          break;
        }
      run.count = fullns < kMaxShares ? fullns : kMaxShares;
      run.started = true;
      return true;
    }
    case static_cast<int>(PumpState::kBuySell): {
      if (!run.started) return false;
      const int n = np;
      // Passed-over shares are cleared in a single call, so each step computes averages for at
      // most one share and the dialog stays responsive.
      while (run.counter < run.count) {
        const int s = run.counter;
        const bool skip = !share_in_use(s) || get_pr(s, n) == 0.0f ||
                          (run.fast && FastFind(run.r >= 0 ? get_pr(s, run.r) : 0.0f, get_pr(s, n)) != 0);
        if (!skip) break;
        d2->buySell[s] = kNoSignal;
        ++run.counter;
      }
      if (run.counter < run.count) {
        const int s = run.counter++;
        d2->buySell[s] = static_cast<int16_t>(indication(run, s));
      }
      return run.counter < run.count;
    }
    case static_cast<int>(PumpState::kAverages3):
      if (!run.started) return false;
      unlock_mem();
      bBuySell = 1;
      // Makes a second finish return false, so the lock is released once per start.
      run.started = false;
      return true;
    default:
      return false;
  }
}

double buy_sell_progress(const BuySellRun& run) {
  return run.count > 0 ? static_cast<double>(run.counter) / run.count : 1.0;
}

void buy_sell_straight(bool fast) {
  BuySellRun run;
  // The fast choice is stored in run by this call, so later steps need not pass it. A failed start
  // has nothing to finish.
  if (!run_buysell(0, run, fast)) return;
  while (run_buysell(static_cast<int>(PumpState::kBuySell), run)) {
  }
  run_buysell(static_cast<int>(PumpState::kAverages3), run);
}
