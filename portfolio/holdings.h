// Portfolio holdings: the four portfolios' counts, valuation at the newest price, sales and
// removal.
//
// A portfolio p uses holdings 0..nport[p]-1 of the 42 in block d (at most 41 through "Add
// Share"; a file may carry 42). Every holding's share must be a slot below fullns before it is
// used as an index: a damaged or foreign file can name any slot. Money: prices in pence,
// commissions, dividends and profits in pounds.
#pragma once

#include <cstdint>

constexpr int kLinesPerPage = 14;  // holdings on one page of the portfolio list
constexpr int kPortfolioPages = 3;
constexpr int kMaxAddHoldings = 41;  // "Add Share" refuses at this count

inline int pn = 0;  // the portfolio shown, 0..3

// A number of shares as a holding or a ledger entry keeps it (16 bits): kept within 0..32767,
// so that a larger number typed does not wrap round to a negative one.
constexpr int kMaxShareCount = 32767;
int16_t share_count(long n);

// True when the holding's share slot can be used as an index (0 <= slot < fullns).
bool holding_share_valid(int p, int h);

// The count rule when the portfolio list opens: a portfolio whose first two holdings both hold
// share 0 with number, date bought and price bought all 0 is empty; every holding from the
// count to 41 is cleared (share -1, automatic commission 0).
void open_portfolios();

// The share's price at the newest time point or, when it has none there (a page not received,
// a Teletext 400 day), its latest earlier price; 0 when it has none at all. Holdings are valued
// and sold at this price.
float latest_known_price(int share);

// The value of one holding at the newest time point.
struct HoldingValue {
  bool shown = false;    // a used holding whose share is valid
  float sell_value = 0;  // pounds: latest x number / 100
  float profit = 0;      // pounds
  float car = 0;         // fraction
};
// The list's totals, in pounds (avgapr in percent).
struct PortfolioTotals {
  float totprof = 0;  // profit of every holding
  float totpage = 0;  // profit of the holdings on the page
  float psales = 0;   // realised by sales (taken)
  float ptotal = 0;   // psales + totprof
  float totinv = 0;   // invested, pounds
  float avgapr = 0;   // average CAR weighted by cost, percent
  float value = 0;    // sum of the sell values
};
// Values every holding of portfolio p and fills lines with the holdings of page (1..3).
PortfolioTotals value_portfolio(int p, int page, HoldingValue lines[kLinesPerPage]);
// One holding's value (profit, CAR) at the newest time point.
HoldingValue value_holding(int p, int h);

// Days from the holding's date bought to the newest date (0 when either is missing).
int days_held(int p, int h);

// Removes holdings of page (1..3) whose number is 0 (delport). Returns how many went.
int remove_sold_out(int p, int page);

// A sale of n of the holding's N shares at price (pence) with charges (pounds): number -= n;
// n/N of the purchase commission and of the dividends leave the holding; taken gains
// n x (price - price bought) / 100 - charges - those portions. Sets *realised (pounds) to
// what taken gained.
enum class SaleResult { kNothing, kSold, kTooMany };
SaleResult sell_holding(int p, int h, int n, float price, float charges, float* realised);

// Removes holding h of portfolio p: later holdings move up one (every field, their ledger
// counts and ledger files T p k+1 -> T p k); h's ledger file is deleted. Returns false for a
// holding outside the count.
bool delport(int p, int h);

// Appends a holding of share slot to portfolio p (number 0, date bought = the first time
// point's date). Returns its index, or -1 when the portfolio is full or the share invalid.
int add_holding(int p, int slot);
