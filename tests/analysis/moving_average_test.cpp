// Moving averages, the crossing rule, the fast filter and the buy/sell run over small stores.
#include "analysis/moving_average.h"

#include <vector>

#include "analysis/buy_sell.h"
#include "analysis_fixture.h"

namespace {

using MovingAverageTest = AnalysisTest;
// Row the calendar-day cases let calcmov write into, and target_row reads back.
constexpr int kTarget = kShortAvgRow;

// One slot per possible time point, but only 0 to np are filled; the entries above np stay 0.
// calcmov measures its span on these serial numbers, so weekends and gaps count as elapsed days.
std::vector<int32_t> serial_days() {
  std::vector<int32_t> day(kTimePoints);
  for (int t = 0; t <= np; ++t) day[t] = serial_day(d->dates[t]);
  return day;
}
// Writes from time point 0 and leaves anything beyond the end of p as it was, so a shorter list
// relies on a cleared store.
void set_prices(int row, const std::vector<float>& p) {
  for (size_t t = 0; t < p.size(); ++t) set_pr(row, static_cast<int>(t), p[t]);
}
// Holds np + 1 values, from the oldest time point to the newest.
std::vector<float> target_row() {
  std::vector<float> v;
  for (int t = 0; t <= np; ++t) v.push_back(get_pr(kTarget, t));
  return v;
}

TEST(BsPointTest, Indications) {
  struct Case {
    const char* name;
    float p1, s1, p0, s0, l0, l1;
    int expected;
  };
  // In the fields 1 is the newer day and 0 the day before; p is the price, s the short average and
  // l the long one. A crossing becomes strong when l lies between p and s on both days: 102
  // between 100 and 105, then 120 between 110 and 130. With 140 on the second day it is a plain
  // buy.
  const Case cases[] = {
      {"100, 100, 100, 130 with short 105 then 110", 130, 110, 100, 105, 110, 125, kBuy},
      {"long between on both days", 130, 110, 100, 105, 102, 120, kStrongBuy},
      {"long between on one day only", 130, 110, 100, 105, 102, 140, kBuy},
      {"price on its average both days, rose", 110, 110, 100, 100, 90, 90, kBuy},
      {"price on its average both days, stayed", 100, 100, 100, 100, 90, 90, kSell},
      {"price on its average both days, fell", 90, 90, 100, 100, 90, 90, kSell},
      {"above the average both days", 130, 110, 120, 105, 100, 100, kNoSignal},
      {"below the average both days", 90, 110, 100, 105, 100, 100, kNoSignal},
      {"touches the average today only", 110, 110, 100, 105, 100, 100, kNoSignal},
      {"falls through the average", 90, 100, 110, 105, 100, 120, kSell},
      {"falls through, long between", 90, 100, 110, 105, 107, 95, kStrongSell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bs_point(c.p1, c.s1, c.p0, c.s0, c.l0, c.l1), c.expected);
  }
  EXPECT_EQ(FNsign(1.0f, 2.0f), -1);
  EXPECT_EQ(FNsign(2.0f, 1.0f), 1);
  // Near 1e8 neighbouring floats are 8 apart, so adding 1 rounds back to the same number and the
  // two compare as equal.
  EXPECT_EQ(FNsign(1e8f, 1e8f + 1.0f), 0) << "single precision";
  // The limits may come in either order, since a price can lie above or below its average.
  EXPECT_EQ(bRange(5, 10, 1), 1);
  EXPECT_EQ(bRange(5, 5, 10), 0) << "strictly between";
}

TEST(BsPointTest, FastFindRatios) {
  struct Case {
    float then, now;
    int expected;
  };
  // The difference is taken relative to the price now, with 5 % itself counting as far. 95.1
  // against 100 differs by 4.9 % of now, although by more than 5 % of then; 105 differs by exactly
  // 5 % of now, although by less of then. A price now of 0 gives 1 instead of a division by zero.
  const Case cases[] = {{95.0f, 100.0f, 1},  {95.1f, 100.0f, 0},  {104.9f, 100.0f, 0},
                        {105.0f, 100.0f, 1}, {100.0f, 100.0f, 0}, {100.0f, 0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.then << " / " << c.now);
    EXPECT_EQ(FastFind(c.then, c.now), c.expected);
  }
}

TEST(BsPointTest, InterpCrossingPoint) {
  struct Case {
    const char* name;
    float p1, s1, p0, s0, t1, t0;
    float day, price;
  };
  // The crossing splits the interval in proportion to the gaps between price and average. In the
  // last case the gap goes from -5 to +15, so the crossing lies 5/20 of the way: day 10 + 4/4 = 11
  // and price 95 + 20/4 = 100.
  const Case cases[] = {
      {"on the average now", 120, 120, 100, 110, 12, 10, 12, 120},
      {"on the average before", 130, 120, 110, 110, 12, 10, 10, 110},
      {"crossing between the days", 130, 120, 100, 110, 12, 10, 11, 115},
      {"crossing a quarter of the way", 115, 100, 95, 100, 14, 10, 11, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither -1 is an expected result, so an output that Interp leaves unwritten fails the case.
    float day = -1, price = -1;
    Interp(c.p1, c.s1, c.p0, c.s0, c.t1, c.t0, &day, &price);
    EXPECT_FLOAT_EQ(day, c.day);
    EXPECT_FLOAT_EQ(price, c.price);
  }
}

TEST_F(MovingAverageTest, AverageOverCalendarDays) {
  struct Case {
    const char* name;
    int days;
    std::vector<float> prices;
    int span;
    // Where averages are found, this is the index of the last entry in the list, so two averages
    // give 1. A span longer than the history gives 0, and a window that fits but yields no average
    // gives -1.
    int result;
    std::vector<float> target;
  };
  const Case cases[] = {
      // From time point 4 (3 days after the first price at 1): 20, 0, 40, 50 over 3 prices.
      {"a zero price lowers the divisor", 6, {10, 20, 0, 40, 50, 60}, 2, 1, {0, 0, 0, 0, 110.0f / 3, 42.5f}},
      {"a span longer than the history", 6, {10, 20, 30, 40, 50, 60}, 30, 0, {0, 0, 0, 0, 0, 0}},
      {"the same backwards", 6, {10, 20, 30, 40, 50, 60}, -30, 0, {0, 0, 0, 0, 0, 0}},
      // Backwards from 1 (three before the first point more than 2 days back); 1 has no window.
      {"backwards from time point 1", 5, {10, 20, 30, 40, 50}, -2, 1, {0, 0, 0, 25, 35}},
      {"no average beside a missing price", 6, {10, 20, 30, 40, 0, 60}, 2, -1, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store, so each starts from a cleared one. The dates come before
    // serial_days, which reads them and np.
    zero_data();
    set_consecutive_days(c.days);
    set_prices(0, c.prices);
    for (int t = 0; t < kTimePoints; ++t) set_pr(kTarget, t, 7.0f);  // stale contents
    const std::vector<int32_t> day = serial_days();
    AverageList list;
    EXPECT_EQ(calcmov(np, day.data(), 0, kTarget, &list, c.span), c.result);
    const std::vector<float> got = target_row();
    // Stops here on a mismatch, because the loop below indexes c.target by the size of got.
    ASSERT_EQ(got.size(), c.target.size());
    for (size_t t = 0; t < got.size(); ++t) EXPECT_FLOAT_EQ(got[t], c.target[t]) << "time point " << t;
    // The list is looked at only when averages were found; its last point must be the newest day,
    // with the same value as the last one in the target row.
    if (c.result > 0) {
      EXPECT_EQ(list.count, c.result + 1);
      EXPECT_EQ(list.point[list.count - 1].day, day[np]);
      EXPECT_FLOAT_EQ(list.point[list.count - 1].value, c.target.back());
    }
  }
}

TEST_F(MovingAverageTest, BackwardAndForwardAgreeOnTheNewestDays) {
  // Forty trading days over eight weeks (weekends missing), prices wandering, one gap.
  std::vector<int> offsets;
  // After five days in a row the offset jumps by two, giving 0 to 4, 7 to 11 and so on.
  for (int t = 0, off = 0; t < 40; ++t, ++off) {
    if (off % 7 == 5) off += 2;
    offsets.push_back(off);
  }
  int t = 0;
  // Despite its name, PreviousDay with a positive count moves forward, so the dates ascend with
  // the time points.
  for (int off : offsets) d->dates[t++] = PreviousDay(rdat(1, 5, 95), off);
  np = static_cast<int16_t>(t - 1);
  std::vector<float> p;
  for (int k = 0; k < 40; ++k) p.push_back(k == 30 ? 0.0f : 100.0f + (k * 37 % 11) - k / 4.0f);
  set_prices(3, p);
  const std::vector<int32_t> day = serial_days();
  // The two directions write to different rows, so that both results are there to compare.
  for (int span : {10, 30}) {
    SCOPED_TRACE(span);
    calcmov(np, day.data(), 3, kShortAvgRow, nullptr, span);
    calcmov(np, day.data(), 3, kLongAvgRow, nullptr, -span);
    // Only the two newest time points are compared, the pair of days a crossing is judged on.
    for (int k : {np - 1, static_cast<int>(np)}) {
      // Two empty rows would agree as well, so a value has to be present first.
      EXPECT_NE(get_pr(kShortAvgRow, k), 0.0f) << k;
      EXPECT_FLOAT_EQ(get_pr(kLongAvgRow, k), get_pr(kShortAvgRow, k)) << k;
    }
  }
}

// The run over a store: 40 consecutive days, prices 100, falling to 95 for the last days, then
// the newest price of each share decides.
TEST_F(MovingAverageTest, RunGivesEachShareItsIndication) {
  set_consecutive_days(40);
  // The eight days at 95 put the price below an average that still contains some 100s. On the last
  // day 104 then rises above that average, while 94 remains below it.
  auto history = [](float newest) {
    std::vector<float> p(40, 100.0f);
    for (int t = 31; t < 39; ++t) p[t] = 95.0f;
    p[39] = newest;
    return p;
  };
  struct Share {
    const char* name;
    std::vector<float> prices;
    bool deleted;
    int full, fast;  // indications of the full and the fast run
  };
  std::vector<float> young = history(130.0f);
  for (int t = 0; t < 15; ++t) young[t] = 0.0f;  // 25 days of history only
  std::vector<float> today_only = history(94.0f);
  for (int t = 0; t < 8; ++t) today_only[t] = 0.0f;  // 31 days: a short average at 39, none at 38
  std::vector<float> far = history(130.0f);
  // The full run still sees a crossing from 58 to 130. The fast run compares 130 with the 60 of 30
  // days before, a gap of over half the price now, and passes the share over; for the first share
  // 100 against 104 is under 5 %.
  for (int t = 0; t < 31; ++t) far[t] = 60.0f;  // 30 days ago far below today
  for (int t = 31; t < 39; ++t) far[t] = 58.0f;
  const std::vector<Share> shares = {
      {"rises through its average", history(104.0f), false, kBuy, kBuy},
      {"no newest price", history(0.0f), false, kNoSignal, kNoSignal},
      {"stays below", history(94.0f), false, kNoSignal, kNoSignal},
      {"too little history", young, false, kNoSignal, kNoSignal},
      {"an average today only", today_only, false, kNoSignal, kNoSignal},
      {"far from 30 days ago", far, false, kBuy, kNoSignal},
      {"deleted", history(130.0f), true, kNoSignal, kNoSignal},
  };
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "full");
    // Starts filling from slot 0 again, so in both runs the position in shares is also the slot
    // number checked below.
    fullns = 0;
    for (const Share& sh : shares) {
      const int s = add_share("SHARE", {});
      set_prices(s, sh.prices);
      // A share the run passes over must still lose its old indication, otherwise the last run's
      // signal would go on showing.
      d2->buySell[s] = 2;  // stale
      if (sh.deleted) DeleteShare(s);
    }
    bBuySell = 0;
    buy_sell_straight(fast);
    EXPECT_EQ(bBuySell, 1);
    for (size_t i = 0; i < shares.size(); ++i) {
      SCOPED_TRACE(shares[i].name);
      EXPECT_EQ(d2->buySell[i], fast ? shares[i].fast : shares[i].full);
    }
  }
}

TEST_F(MovingAverageTest, RunWithoutSharesEndsAtOnce) {
  set_consecutive_days(40);
  BuySellRun run;
  // State 0 starts the run, kBuySell takes a step and returns false when no share is left, and
  // kAverages3 finishes it. With no shares the progress has to be 1 without dividing by their
  // number.
  ASSERT_TRUE(run_buysell(0, run));
  EXPECT_DOUBLE_EQ(buy_sell_progress(run), 1.0) << "the bar is full";
  EXPECT_FALSE(run_buysell(static_cast<int>(PumpState::kBuySell), run));
  EXPECT_TRUE(run_buysell(static_cast<int>(PumpState::kAverages3), run));
  EXPECT_EQ(bBuySell, 1);
}

}  // namespace
