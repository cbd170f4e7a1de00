// PE ratios and yields from the results records, at the latest complete day's price.
#include "analysis/pe_yield.h"

#include <string>
#include <vector>

#include "analysis_fixture.h"

namespace {

class PeYieldTest : public AnalysisTest {
 protected:
  // Gives slot its own results record with the latest year's earnings and dividend.
  static void results(int slot, float eps, float dividend) {
    // Only the two fields are changed; the rest of the year's figures go back as they were.
    ResultsYear y = rmb[slot].years[0];
    y.eps = eps;
    y.dividend = dividend;
    rmb[slot].years[0] = y;
    // The lookup leads from a record to its share, not the other way round.
    slookup[slot] = static_cast<int16_t>(slot);
  }
};

TEST_F(PeYieldTest, EarningsAndDividendsAgainstThePrice) {
  struct Case {
    const char* what;
    float price, eps, dividend;
    bool record;
    float pe, yield;
  };
  // The PE ratio is price over earnings, 100 / 5 = 20, and is 0 when the earnings are 0 or
  // negative. The yield is the dividend as a percentage of the price times 1.25, so 8p on 100p
  // gives 10 rather than 8.
  const Case cases[] = {
      {"8p of dividend on 100p", 100, 5, 8, true, 20, 10},
      {"earnings 0", 100, 0, 8, true, 0, 10},
      {"a loss", 100, -4, 0, true, 0, 0},
      {"no price", 0, 5, 8, true, 0, 0},
      {"no results record", 100, 5, 8, false, 0, 0},
  };
  set_consecutive_days(1);
  for (const Case& c : cases) add_share(c.what, {c.price});
  for (int s = 0; s < fullns; ++s) {
    results(s, cases[s].eps, cases[s].dividend);
    // With -1 the record names no share, so a search for this one finds nothing.
    if (!cases[s].record) slookup[s] = -1;
    d->peRatio[s] = d->yieldPct[s] = 99.0f;  // stale values
  }
  Calc_PEYield();
  for (int s = 0; s < fullns; ++s) {
    SCOPED_TRACE(cases[s].what);
    EXPECT_FLOAT_EQ(d->peRatio[s], cases[s].pe);
    EXPECT_FLOAT_EQ(d->yieldPct[s], cases[s].yield);
  }
}

TEST_F(PeYieldTest, TheRecordIsTheFirstBelowFullnsThatNamesTheShare) {
  set_consecutive_days(1);
  add_share("A", {100});
  add_share("B", {200});
  add_share("C", {50});
  results(0, 10, 0);
  results(1, 20, 0);
  results(2, 5, 0);
  // These lines must follow the calls of results, which point each record at its own slot.
  slookup[0] = 1;  // record 0 is B's, before B's own record 1
  slookup[1] = 0;
  slookup[2] = 0;  // a later record naming A is not A's
  Calc_PEYield();
  // A is named by records 1 and 2 and takes the earnings of 20 from the first of them; B takes the
  // 10 of record 0. No record names C, so its ratio is 0.
  EXPECT_FLOAT_EQ(d->peRatio[0], 100.0f / 20);
  EXPECT_FLOAT_EQ(d->peRatio[1], 200.0f / 10);
  EXPECT_FLOAT_EQ(d->peRatio[2], 0.0f);
  EXPECT_EQ(results_record_of(2), -1);
}

TEST_F(PeYieldTest, PricedAtTheLatestCompleteDayOrItsLatestEarlierPrice) {
  struct Case {
    const char* what;
    int16_t tele400;
    float pe_a, pe_b;
  };
  // A: 100, 200, 400; B: 80, 0, 0 (priced on the first day only).
  const Case cases[] = {{"a complete last day", 0, 40, 8}, {"after a 400-only load", 1, 20, 8}};
  set_consecutive_days(3);
  add_share("A", {100, 200, 400});
  add_share("B", {80, 0, 0});
  results(0, 10, 0);
  results(1, 10, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With the flag set the newest day is passed over, so A is priced at 200 instead of 400. B has
    // no price on either day and falls back to its 80 both times.
    bTele400DL = c.tele400;
    Calc_PEYield();
    EXPECT_FLOAT_EQ(d->peRatio[0], c.pe_a);
    EXPECT_FLOAT_EQ(d->peRatio[1], c.pe_b);
  }
}

TEST_F(PeYieldTest, DeletedSharesAreLeftAloneAndTheStatusComesEveryTwentyShares) {
  set_consecutive_days(1);
  for (int s = 0; s < 41; ++s) add_share(("S" + std::to_string(s)).c_str(), {100});
  for (int s = 0; s < 41; ++s) results(s, 10, 0);
  // A '?' as first character marks the share deleted. Its price and record stay in place, so a
  // ratio of 10 here would show that it was calculated after all.
  d2->shareName[7][0] = '?';
  d->peRatio[7] = 3.0f;
  std::vector<std::string> status;
  Calc_PEYield([&](const char* text) { status.emplace_back(text); });
  EXPECT_EQ(status, (std::vector<std::string>{"0, S0     ", "20, S20     ", "40, S40     "}));
  EXPECT_FLOAT_EQ(d->peRatio[6], 10.0f);
  EXPECT_FLOAT_EQ(d->peRatio[7], 3.0f);
}

}  // namespace
