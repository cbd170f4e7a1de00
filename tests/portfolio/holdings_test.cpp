// Holdings: the count rule at opening, valuation, sales and removal with their ledger files.
#include <gtest/gtest.h>

#include "platform/sys/file_util.h"
#include "portfolio/holdings.h"
#include "portfolio/ledger.h"
#include "portfolio_fixture.h"

namespace {

using HoldingsTest = PortfolioTest;

// 100 shares bought at 250p 365 days before the newest date, now 300p.
void year_old_holding(int p, int h) {
  // Reads the newest date, so shares() must have run first. With 1/6/2012 as the newest, 365 days
  // back is 2/6/2011, because 29 February 2012 lies between.
  const DayNumber newest = d->dates[np];
  PortfolioTest::hold(p, h, 0, 100, 250, PreviousDay(newest, -365));
  // With these amounts the profit at 300p is 50 + 5 - 12.50 - 10 = 32.50 on a cost of 250, which
  // over exactly 365 days is a rate of 13 %.
  d->holdBuyComm[p][h] = 12.50f;
  d->holdSellComm[p][h] = 10.0f;
  d->holdDividend[p][h] = 5.0f;
}

// Works in pounds for the totals and pence for the prices. Only share 0 rises to 300p; share 1
// stays at 250p, which the second half relies on.
TEST_F(HoldingsTest, ValuesAHoldingAndThePortfolioTotals) {
  shares(2, {"2/6/2011", "1/6/2012"}, 250);
  set_prices(0, 1, 300);
  year_old_holding(0, 0);
  HoldingValue lines[kLinesPerPage];
  PortfolioTotals t = value_portfolio(0, 1, lines);
  ASSERT_TRUE(lines[0].shown);
  EXPECT_FALSE(lines[1].shown);
  EXPECT_NEAR(lines[0].sell_value, 300.00f, 0.005f);
  EXPECT_NEAR(lines[0].profit, 32.50f, 0.005f);
  EXPECT_NEAR(lines[0].car * 100, 13.00f, 0.005f);
  EXPECT_NEAR(t.totinv, 250.00f, 0.005f);
  EXPECT_NEAR(t.avgapr, 13.00f, 0.005f);
  EXPECT_NEAR(t.totpage, 32.50f, 0.005f);
  EXPECT_NEAR(t.value, 300.00f, 0.005f);

  // A second holding on page 2 counts for all pages, not for page 1.
  for (int h = 1; h < 14; ++h) hold(0, h, 1, 1, 250, d->dates[0]);
  // Holdings 1 to 13 were bought at today's 250p and add no profit; they only fill page 1, so that
  // index 14 becomes the first line of page 2. This one gains (250 - 200) x 10 / 100 = 5.00.
  hold(0, 14, 1, 10, 200, d->dates[0]);
  d->holdTaken[0][14] = 2.0f;
  const float page2_profit = (250.0f - 200.0f) * 10 / 100;
  const PortfolioTotals all = value_portfolio(0, 1, lines);
  // The page total still covers page 1 alone, while totprof takes in both pages: 32.50 + 5.00 =
  // 37.50. The 2.00 already taken comes on top only in ptotal, 39.50.
  EXPECT_NEAR(all.totpage, 32.50f, 0.005f);
  EXPECT_NEAR(all.totprof, 32.50f + page2_profit, 0.005f);
  EXPECT_NEAR(all.psales, 2.0f, 0.005f);
  EXPECT_NEAR(all.ptotal, all.totprof + 2.0f, 0.005f);
  value_portfolio(0, 2, lines);
  EXPECT_NEAR(lines[0].profit, page2_profit, 0.005f);
}

// A share missing from the newest download is valued at its last price, not at 0 (which showed
// the whole cost as lost); a share never priced is worth 0.
TEST_F(HoldingsTest, AHoldingWithoutANewestPriceIsValuedAtItsLastPrice) {
  shares(2, {"2/6/2011", "31/5/2012", "1/6/2012"}, 250);
  set_prices(0, 1, 300);
  set_prices(0, 2, 0);
  year_old_holding(0, 0);
  // Wipes the prices at every time point, so that no earlier price is left for share 1 to fall
  // back on.
  for (int t = 0; t <= np; ++t) set_prices(1, t, 0);
  hold(0, 1, 1, 10, 200, d->dates[0]);
  EXPECT_FLOAT_EQ(latest_known_price(0), 300.0f);
  EXPECT_FLOAT_EQ(latest_known_price(1), 0.0f);
  const HoldingValue v = value_holding(0, 0);
  EXPECT_NEAR(v.sell_value, 300.00f, 0.005f);
  EXPECT_NEAR(v.profit, 32.50f, 0.005f);
  // The days still run to the newest date, although the price is from the day before. Counting to
  // 31/5/2012 would give 364 days and 13.04, outside the tolerance.
  EXPECT_NEAR(v.car * 100, 13.00f, 0.005f);
  // Worth nothing, the holding loses its whole cost: 10 x 200p = 20.00.
  EXPECT_NEAR(value_holding(0, 1).profit, -20.00f, 0.005f);
}

// Each row takes away one thing the rate divides by: the cost, through the price or the number, or
// the days held. The rate must then be exactly 0, even though the price of 300p differs from the
// price bought.
TEST_F(HoldingsTest, NoCarWithoutCostDaysOrShares) {
  shares(1, {"2/6/2011", "1/6/2012"}, 300);
  const struct {
    const char* name;
    int qty;
    float bought;
    bool on_newest;
  } cases[] = {{"price bought 0", 100, 0, false},
               {"number 0", 0, 250, false},
               {"bought on the newest date", 100, 250, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hold(0, 0, 0, c.qty, c.bought, c.on_newest ? d->dates[np] : d->dates[0]);
    EXPECT_EQ(value_holding(0, 0).car, 0.0f);
  }
}

TEST_F(HoldingsTest, AHoldingOfASlotOutsideTheSharesIsNeverValued) {
  shares(2, {"2/6/2011", "1/6/2012"}, 300);
  hold(0, 0, 2, 100, 250, d->dates[0]);  // slot 2 is not below fullns
  hold(0, 1, 2400, 100, 250, d->dates[0]);
  hold(0, 2, 1, 10, 250, d->dates[0]);
  HoldingValue lines[kLinesPerPage];
  const PortfolioTotals t = value_portfolio(0, 1, lines);
  EXPECT_FALSE(lines[0].shown);
  EXPECT_FALSE(lines[1].shown);
  EXPECT_TRUE(lines[2].shown);
  EXPECT_NEAR(t.totprof, 5.0f, 0.005f);
  EXPECT_NEAR(t.totinv, 25.0f, 0.005f);
}

TEST_F(HoldingsTest, ASaleMovesItsShareOfCommissionAndDividendsIntoTaken) {
  shares(1, {"2/6/2011", "1/6/2012"}, 300);
  // hold() leaves commissions, dividends and taken as they were, so they are set here by hand.
  // Each sale below needs the same starting point, since a successful one changes nearly all of
  // them.
  auto setup = [] {
    hold(0, 0, 0, 100, 250, d->dates[0]);
    d->holdBuyComm[0][0] = 20;
    d->holdDividend[0][0] = 5;
    d->holdSellComm[0][0] = 10;
    d->holdTaken[0][0] = 0;
  };
  setup();
  float realised = 0;
  // Selling 30 of 100 carries 30 % of the buying commission (6.00) and of the dividends (1.50) out
  // of the holding. Taken becomes 15.00 gain - 10 sale commission - 6.00 + 1.50 = 0.50.
  EXPECT_EQ(sell_holding(0, 0, 30, 300, 10, &realised), SaleResult::kSold);
  EXPECT_EQ(d->holdQty[0][0], 70);
  EXPECT_NEAR(d->holdBuyComm[0][0], 14.00f, 1e-4f);
  EXPECT_NEAR(d->holdDividend[0][0], 3.50f, 1e-4f);
  EXPECT_NEAR(d->holdTaken[0][0], 0.50f, 1e-4f);
  EXPECT_NEAR(realised, 0.50f, 1e-4f);
  EXPECT_EQ(data_changed, 1);
  // The £5 of dividends is counted once: 3.50 in the holding's profit, 1.50 in taken.
  HoldingValue lines[kLinesPerPage];
  const PortfolioTotals t = value_portfolio(0, 1, lines);
  // The 70 left are worth 35.00 of gain, less the full estimated selling commission of 10, less
  // 14.00, plus 3.50: 14.50. With the 0.50 taken that makes 15.00.
  EXPECT_NEAR(t.totprof, (50.0f * 70 - 1000 - 1400 + 350) / 100, 1e-3f);
  EXPECT_NEAR(t.ptotal, 15.00f, 1e-3f);

  // Refused and empty sales change nothing.
  const struct {
    int n;
    SaleResult result;
  } refused[] = {{101, SaleResult::kTooMany}, {0, SaleResult::kNothing}, {-5, SaleResult::kNothing}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.n);
    setup();
    EXPECT_EQ(sell_holding(0, 0, c.n, 300, 10, &realised), c.result);
    EXPECT_EQ(d->holdQty[0][0], 100);
    EXPECT_EQ(d->holdBuyComm[0][0], 20.0f);
    EXPECT_EQ(d->holdDividend[0][0], 5.0f);
    EXPECT_EQ(d->holdTaken[0][0], 0.0f);
    // The variable still held 0.50 from the sale above, so a refused sale must write 0 to it and
    // not merely leave it alone.
    EXPECT_EQ(realised, 0.0f);
  }
}

// Every value is derived from the holding's index, so after a removal each field and file tells
// which holding it came from, and a field left behind by the move shows up.
class DelportTest : public HoldingsTest {
 protected:
  // Holdings 0, 1, 2 of portfolio 1 in shares 0, 1, 2, each with its ledger file "ledger k".
  void three_holdings() {
    shares(3, {"2/6/2011", "1/6/2012"});
    for (int h = 0; h < 3; ++h) {
      hold(1, h, h, 10 * (h + 1), 100.0f + h, d->dates[0]);
      d->holdDividend[1][h] = static_cast<float>(h);
      oth->holdTransCount[1][h] = static_cast<uint8_t>(h + 1);
      oth->holdTransFirst[1][h] = static_cast<int16_t>(100 + h);
      put(ledger_file_name(1, h), "ledger " + std::to_string(h));
    }
  }
};

TEST_F(DelportTest, LaterHoldingsMoveUpWithTheirLedgers) {
  const struct {
    const char* name;
    int removed;
    int kept[2];  // former holdings now at 0 and 1
  } cases[] = {{"first", 0, {1, 2}}, {"middle", 1, {0, 2}}, {"last", 2, {0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilt for each row, because a removal shortens the portfolio to two; adding index 2 again
    // brings the count back to three.
    three_holdings();
    ASSERT_TRUE(delport(1, c.removed));
    EXPECT_EQ(nport[1], 2);
    for (int h = 0; h < 2; ++h) {
      const int was = c.kept[h];
      SCOPED_TRACE(h);
      EXPECT_EQ(d->holdShare[1][h], was);
      EXPECT_EQ(d->holdQty[1][h], 10 * (was + 1));
      EXPECT_EQ(d->holdDividend[1][h], static_cast<float>(was));
      EXPECT_EQ(oth->holdTransCount[1][h], was + 1);
      EXPECT_EQ(oth->holdTransFirst[1][h], 100 + was);
      // The file is named after the position, so it has to be renamed along with the holding, or
      // the holding would open its neighbour's ledger.
      EXPECT_EQ(get(ledger_file_name(1, h)), "ledger " + std::to_string(was));
    }
    // The slot freed at the end is emptied too: no share, no transactions and no file for a later
    // holding to inherit.
    EXPECT_EQ(d->holdShare[1][2], -1);
    EXPECT_EQ(oth->holdTransCount[1][2], 0);
    EXPECT_FALSE(platform::file_exists(ledger_file_name(1, 2)));
  }
  EXPECT_FALSE(delport(1, 2)) << "outside the count";
}

// Removal looks only at the holdings of the page asked for: holding 1 is on page 1, so the call
// for page 2 leaves it. The return value is the number removed.
TEST_F(DelportTest, ASoldOutHoldingGoesWhenItsPageIsShown) {
  three_holdings();
  d->holdQty[1][1] = 0;
  EXPECT_EQ(remove_sold_out(1, 2), 0) << "not on page 2";
  EXPECT_EQ(remove_sold_out(1, 1), 1);
  EXPECT_EQ(nport[1], 2);
  EXPECT_EQ(d->holdShare[1][1], 2);
  EXPECT_EQ(get(ledger_file_name(1, 1)), "ledger 2");
  EXPECT_FALSE(platform::file_exists(ledger_file_name(1, 2)));
}

// Slot 0 is a real share and also what zeroed memory reads as, so the slot number alone cannot
// show use. A number or a date bought on a holding of share 0 keeps the count of 3; with neither,
// the count falls to 0.
TEST_F(HoldingsTest, OpeningCountsAnUnusedPortfolioAsEmptyOnly) {
  shares(3, {"2/6/2011", "1/6/2012"});
  const struct {
    const char* name;
    int qty1;        // number of holding 1 (share 0)
    DayNumber date;  // date bought of holding 0 (share 0)
    int expected;
  } cases[] = {
      {"never used", 0, 0, 0}, {"share 0 held", 7, 0, 3}, {"share 0 bought", 0, datetoi("2/6/11"), 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hold(2, 0, 0, 0, 0, c.date);
    hold(2, 1, 0, c.qty1, 0, 0);
    hold(2, 2, 1, 5, 100, 0);
    d->holdShare[2][3] = 2;  // beyond the count: cleared
    d->holdAutoComm[2][3] = 1;
    nport[2] = 3;
    open_portfolios();
    EXPECT_EQ(nport[2], c.expected);
    // From the accepted count to the end of the table, every slot must be unused. In the first row
    // that includes the three holdings just entered.
    for (int h = c.expected; h < kHoldings; ++h) {
      ASSERT_EQ(d->holdShare[2][h], -1) << h;
      ASSERT_EQ(d->holdAutoComm[2][h], 0) << h;
    }
  }
}

// The return value is the new index, or -1 when refused. A new holding starts with no shares and
// the oldest date as its date bought.
TEST_F(HoldingsTest, AddingStopsAtFortyOneHoldings) {
  shares(2, {"2/6/2011", "1/6/2012"});
  for (int i = 0; i < kMaxAddHoldings; ++i) ASSERT_EQ(add_holding(3, 1), i);
  EXPECT_EQ(nport[3], 41);
  EXPECT_EQ(d->holdShare[3][40], 1);
  EXPECT_EQ(d->holdQty[3][40], 0);
  EXPECT_EQ(d->holdBuyDate[3][40], d->dates[0]);
  EXPECT_EQ(add_holding(3, 1), -1);
  // Portfolio 2 is empty, so this refusal comes from the share slot and not from the limit.
  EXPECT_EQ(add_holding(2, 2), -1) << "slot 2 is no share";
}

}  // namespace
