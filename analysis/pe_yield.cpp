// PE ratios and dividend yields of every share.
#include "analysis/pe_yield.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "state/run_state.h"
#include "store/prices.h"
#include "store/share_slots.h"
#include "store/share_store.h"

namespace {

constexpr float kGrossUp = 100.0f / 80.0f;  // dividends are quoted net of the basic-rate tax

int slots_in_use() {
  return fullns < 0 ? 0 : (fullns > kSlots ? kSlots : fullns);
}

float finite_or_zero(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

int pe_yield_time_point() {
  return bTele400DL && np > 0 ? np - 1 : np;
}

int results_record_of(int slot) {
  for (int i = 0, n = slots_in_use(); i < n; ++i)
    if (slookup[i] == slot) return i;
  return -1;
}

void Calc_PEYield(const std::function<void(const char* status)>& every_20) {
  if (d == nullptr || d2 == nullptr || rmb == nullptr || !np_in_range()) return;
  const int n = slots_in_use();
  // Each share's record once, instead of a search of slookup per share.
  const std::vector<int> record = results_records_by_slot();
  if (lock_mem() == nullptr) return;
  const int t = pe_yield_time_point();
  for (int s = 0; s < n; ++s) {
    if (every_20 && s % 20 == 0) {
      unlock_mem();  // the caller may repaint, which reads prices
      char status[48];
      std::snprintf(status, sizeof status, "%d, %.*s     ", s, kNameSize, d2->shareName[s]);
      every_20(status);
      if (lock_mem() == nullptr) return;
    }
    if (!share_in_use(s)) continue;
    float pe = 0.0f, yield = 0.0f;
    if (record[s] >= 0) {
      const ResultsYear latest = rmb[record[s]].years[0];
      const float price = latest_price_locked(s, t);
      if (latest.eps > 0.0f) pe = finite_or_zero(price / latest.eps);
      if (price != 0.0f) yield = finite_or_zero(100.0f * (latest.dividend * kGrossUp) / price);
    }
    d->peRatio[s] = pe;
    d->yieldPct[s] = yield;
  }
  unlock_mem();
}
