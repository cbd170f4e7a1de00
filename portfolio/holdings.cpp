// Portfolio holdings: counts, valuation, sales and removal.
#include "portfolio/holdings.h"

#include <cstring>

#include "platform/sys/file_util.h"
#include "portfolio/commission.h"
#include "portfolio/ledger.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"

namespace {

// Keeps each portfolio's holdings as an unbroken run from index 0 up to its count, values them at
// the newest price, and adds, sells and removes them. A holding is spread over parallel arrays in
// d, with its ledger counts in oth and its ledger in a file named after its index, so moving a
// holding means moving all three. value_portfolio sums what value_holding works out from
// latest_known_price, days_held and Calc_CAR. remove_sold_out goes through delport, which closes
// the gap.
bool in_range(int p, int h) {
  return d != nullptr && p >= 0 && p < kPortfolios && h >= 0 && h < kHoldings;
}

// Clamps the stored count to 0..kHoldings, so that a damaged count cannot take the loops beyond
// the arrays.
int count_of(int p) {
  const int n = nport[p];
  return n < 0 ? 0 : n > kHoldings ? kHoldings : n;
}

void clear_holding(int p, int h) {
  clear_holding_record(p, h);
  if (oth) {
    oth->holdTransCount[p][h] = 0;
    oth->holdTransFirst[p][h] = 0;
  }
}

// Every per-holding array has to be copied here: a field left out would stay at its old index when
// delport closes a gap, and so pass to another share.
void copy_holding(int p, int to, int from) {
  d->holdShare[p][to] = d->holdShare[p][from];
  d->holdQty[p][to] = d->holdQty[p][from];
  d->holdBuyDate[p][to] = d->holdBuyDate[p][from];
  d->holdBuyComm[p][to] = d->holdBuyComm[p][from];
  d->holdSellComm[p][to] = d->holdSellComm[p][from];
  d->holdDividend[p][to] = d->holdDividend[p][from];
  d->holdTaken[p][to] = d->holdTaken[p][from];
  d->holdBuyPrice[p][to] = d->holdBuyPrice[p][from];
  d->holdAutoComm[p][to] = d->holdAutoComm[p][from];
  if (oth) {
    oth->holdTransCount[p][to] = oth->holdTransCount[p][from];
    oth->holdTransFirst[p][to] = oth->holdTransFirst[p][from];
  }
}

}  // namespace

float latest_known_price(int share) {
  if (!np_in_range() || store_is_empty()) return 0.0f;
  return latest_price_at(share, np);
}

int16_t share_count(long n) {
  return static_cast<int16_t>(n < 0 ? 0 : n > kMaxShareCount ? kMaxShareCount : n);
}

bool holding_share_valid(int p, int h) {
  if (!in_range(p, h)) return false;
  const int s = d->holdShare[p][h];
  // The kSlots test still protects the arrays should fullns itself be too large.
  return s >= 0 && s < fullns && s < kSlots;
}

void open_portfolios() {
  if (d == nullptr) return;
  for (int p = 0; p < kPortfolios; ++p) {
    if (portfolio_never_written(p)) nport[p] = 0;
    nport[p] = static_cast<int16_t>(count_of(p));
    // Unused holdings get -1 because 0 is a real slot: a zeroed entry would pass
    // holding_share_valid.
    for (int h = nport[p]; h < kHoldings; ++h) {
      d->holdShare[p][h] = -1;
      d->holdAutoComm[p][h] = 0;
    }
  }
}

int days_held(int p, int h) {
  if (!in_range(p, h) || !np_in_range()) return 0;
  const DayNumber newest = d->dates[np], bought = d->holdBuyDate[p][h];
  if (newest == 0 || bought == 0) return 0;
  // Negative when the purchase is dated after the newest point; Calc_CAR turns that into a rate of
  // 0.
  return static_cast<int>(serial_day(newest) - serial_day(bought));
}

HoldingValue value_holding(int p, int h) {
  HoldingValue v;
  if (!holding_share_valid(p, h) || h >= count_of(p)) return v;
  v.shown = true;
  const int n = d->holdQty[p][h];
  const float bought = d->holdBuyPrice[p][h];
  const float latest = latest_known_price(d->holdShare[p][h]);
  // Worked in pence, so the pound amounts are multiplied by 100. With 1000 shares bought at 150
  // and now at 180, commissions of 25 and 20 pounds and dividends of 10, it is 30000 - 2500 - 2000
  // + 1000 = 26500 pence, or 265 pounds.
  const float profit = (latest - bought) * n - 100.0f * d->holdSellComm[p][h] -
                       100.0f * d->holdBuyComm[p][h] + 100.0f * d->holdDividend[p][h];
  const int days = days_held(p, h);
  v.car = n == 0 || days == 0 || bought == 0.0f ? 0.0f : Calc_CAR(n, bought, profit, days);
  v.profit = profit / 100.0f;
  v.sell_value = latest * n / 100.0f;
  return v;
}

PortfolioTotals value_portfolio(int p, int page, HoldingValue lines[kLinesPerPage]) {
  PortfolioTotals t;
  for (int i = 0; i < kLinesPerPage; ++i) lines[i] = HoldingValue{};
  if (d == nullptr || p < 0 || p >= kPortfolios) return t;
  double weighted = 0, invested = 0;
  // Pages count from 1: page 2 covers holdings 14 to 27.
  const int first = (page - 1) * kLinesPerPage;
  for (int h = 0; h < count_of(p); ++h) {
    const HoldingValue v = value_holding(p, h);
    if (!v.shown) continue;
    const double cost = static_cast<double>(d->holdQty[p][h]) * d->holdBuyPrice[p][h];
    weighted += cost * v.car;
    invested += cost;
    // A sold-out holding still counts here until it is removed; delport takes its realised gain
    // out of the total.
    t.psales += d->holdTaken[p][h];
    t.totprof += v.profit;
    t.value += v.sell_value;
    if (h >= first && h < first + kLinesPerPage) {
      lines[h - first] = v;
      t.totpage += v.profit;
    }
  }
  t.ptotal = t.psales + t.totprof;
  t.totinv = static_cast<float>(invested / 100.0);
  // Pence over pounds gives the percentage directly: costs of 100000 and 300000 pence at rates
  // 0.10 and 0.20 give 70000 / 4000 = 17.5.
  t.avgapr = invested != 0.0 ? static_cast<float>(weighted / (invested / 100.0)) : 0.0f;
  return t;
}

int remove_sold_out(int p, int page) {
  if (d == nullptr || p < 0 || p >= kPortfolios) return 0;
  int removed = 0;
  const int first = (page - 1) * kLinesPerPage;
  // The count is read again on each pass because delport lowers it. After a removal h stays put,
  // since the next holding has moved into that index; holdings drawn in from the following page
  // are tested too.
  for (int h = first; h < first + kLinesPerPage && h < count_of(p);) {
    if (d->holdQty[p][h] == 0 && delport(p, h)) {
      ++removed;
    } else {
      ++h;
    }
  }
  return removed;
}

SaleResult sell_holding(int p, int h, int n, float price, float charges, float* realised) {
  if (realised) *realised = 0;
  if (!in_range(p, h) || n < 1) return SaleResult::kNothing;
  const int held = d->holdQty[p][h];
  if (n > held) return SaleResult::kTooMany;
  // held is at least 1 here, because n is at least 1 and no larger than held. Selling 400 of 1000
  // gives 0.4, so 8 of a 20 pound purchase commission go with the sale and 12 stay for later
  // sales.
  const float part = static_cast<float>(n) / static_cast<float>(held);
  const float commission = d->holdBuyComm[p][h] * part;
  const float dividends = d->holdDividend[p][h] * part;
  const float gain = n * (price - d->holdBuyPrice[p][h]) / 100.0f - charges - commission + dividends;
  d->holdQty[p][h] = static_cast<int16_t>(held - n);
  d->holdBuyComm[p][h] -= commission;
  d->holdDividend[p][h] -= dividends;
  d->holdTaken[p][h] += gain;
  if (realised) *realised = gain;
  data_changed = 1;
  return SaleResult::kSold;
}

bool delport(int p, int h) {
  if (!in_range(p, h) || h >= count_of(p)) return false;
  const int n = count_of(p);
  // Deleted first, so that the name is free for the next holding's file.
  platform::remove_file(ledger_file_name(p, h));
  // Runs upwards so that each index is overwritten only after its own contents have moved down.
  for (int k = h + 1; k < n; ++k) {
    copy_holding(p, k - 1, k);
    if (platform::file_exists(ledger_file_name(p, k)))
      platform::rename_file(ledger_file_name(p, k), ledger_file_name(p, k - 1));
  }
  // The last index now holds a duplicate of the one before it, or the removed holding itself when
  // that was the last.
  clear_holding(p, n - 1);
  nport[p] = static_cast<int16_t>(n - 1);
  data_changed = 1;
  return true;
}

int add_holding(int p, int slot) {
  if (d == nullptr || p < 0 || p >= kPortfolios || slot < 0 || slot >= fullns) return -1;
  const int h = count_of(p);
  if (h >= kMaxAddHoldings) return -1;
  d->holdShare[p][h] = static_cast<int16_t>(slot);
  // remove_sold_out treats a number of 0 as sold out, so a new holding can be removed by it until
  // shares are added.
  d->holdQty[p][h] = 0;
  d->holdBuyDate[p][h] = d->dates[0];
  nport[p] = static_cast<int16_t>(h + 1);
  data_changed = 1;
  return h;
}
