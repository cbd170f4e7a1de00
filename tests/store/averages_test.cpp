// Sector and market averages, the update run, the discontinuity pass and PrCorrect.
#include "store/averages.h"

#include <cstring>

#include "store_fixture.h"

namespace {

using AveragesTest = StoreTest;

// Sets slot i's sector and its prices at time points 0, 1, ...
void share(int slot, int sector, std::initializer_list<float> prices) {
  // The sector is stored directly, with no range check, so that tests can plant impossible numbers
  // such as 75 and -2. Prices go through set_pr, and time points beyond the list keep what they
  // held.
  d->sector[slot] = static_cast<int16_t>(sector);
  int t = 0;
  for (float p : prices) set_pr(slot, t++, p);
}

// A full run covers every time point. Sector s has its average in row 2421 + s, and the market
// average is in row 2483. The mean divides by the number of slots, priced or not.
TEST_F(AveragesTest, FullRunAveragesEachSectorAndTheMarket) {
  set_dates({"1/2/95", "2/2/95"});
  use_slots(5);
  share(0, 3, {100, 50});
  share(1, 3, {300, 0});  // a slot without a price still counts in its sector
  share(2, 75, {7, 8});   // out of range: rewritten as 60, summed into row 2481 only
  share(3, -2, {1, 2});
  share(4, 0, {2, 4});
  ns = 0;  // the view hides everything; the run still covers all slots
  pavg();
  EXPECT_EQ(bAvg, 1);
  EXPECT_EQ(oth->sectorCount[3], 2);
  EXPECT_EQ(oth->sectorCount[0], 1);
  EXPECT_EQ(d->sector[2], 60);
  EXPECT_EQ(d->sector[3], 60);
  // Sector 3 lies in row 2424: (100 + 300) / 2 = 200 at the first time point and (50 + 0) / 2 = 25
  // at the second.
  EXPECT_EQ(row_values(2424), (std::vector<float>{200, 25}));
  EXPECT_EQ(row_values(2421), (std::vector<float>{2, 4}));
  // Row 2481 is 2421 + 60, the row for rewritten sectors. It holds plain sums, 7 + 1 = 8 and 8 + 2
  // = 10, not means.
  EXPECT_EQ(row_values(2481), (std::vector<float>{8, 10}));
  // Slots with an out-of-range sector still count in the market, so the sum 411 is divided by all
  // five slots.
  EXPECT_FLOAT_EQ(get_pr(2483, 0), (100 + 300 + 7 + 1 + 2) / 5.0f);
  EXPECT_FLOAT_EQ(get_pr(2483, 1), (50 + 8 + 2 + 4) / 5.0f);
  // Sectors without shares must read 0, so a count of zero may not reach the division.
  for (int s = 4; s < 60; ++s) ASSERT_EQ(get_pr(2421 + s, 0), 0.0f) << s;
}

// Both runs have to give the same market value for one time point, including 0 when there are no
// slots to divide by.
TEST_F(AveragesTest, MarketAverageDividesByTheSlotsSummed) {
  struct Case {
    const char* name;
    std::vector<float> prices;
    float market;
  } cases[] = {
      {"three shares", {10, 20, 30}, 20},
      {"one share", {42}, 42},
      {"no shares", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zero_data();
    set_dates({"1/2/95"});
    use_slots(static_cast<int>(c.prices.size()));
    for (size_t i = 0; i < c.prices.size(); ++i) share(static_cast<int>(i), 1, {c.prices[i]});
    // A run is skipped while bAvg is 1, and the previous case left it at 1. It is cleared before
    // each of the two runs, or the check would only see older results.
    bAvg = 0;
    pavg();
    EXPECT_EQ(get_pr(2483, 0), c.market);
    bAvg = 0;
    pavgupd();
    EXPECT_EQ(get_pr(2483, 0), c.market) << "the update run agrees";
  }
}

TEST_F(AveragesTest, FullRunReplacesOldAverages) {
  set_dates({"1/2/95"});
  use_slots(1);
  share(0, 5, {10});
  // Old values are planted in a sector row and in the market row. Since the run sums into these
  // rows, it must clear them first; otherwise 10 would be added to 999.
  set_pr(2426, 0, 999);
  set_pr(2483, 0, 999);
  pavg();
  EXPECT_EQ(get_pr(2426, 0), 10.0f);
  bAvg = 0;
  pavg();
  EXPECT_EQ(get_pr(2426, 0), 10.0f) << "a second run gives the same, not a sum of both";
  // The sector counts start afresh as well; a count carried over from the first run would be 2 and
  // would halve the mean.
  EXPECT_EQ(oth->sectorCount[5], 1);
}

// With bAvg at 1, both runs return without work, so row 2426 keeps its initial 0 although sector 5
// has a priced share.
TEST_F(AveragesTest, RunsOnlyWhenStale) {
  set_dates({"1/2/95"});
  use_slots(1);
  share(0, 5, {10});
  bAvg = 1;
  pavg();
  pavgupd();
  EXPECT_EQ(get_pr(2426, 0), 0.0f);
}

TEST_F(AveragesTest, UpdateRunAveragesTheNewestTimePointOnly) {
  set_dates({"1/2/95", "2/2/95"});
  use_slots(4);
  share(0, 3, {1, 100});
  share(1, 3, {1, 300});
  // 5e-6 is above the 1e-6 limit that set_pr applies, so it really is stored. The update run has a
  // narrower window starting at 1e-5 and writes 0 over it.
  share(2, 3, {1, 5e-6f});  // below the update window: cleared, still counted
  share(3, 9, {1, 1e-5f});  // at the window's edge: kept
  set_pr(2424, 0, 77);      // time point 0 is not touched
  ns = 0;
  pavgupd();
  EXPECT_EQ(bAvg, 1);
  EXPECT_EQ(get_pr(2, 1), 0.0f);
  EXPECT_EQ(get_pr(3, 1), 1e-5f);
  EXPECT_EQ(oth->sectorCount[3], 3);
  // The cleared slot stays in the divisor: (100 + 300 + 0) / 3.
  EXPECT_FLOAT_EQ(get_pr(2424, 1), 400.0f / 3);
  EXPECT_EQ(get_pr(2430, 1), 1e-5f);
  EXPECT_FLOAT_EQ(get_pr(2483, 1), (400.0f + 1e-5f) / 4);
  EXPECT_EQ(get_pr(2424, 0), 77.0f);
  EXPECT_EQ(get_pr(2, 0), 1.0f);
}

// The update run applies its 1e-5 limit to the mean too. (1.5e-5 + 0) / 2 = 7.5e-6 becomes 0
// there, while the full run stores it, since it passes set_pr's lower limit.
TEST_F(AveragesTest, UpdateRunWindowsTheSectorAverage) {
  set_dates({"1/2/95"});
  use_slots(2);
  share(0, 4, {1.5e-5f});
  share(1, 4, {0});  // mean 7.5e-6 lies below the window
  pavgupd();
  EXPECT_EQ(get_pr(2425, 0), 0.0f);
  bAvg = 0;
  pavg();
  EXPECT_FLOAT_EQ(get_pr(2425, 0), 7.5e-6f) << "the full run has no such window";
}

// A caller can drive the full run one time point at a time: start, one step for each t from 0 to
// np inclusive, then finish. Only finish sets bAvg, so a run broken off halfway does not pass for
// a complete one.
TEST_F(AveragesTest, StepsDriveTheRunAsAWindowWould) {
  set_dates({"1/2/95", "2/2/95", "3/2/95"});
  use_slots(1);
  share(0, 2, {1, 2, 3});
  ASSERT_TRUE(full_average_start());
  std::vector<int> progress;
  for (int t = 0; t <= np; ++t) {
    full_average_step(t);
    progress.push_back(average_progress(t, 110));
  }
  EXPECT_EQ(bAvg, 0);
  full_average_finish();
  EXPECT_EQ(bAvg, 1);
  EXPECT_EQ(row_values(2423), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(progress, (std::vector<int>{10, 60, 110}));
  full_average_step(-1);  // out-of-range steps do nothing
  full_average_step(3);
  // With a single time point there is no span to divide by, and the progress answers the full
  // width at once.
  np = 0;
  EXPECT_EQ(average_progress(0, 110), 110);
}

TEST_F(AveragesTest, DiscontinuitiesWithinTenPackedDaysAreRemoved) {
  struct Case {
    const char* name;
    std::vector<const char*> dates;
    std::vector<float> before, after;
  } cases[] = {
      {"jump one day apart", {"1/2/95", "2/2/95", "3/2/95"}, {100, 100, 150}, {150, 150, 150}},
      {"two jumps", {"1/2/95", "2/2/95", "3/2/95"}, {100, 200, 300}, {300, 300, 300}},
      {"small moves kept", {"1/2/95", "2/2/95", "3/2/95"}, {100, 120, 96}, {100, 120, 96}},
      {"ten days apart", {"1/2/95", "11/2/95", "12/2/95"}, {100, 200, 200}, {100, 200, 200}},
      {"across a month end, packed difference 10 or more",
       {"25/1/95", "3/2/95", "4/2/95"},
       {100, 200, 200},
       {100, 200, 200}},
      {"across a month end, packed difference below 10",
       {"31/1/95", "1/2/95", "2/2/95"},
       {100, 200, 200},
       {200, 200, 200}},
      {"a gap stops the rescaling",
       {"1/2/95", "2/2/95", "3/2/95", "6/2/95"},
       {10, 0, 100, 150},
       {10, 0, 150, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zero_data();
    for (size_t t = 0; t < c.dates.size(); ++t) d->dates[t] = datetoi(c.dates[t]);
    // np is the index of the last time point, not the number of points, hence one less than the
    // count.
    np = static_cast<int16_t>(c.dates.size() - 1);
    // These are the first and last sector rows, the market row, and row 2481, which must stay as
    // it was.
    for (int row : {2421, 2480, 2483, 2481}) {
      for (size_t t = 0; t < c.before.size(); ++t) set_pr(row, static_cast<int>(t), c.before[t]);
    }
    RemoveDiscontinuities();
    EXPECT_EQ(row_values(2421), c.after);
    EXPECT_EQ(row_values(2480), c.after);
    EXPECT_EQ(row_values(2483), c.after);
    EXPECT_EQ(row_values(2481), c.before) << "the out-of-range row is not smoothed";
  }
}

TEST_F(AveragesTest, PrCorrectScalesBackToTheFirstInvalidPrice) {
  set_dates({"1/2/95", "2/2/95", "3/2/95", "6/2/95"});
  set_row(10, {4, 5e-6f, 2, 3});
  PrCorrect(10, 2.0f, 2);
  // Scaling starts at time point 2 and walks back: 2 becomes 4, then 5e-6 counts as no valid price
  // and ends the walk, so the 4 at time point 0 is not doubled. The 3 after the start is not
  // touched either.
  EXPECT_EQ(row_values(10), (std::vector<float>{4, 5e-6f, 4, 3}));
  PrCorrect(10, 0.0f, 3);  // a factor outside the window does nothing
  PrCorrect(-1, 2.0f, 3);
  PrCorrect(10, 2.0f, 250);
  EXPECT_EQ(row_values(10), (std::vector<float>{4, 5e-6f, 4, 3}));
}

TEST_F(AveragesTest, ZeroEndPricesClearsBeyondTheLastTimePoint) {
  set_dates({"1/2/95", "2/2/95", "3/2/95", "6/2/95", "7/2/95", "8/2/95", "9/2/95", "10/2/95", "13/2/95",
             "14/2/95"});
  ASSERT_EQ(np, 9);
  use_slots(2);
  // The rows cover a used slot at each end, both sides of the boundary between the two price
  // blocks, the average rows and the very last row, so clearing one block only would fail.
  for (int r : {0, 1, 1249, 1250, 2421, 2483, 2499}) {
    set_pr(r, 9, 5.0f);
    set_pr(r, 10, 6.0f);
    set_pr(r, 249, 7.0f);
  }
  for (int i = 0; i < kSlots; ++i) {
    std::strcpy(rmb[i].fullName, "CO");
    rmb[i].numShares = 1000;
  }
  // Slot 2 lies just past the two slots in use. Its valid-looking entry must turn into -1, while
  // the entries of used slots point to themselves.
  Alarm->shareAt[2] = 2;
  ZeroEndPrices();
  for (int r : {0, 1, 1249, 1250, 2421, 2483, 2499}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(get_pr(r, 9), 5.0f);
    EXPECT_EQ(get_pr(r, 10), 0.0f);
    EXPECT_EQ(get_pr(r, 249), 0.0f);
  }
  EXPECT_EQ(Alarm->shareAt[1], 1);
  EXPECT_EQ(Alarm->shareAt[2], -1);
  EXPECT_EQ(Alarm->shareAt[2499], -1);
  // EXPECT_EQ takes its arguments by reference; the unary plus hands it a copy of the value
  // instead of the field itself.
  EXPECT_EQ(+rmb[1].numShares, 1000) << "records of shares in use are kept";
  EXPECT_EQ(+rmb[2].numShares, 0);
  EXPECT_STREQ(rmb[2].fullName, "CO");
  EXPECT_EQ(+rmb[2499].numShares, 0);
  EXPECT_EQ(store_invariant_error(), nullptr);
}

// Time points run from 0 to 249, so the three counters lie below, just above and far above the
// range. The runs must refuse them before using np as an index, and must leave bAvg at 0.
TEST_F(AveragesTest, CountersFromACorruptFileAddressNothing) {
  set_dates({"1/2/95", "2/2/95"});
  use_slots(1);
  share(0, 3, {1, 2});
  for (int bad : {-5, 250, 32767}) {
    SCOPED_TRACE(bad);
    np = static_cast<int16_t>(bad);
    bAvg = 0;
    pavg();
    pavgupd();
    EXPECT_EQ(bAvg, 0) << "no run may claim the averages are current";
    full_average_step(249);
    update_average_step();
    RemoveDiscontinuities();
    ZeroEndPrices();
  }
  EXPECT_EQ(get_pr(0, 1), 2.0f) << "an impossible np clears no prices";
  fullns = 32000;  // slots beyond the store are never summed
  // np is made valid again so that only fullns is out of range; this run is expected to complete.
  np = 1;
  pavg();
  EXPECT_EQ(bAvg, 1);
}

}  // namespace
