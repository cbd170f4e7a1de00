// The current and prediction analyses, the top and bottom ten and the movers on small stores.
#include "analysis/share_analysis.h"

#include <algorithm>
#include <cmath>

#include "analysis/max_min.h"
#include "analysis_fixture.h"

namespace {

using ShareAnalysisTest = AnalysisTest;

constexpr int kStart = static_cast<int>(PumpState::kAnalysis1);
constexpr int kShare = static_cast<int>(PumpState::kAnalysis2);
constexpr int kFinish = static_cast<int>(PumpState::kAnalysis3);

// The values before normalisation: the start and share steps only.
void analyse_shares(int kind) {
  // The run object carries the state from one call to the next, including the kind of analysis,
  // which is passed only with the start step.
  AnalysisRun run;
  ASSERT_TRUE(init_analyse(kStart, run, kind));
  // Each call deals with the next share and returns false when there are no more. The finishing
  // step is left out on purpose, since it would replace the raw values with normalised ones.
  while (init_analyse(kShare, run)) {
  }
}

TEST_F(ShareAnalysisTest, CurrentAnalysisValuesBeforeNormalisation) {
  struct Case {
    const char* name;
    float weight;
    std::initializer_list<int> days;
    std::initializer_list<float> prices;
    double expected;
  };
  // In the second case the changes are +10/100 and -11/110, which cancel out. With weight 8 the
  // first change is multiplied by both 1.008 and 1.016, the second by 1.016 only. In the last case
  // the skipped step is also missing from the divisor: one change of -0.01 times 100 gives -1,
  // where a mean over two steps would give -0.5.
  const Case cases[] = {
      // Two rises of 10 %: the mean of 0.1/100 per day, times 100.
      {"weight 0 is the mean change times 100", 0.0f, {0, 1, 2}, {100, 110, 121}, 0.1},
      {"weight 0, a rise and a fall", 0.0f, {0, 1, 2}, {100, 110, 99}, 0.0},
      // ((0.001 x 1.008) + 0.001) x 1.016 / 2: the factor multiplies the running total.
      {"weight 8 multiplies the total at every step", 8.0f, {0, 10, 20}, {100, 110, 121}, 0.001020064},
      {"constant prices give 0", 3.0f, {0, 1, 2}, {50, 50, 50}, 0.0},
      // The fall to 0 counts (-100 / 100 / 100); the step from 0 is skipped.
      {"a missing later price is a fall to 0", 0.0f, {0, 1, 2}, {100, 0, 0}, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_data();
    // Set after zero_data and before the analysis, which reads this global.
    weight = c.weight;
    set_days(c.days);
    add_share("ALPHA", c.prices);
    analyse_shares(kCurrentAnalysis);
    EXPECT_NEAR(oth->shareValue[0], c.expected, 1e-7);
  }
}

TEST_F(ShareAnalysisTest, PredictionAnalysisValuesBeforeNormalisation) {
  struct Case {
    const char* name;
    std::initializer_list<int> days;
    std::initializer_list<float> prices;
    float max, min;  // recorded before the pass
    double expected;
  };
  // Each value is one minus the place of the newest price within the recorded range, times the
  // difference of the last two slopes. With equal limits the range counts as 1, so (1 - (130 -
  // 100) / 1) x 10 = -290. In the last case 20 over two days is a slope of 10, the same as the
  // first step, which leaves 0.
  const Case cases[] = {
      // Slopes 10 then 20: (1 - (130 - 50) / 100) x (20 - 10).
      {"the first step only remembers its slope", {0, 1, 2}, {100, 110, 130}, 150, 50, 2.0},
      {"one step gives nothing", {0, 1}, {100, 110}, 150, 50, 0.0},
      {"range 1 when the recorded maximum equals the minimum", {0, 1, 2}, {100, 110, 130}, 100, 100, -290.0},
      // Slope -100 (the fall to 0), the step from 0 skipped, then slope 20: 0.2 x 120.
      {"a step from a price of 0.1 or less is skipped", {0, 1, 2, 3}, {100, 0, 110, 130}, 150, 50, 24.0},
      {"a price of exactly 0.1 is skipped too", {0, 1, 2, 3}, {100, 0.1f, 110, 130}, 150, 50, 0.2 * 119.9},
      // Slope 10, the same-day step passed over, then slope 20: (1 - 85 / 100) x 10.
      {"two time points on one day", {0, 1, 1, 2}, {100, 110, 115, 135}, 150, 50, 1.5},
      {"the slope is per calendar day", {0, 1, 3}, {100, 110, 130}, 150, 50, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_data();
    set_days(c.days);
    const int s = add_share("ALPHA", c.prices);
    // The formula takes the limits recorded earlier. With the 130 and 100 of these prices
    // themselves, the first case would come out as 0 instead of 2.
    d->maxPrice[s] = c.max;
    d->minPrice[s] = c.min;
    analyse_shares(kPredictionAnalysis);
    // A step of zero days must not reach the division, where it would leave an infinite or
    // undefined value.
    EXPECT_TRUE(std::isfinite(oth->shareValue[s]));
    EXPECT_NEAR(oth->shareValue[s], c.expected, 1e-4);
  }
}

TEST_F(ShareAnalysisTest, UndatedTimePointGivesNoSlope) {
  set_days({0, 1, 2, 3});
  const int s = add_share("ALPHA", {100, 110, 120, 140});
  d->maxPrice[s] = 150;
  d->minPrice[s] = 50;
  d->dates[1] = 0;  // a damaged store: the steps into and out of time point 1 are passed over
  analyse_shares(kPredictionAnalysis);
  EXPECT_FLOAT_EQ(oth->shareValue[s], 0.0f) << "only the last step has a slope";
}

TEST_F(ShareAnalysisTest, PassRecordsMaximumAndMinimumAndMarksTheChange) {
  set_days({0, 1, 2, 3});
  const int s = add_share("ALPHA", {0.05f, 80, 120, 100});
  tbot = 0;
  ttop = 99;  // above np after dates were deleted: clamped, the columns above np are not read
  // This price lies beyond np, so a maximum of 500 would show that the pass read past the newest
  // time point.
  set_pr(s, 4, 500.0f);
  run_analysis(kCurrentAnalysis);
  EXPECT_EQ(ttop, 3);
  EXPECT_FLOAT_EQ(d->maxPrice[s], 120.0f);
  EXPECT_FLOAT_EQ(d->minPrice[s], 80.0f) << "0.05 is not above 0.1";
  EXPECT_EQ(data_changed, 1);
  // Cleared by hand so that the second pass can show it sets the mark only when a recorded value
  // differs.
  data_changed = 0;
  run_analysis(kCurrentAnalysis);
  EXPECT_EQ(data_changed, 0) << "nothing changed the second time";
}

TEST_F(ShareAnalysisTest, PassRecordsTheMinimumOfAShareWithoutANewestPrice) {
  set_days({0, 1, 2, 3});
  // The 0 on the newest day means no price. It must not be taken as the minimum, nor keep the
  // share from having its limits recorded.
  const int s = add_share("ALPHA", {90, 70, 120, 0});
  run_analysis(kCurrentAnalysis);
  EXPECT_FLOAT_EQ(d->maxPrice[s], 120.0f);
  EXPECT_FLOAT_EQ(d->minPrice[s], 70.0f);
}

TEST_F(ShareAnalysisTest, NormalisationSpansTwo) {
  set_consecutive_days(3);
  add_share("UP", {100, 110, 121});
  add_share("FLAT", {100, 100, 100});
  add_share("DOWN", {100, 95, 90});
  run_analysis(kCurrentAnalysis);
  const float* v = oth->shareValue;
  // Normalising scales the values without shifting them: the highest and the lowest end up 2
  // apart, while a raw value of 0 stays 0. The results therefore need not run from -1 to 1.
  EXPECT_FLOAT_EQ(v[0] - v[2], 2.0f);
  EXPECT_FLOAT_EQ(v[1], 0.0f);
  // Both lists are in ascending order of value. With fewer than ten shares each holds all of them,
  // and list gives just the places that are filled.
  EXPECT_EQ(list(oth->bestShare), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(list(oth->worstShare), (std::vector<int>{2, 1, 0}));
  // The best list fills from its end and the worst from its front, so with three shares these two
  // places still hold their starting values.
  EXPECT_FLOAT_EQ(oth->bestValue[0], kBestStart);
  EXPECT_FLOAT_EQ(oth->worstValue[9], kWorstStart);

  zero_data();
  set_consecutive_days(3);
  add_share("A", {100, 110, 121});
  add_share("B", {200, 220, 242});
  run_analysis(kCurrentAnalysis);
  // With equal values the span is 0, and dividing by it has to be avoided.
  EXPECT_FLOAT_EQ(oth->shareValue[0], 0.0f) << "equal values all become 0";
  EXPECT_FLOAT_EQ(oth->shareValue[1], 0.0f);
}

TEST_F(ShareAnalysisTest, DeletedSharesTakeNoPart) {
  set_consecutive_days(2);
  add_share("ALPHA", {100, 110});
  add_share("BRAVO", {100, 90});
  // Its rise from 100 to 1000 would be by far the largest value. If it counted towards the span,
  // the other two would end up much closer together than 2.
  const int gone = add_share("GONE", {100, 1000});
  DeleteShare(gone);
  run_analysis(kCurrentAnalysis);
  EXPECT_FLOAT_EQ(oth->shareValue[gone], 0.0f);
  EXPECT_FLOAT_EQ(oth->shareValue[0] - oth->shareValue[1], 2.0f) << "the span is of the shares in use";
  EXPECT_FLOAT_EQ(d->maxPrice[gone], 0.0f);
  EXPECT_EQ(list(oth->bestShare), (std::vector<int>{1, 0}));
}

TEST_F(ShareAnalysisTest, TopTennersPicksTheListedShares) {
  // Both lists are ascending by value, so the strongest share stands last in top and the weakest
  // first in bottom. Slot 0 never appears, even with the highest or lowest value, because the
  // index is not ranked among the shares.
  struct Case {
    const char* name;
    std::vector<float> values;  // one share per value, slot order
    std::vector<int> deleted;
    std::vector<int> top, bottom;  // ascending
  };
  // Slot 0 is FTSE in every case.
  const Case cases[] = {
      {"fewer than ten shares", {50, 3, 1, 2}, {}, {2, 3, 1}, {2, 3, 1}},
      {"twelve distinct values",
       {99, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {},
       {3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"ties keep the lowest slots",
       {99, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
       {},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      // A 7 replaces the 5 of slot 2, a 4 the 6 of slot 10: of equal values the lower slots stay.
      {"a replacement keeps the lowest of equal slots",
       {99, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 7, 4},
       {},
       {1, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       {12, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"a deleted share is never listed", {-99, 7, 99, 1, -50}, {2, 4}, {3, 1}, {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_data();
    set_consecutive_days(1);
    // TopTenners gets no length, so the array has an entry for every slot; the ones without a
    // share are 0.
    float values[kSlots] = {};
    for (size_t i = 0; i < c.values.size(); ++i) {
      add_share(i == 0 ? "FTSE" : "SHARE", {100});
      values[i] = c.values[i];
    }
    // Deleting waits until all shares are added, so that each value still belongs to the slot of
    // the same number. The deleted shares hold the extreme values, 99 and -50, and would stand at
    // the ends of the lists if they were considered.
    for (int s : c.deleted) DeleteShare(s);
    int16_t top[10], bottom[10];
    TopTenners(top, bottom, values);
    EXPECT_EQ(list(top), c.top);
    EXPECT_EQ(list(bottom), c.bottom);
  }
}

TEST_F(ShareAnalysisTest, AorderSortsAscendingWithItsIndices) {
  float v[] = {3, 1, 2, 1};
  // The two values of 1 carry 10 and 11, which shows whether a tie was swapped.
  int16_t idx[] = {30, 10, 20, 11};
  aorder(v, idx, 4);
  EXPECT_EQ((std::vector<float>(v, v + 4)), (std::vector<float>{1, 1, 2, 3}));
  EXPECT_EQ((std::vector<int16_t>(idx, idx + 4)), (std::vector<int16_t>{10, 11, 20, 30}))
      << "equal values keep their order";
}

TEST_F(ShareAnalysisTest, MoversMeasureFromDeltat) {
  set_consecutive_days(3);
  add_share("ALPHA", {50, 100, 121});
  add_share("DELTA", {100, 100, 79});
  add_share("NOBASE", {0, 0, 50});
  // The move is a percentage of the price at time point deltat, up to the newest one: 100 to 121
  // is +21 and 100 to 79 is -21.
  deltat = 1;
  ASSERT_TRUE(TopMovers());
  EXPECT_NEAR(oth->shareValue[0], 21.0f, 1e-4);
  EXPECT_NEAR(oth->shareValue[1], -21.0f, 1e-4);
  EXPECT_FLOAT_EQ(oth->shareValue[2], 0.0f) << "no base price moves 0";
  EXPECT_EQ(list(oth->bestShare), (std::vector<int>{1, 2, 0}));

  deltat = 0;
  ASSERT_TRUE(TopMovers());
  // The base is now 50, and 121 is 142 % above it.
  EXPECT_NEAR(oth->shareValue[0], 142.0f, 1e-3) << "from the first time point";

  // With np at 2 the last usable base is time point 1; one at np itself would compare the newest
  // price with itself.
  deltat = 7;
  ASSERT_TRUE(TopMovers());
  EXPECT_EQ(deltat, 1) << "kept below the newest time point";
}

// A share missing from the newest download did not fall 100 %: like one without a base, it
// moves 0 and the real fallers stay at the bottom.
TEST_F(ShareAnalysisTest, MoversOfAShareWithoutANewestPriceAreZero) {
  set_consecutive_days(2);
  add_share("FELL", {100, 90});
  add_share("MISSING", {100, 0});
  deltat = 0;
  ASSERT_TRUE(TopMovers());
  EXPECT_NEAR(oth->shareValue[0], -10.0f, 1e-4);
  EXPECT_FLOAT_EQ(oth->shareValue[1], 0.0f);
  // The first place in the worst list is the lowest value, here -10, below the 0 of the missing
  // share.
  EXPECT_EQ(oth->worstShare[0], 0) << "the worst mover is the share that fell";
}

TEST_F(ShareAnalysisTest, MoversNeedTwoTimePoints) {
  set_consecutive_days(1);
  add_share("ALPHA", {100});
  add_share("BRAVO", {90});
  // The entries differ from one another and from what a ranking of two shares would give, so
  // clearing or refilling either list would be noticed. When TopMovers returns false, the previous
  // lists and values have to stay as they were.
  const int16_t before[10] = {7, 6, 5, 4, 3, 2, 1, 0, -1, -1};
  std::copy(before, before + 10, oth->bestShare);
  std::copy(before, before + 10, oth->worstShare);
  oth->shareValue[0] = 12.5f;
  EXPECT_FALSE(TopMovers());
  EXPECT_TRUE(std::equal(before, before + 10, oth->bestShare));
  EXPECT_TRUE(std::equal(before, before + 10, oth->worstShare));
  EXPECT_FLOAT_EQ(oth->shareValue[0], 12.5f);
}

TEST_F(ShareAnalysisTest, RangeIsClampedBelowNp) {
  struct Case {
    int tbot, ttop, np;
    int want_bot, want_top;
  };
  // The results follow from settling ttop first and fitting tbot to it. A ttop outside 0 to np
  // becomes np, even when negative, so -1 gives 5 and not 0. Then tbot is brought into 0 to ttop:
  // 7 becomes 5, -2 becomes 0, and 4 above a ttop of 2 becomes 2.
  const Case cases[] = {
      {0, 5, 5, 0, 5}, {3, 9, 5, 3, 5}, {7, 9, 5, 5, 5}, {-2, -1, 5, 0, 5}, {4, 2, 5, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tbot << ".." << c.ttop << " np " << c.np);
    tbot = static_cast<int16_t>(c.tbot);
    ttop = static_cast<int16_t>(c.ttop);
    np = static_cast<int16_t>(c.np);
    clamp_analysis_range();
    EXPECT_EQ(tbot, c.want_bot);
    EXPECT_EQ(ttop, c.want_top);
  }
}

TEST_F(ShareAnalysisTest, MaxMinOfAllSharesPassesOverDeletedOnes) {
  set_consecutive_days(3);
  add_share("ALPHA", {90, 0.05f, 120});
  const int gone = add_share("GONE", {10, 20, 30});
  DeleteShare(gone);
  // Above np, which is 2, so the start has to bring it down before prices are read.
  ttop = 7;
  MaxMinRun run;
  all_max_min_start(run);
  // Counting begins at 1 because the call that handles the last share already returns false. Two
  // calls for two slots show that a deleted share uses up a step, although nothing is recorded for
  // it.
  int steps = 1;
  while (all_max_min_step(run)) ++steps;
  all_max_min_finish(run);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(ttop, 2);
  EXPECT_FLOAT_EQ(d->maxPrice[0], 120.0f);
  EXPECT_FLOAT_EQ(d->minPrice[0], 90.0f);
  EXPECT_FLOAT_EQ(d->maxPrice[gone], 0.0f);
  EXPECT_EQ(data_changed, 1);
  data_changed = 0;
  all_max_min_start(run);
  while (all_max_min_step(run)) {
  }
  all_max_min_finish(run);
  EXPECT_EQ(data_changed, 0) << "unchanged values leave the store unchanged";
}

// A sector or group in view: only its shares are ranked; the others keep value 0 and their
// recorded maximum and minimum.
TEST_F(ShareAnalysisTest, OnlyTheChosenSharesAreRanked) {
  set_consecutive_days(2);
  add_share("ALPHA", {100, 150});
  add_share("BRAVO", {100, 110});
  add_share("CHARLIE", {100, 90});
  add_share("DELTA", {100, 50});
  // One flag per slot. The shares left out, ALPHA at +50 % and DELTA at -50 %, are the ones that
  // would otherwise take both ends of the lists.
  ranked_only = {false, true, true, false};
  deltat = 0;
  ASSERT_TRUE(TopMovers());
  EXPECT_EQ(list(oth->bestShare), (std::vector<int>{2, 1}));
  EXPECT_FLOAT_EQ(oth->shareValue[0], 0.0f);
  // A recognisable value: had the pass dealt with DELTA, its maximum would now be 100.
  d->maxPrice[3] = 77.0f;
  run_analysis(kCurrentAnalysis);
  EXPECT_EQ(list(oth->worstShare), (std::vector<int>{2, 1}));
  EXPECT_FLOAT_EQ(oth->shareValue[1] - oth->shareValue[2], 2.0f) << "normalised over the chosen shares";
  EXPECT_FLOAT_EQ(d->maxPrice[3], 77.0f);
  // An empty list of flags means that every share is ranked again.
  ranked_only.clear();
  run_analysis(kCurrentAnalysis);
  EXPECT_EQ(list(oth->bestShare), (std::vector<int>{3, 2, 1, 0}));
}

}  // namespace
