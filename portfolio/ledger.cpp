// The transaction ledger: action table, starting and clearing, applying an entry.
#include "portfolio/ledger.h"

#include <cstdio>
#include <cstring>

#include "platform/sys/file_util.h"
#include "portfolio/holdings.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"

// Edits the one ledger held in memory and carries each entry's effect over to the holding's fields
// in d. init_transact starts a holding afresh; apply_ledger_row turns a typed row into an entry,
// then adds shares or dividends, or sells through sell_holding. Rows add to the holding's running
// totals instead of rebuilding them, and each balance continues from the entry before, so entries
// are applied in order. A name's position in this table is the code kept in the records and must
// agree with LedgerAction: "Buy" is 3 and "Sell" 20.
const char kActionNames[kActions][kActionNameSize] = {
    "None",     "ShrsIn",   "ShrsOut",  "Buy",     "BuyX",    "CapGain",  "CapGainX", "Div",
    "DivX",     "IntInc",   "MargInt",  "MiscExp", "MiscInc", "Reminder", "RetrnCap", "ScrIssue",
    "ReinvDiv", "ReinvInt", "ReinvGSp", "ReinvCG", "Sell",    "SellX",    "XIn",      "XOut"};

namespace {

// Stricter than the range test in holdings.cpp: the ledger block oth must be allocated as well as
// d.
bool valid_holding(int p, int h) {
  return d != nullptr && oth != nullptr && p >= 0 && p < kPortfolios && h >= 0 && h < kHoldings;
}

// A typed date that names a real calendar day the store can hold; 0 otherwise.
DayNumber checked_date(const std::string& text) {
  const DayNumber date = date_from_field_text(text.c_str());
  if (date == 0) return 0;
  int day = 0, month = 0, Y = 0;
  rdmy(date, &day, &month, &Y);
  // The date is unpacked again to test the day against its month; Y counts from 1900, so 95 is
  // checked as 1995.
  return DayWithinMonth(month, day, 1900 + Y) ? date : 0;
}

// The first time point whose date is on or after date; -1 when every date is earlier.
int time_point_from(DayNumber date) {
  if (!np_in_range() || store_is_empty()) return -1;
  // Relies on the dates rising with t. A date between two points gives the later one, and a date
  // before the oldest gives 0.
  for (int t = 0; t <= np; ++t)
    if (d->dates[t] >= date) return t;
  return -1;
}

}  // namespace

int action_index(const std::string& name) {
  for (int i = 0; i < kActions; ++i)
    if (name == kActionNames[i]) return i;
  return -1;
}

// The portfolio is a single digit, so names stay distinct without padding: portfolio 1 gives
// T15.QIF for holding 5 and T112.QIF for holding 12.
std::string ledger_file_name(int p, int h) {
  char name[32];
  std::snprintf(name, sizeof name, "T%d%d.QIF", p, h);
  return name;
}

void ZeroTrans(int n) {
  if (oth == nullptr) return;
  if (n < 0) n = 0;
  for (int i = n; i < kLedgerRecords; ++i) oth->ledger[i] = LedgerRecord{};
  // A date of 0 ends the ledger, so entry 0 needs a date for the ledger to have any entry at all.
  if (n == 0) {
    oth->ledger[0].date = Gettime();
    oth->ledger[0].action = kBuy;
  }
}

void ZeroPort(int p, int h) {
  if (!valid_holding(p, h)) return;
  d->holdShare[p][h] = 0;
  d->holdQty[p][h] = 0;
  d->holdBuyDate[p][h] = 0;
  d->holdBuyComm[p][h] = 0;
  d->holdSellComm[p][h] = 0;
  d->holdDividend[p][h] = 0;
  d->holdTaken[p][h] = 0;
  d->holdBuyPrice[p][h] = 0;
  d->holdAutoComm[p][h] = 0;
  // The name belongs to the portfolio: only a portfolio being started afresh loses it.
  if (nport[p] <= 0) std::memset(d->portName[p], 0, sizeof d->portName[p]);
}

void init_transact(int action, int p, int h) {
  if (!valid_holding(p, h)) return;
  platform::remove_file(ledger_file_name(p, h));
  ZeroPort(p, h);
  for (LedgerRecord& r : oth->ledger) r = LedgerRecord{};
  oth->ledger[0].date = Gettime();
  oth->ledger[0].action = static_cast<int16_t>(action >= 0 && action < kActions ? action : kBuy);
  oth->holdTransCount[p][h] = static_cast<uint8_t>(oth->holdTransCount[p][h] + 1);
  // Numbers the holdings of all portfolios in one row, so that the predecessor of portfolio 1's
  // holding 0 (42) is portfolio 0's holding 41. The very first holding has none and keeps 0.
  const int flat = p * kHoldings + h;
  if (flat > 0 && oth->holdTransFirst[p][h] == 0) {
    const int bp = (flat - 1) / kHoldings, bh = (flat - 1) % kHoldings;
    // Starts just past the predecessor's ledgers: a first of 5 and a count of 2 give 8. A value
    // already set is kept.
    oth->holdTransFirst[p][h] =
        static_cast<int16_t>(oth->holdTransFirst[bp][bh] + oth->holdTransCount[bp][bh] + 1);
  }
}

bool apply_ledger_row(int p, int h, int share, int n, const LedgerRow& row, const LedgerPrompts& prompts) {
  if (!valid_holding(p, h) || n < 0 || n >= kLedgerRecords) return false;
  LedgerRecord& e = oth->ledger[n];
  const int action = action_index(row.action);
  if (action >= 0) e.action = static_cast<int16_t>(action);
  const DayNumber typed = checked_date(row.date);
  if (typed == 0) return false;

  // The date decides the price only when it is a time point's date (or is moved onto one).
  int t = time_point_from(typed);
  // t may be -1, so it is tested before it is used as an index.
  bool exact = t >= 0 && d->dates[t] == typed;
  if (!exact && np_in_range() && !store_is_empty()) {
    // Without an ask function the answer counts as No, and the typed date and price stand.
    auto ask = [&](const char* q) { return prompts.ask && prompts.ask(q); };
    if (t < 0 && ask("Date is after latest data. Use latest?")) {
      t = np;
      exact = true;
    } else if (t == 0 && ask("Date is before oldest data. Use oldest?")) {
      // t == 0 without an exact match means the date lies before the oldest point. A date between
      // two points raises no question.
      exact = true;
    }
  }
  const bool share_ok = share >= 0 && share < fullns;
  float price = row.price;
  e.date = typed;
  // Read from the time point, because t may just have been moved off the typed date.
  if (exact) {
    e.date = d->dates[t];
    const float at_point = share_ok ? get_prices(share, t) : 0.0f;
    if (at_point > 0.0f) price = at_point;  // a day without a price keeps the typed one
  }
  e.price = price;
  // The amount and the holding both use this limited number, so the entry and the holding agree.
  e.shares = share_count(row.number);
  e.charges = row.charges;

  const float amount = static_cast<float>(e.shares) * e.price / 100.0f;
  const float previous = oth->holdTransCount[p][h] != 0 && n > 0 ? oth->ledger[n - 1].balance : 0.0f;
  switch (e.action) {
    case kShrsIn:
    case kBuy:
      // Added as long before limiting: 30000 + 5000 becomes 32767 and does not wrap to a negative
      // number.
      d->holdQty[p][h] = share_count(static_cast<long>(d->holdQty[p][h]) + e.shares);
      d->holdBuyPrice[p][h] = e.price;
      d->holdBuyDate[p][h] = static_cast<uint16_t>(e.date);
      d->holdBuyComm[p][h] += e.charges;
      e.balance = previous + amount - e.charges;
      break;
    case kShrsOut:
    case kSell: {
      float realised = 0;
      if (sell_holding(p, h, e.shares, e.price, e.charges, &realised) == SaleResult::kTooMany) {
        if (prompts.tell) prompts.tell("Cannot sell more than have got");
        // A refused sale leaves the holding alone; with the shares at 0 only the charges come off
        // the balance.
        e.shares = 0;
      }
      e.balance = previous - static_cast<float>(e.shares) * e.price / 100.0f - e.charges;
      break;
    }
    case kDiv:
    case kIntInc:
      // For dividends and interest the row's charges field carries the amount received, in pounds.
      d->holdDividend[p][h] += e.charges;
      e.balance = previous;
      break;
    case kNone:
      e.balance = previous;
      break;
    default: {
      const int a = e.action >= 0 && e.action < kActions ? e.action : 0;
      if (prompts.tell)
        prompts.tell(std::string(kActionNames[a]) + " is ignored by Quotix\nBut it will export to Quicken");
      e.balance = previous;
      break;
    }
  }
  data_changed = 1;
  return true;
}
