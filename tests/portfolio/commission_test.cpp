// The commission tariff and the compound annual rate.
#include <gtest/gtest.h>

#include "portfolio/commission.h"
#include "portfolio_fixture.h"

namespace {

using CommissionTest = PortfolioTest;

// The bands are slices of 1000: a deal of 2500 pays 10 + 5 + 1.25 = 16.25, one of 5000 pays 10 + 5
// + 2.50 + 2 = 19.50. With VAT and stamp duty, 2500 gives 16.25 x 1.175 x 1.005 = 19.19. A deal of
// 100 earns 1: mode 1 lifts it to the minimum of 10, mode 0 adds both to 11, yet 2500 stays at
// 16.25 in mode 0.
TEST_F(CommissionTest, BandsMinimumFixedVatAndStampDuty) {
  const struct {
    float deal;
    float minimum;
    int min_mode;  // 1 Min, 0 Fixed
    float vat, stamp;
    float expected;
  } cases[] = {
      {500, 0, 1, 0, 0, 5.00f},   {1000, 0, 1, 0, 0, 10.00f},        {1500, 0, 1, 0, 0, 12.50f},
      {2000, 0, 1, 0, 0, 15.00f}, {2500, 0, 1, 0, 0, 16.25f},        {3000, 0, 1, 0, 0, 17.50f},
      {5000, 0, 1, 0, 0, 19.50f}, {2500, 0, 1, 17.5f, 0.5f, 19.19f}, {100, 10, 1, 0, 0, 10.00f},
      {100, 10, 0, 0, 0, 11.00f}, {2500, 10, 0, 0, 0, 16.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "deal " << c.deal << " mode " << c.min_mode << " min " << c.minimum
                                    << " vat " << c.vat);
    tariff(c.minimum, c.min_mode, c.vat, c.stamp);
    // Cleared for each row, so the 3000 checked below must come from this call.
    d->commBand4 = 0;
    EXPECT_NEAR(comcalc(c.deal), c.expected, 0.005f);
    EXPECT_EQ(d->commBand4, 3000.0f) << "the band total is stored back";
  }
}

// Profit is in pence: 100 at 250 cost 25000, so 25000 gained over 730 days is 2^(365/730) - 1 =
// 41.42 %. A total loss shows 0, not -100.
TEST_F(CommissionTest, CompoundAnnualRate) {
  const struct {
    int number;
    float bought, profit;
    int days;
    float shown;  // CAR x 100
  } cases[] = {
      {100, 250, 25000, 365, 100.00f},
      {100, 250, 25000, 730, 41.42f},
      {100, 250, 2500, 182, 21.06f},
      {100, 250, -12500, 365, -50.00f},
      {100, 250, -25000, 365, 0.00f},
      {0, 250, 2500, 365, 0.00f},
      {100, 0, 2500, 365, 0.00f},
      {100, 250, 2500, 0, 0.00f},
      // Bought after the newest date (a purchase entered before the day's prices): no time held.
      {100, 250, 2500, -1, 0.00f},
      {100, 250, -250, -3, 0.00f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " at " << c.bought << " profit " << c.profit << " over "
                                    << c.days);
    EXPECT_NEAR(Calc_CAR(c.number, c.bought, c.profit, c.days) * 100.0f, c.shown, 0.005f);
  }
}

}  // namespace
