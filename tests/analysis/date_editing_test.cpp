// Inserting a date and deleting up to the newest, with what they leave marked.
#include "analysis/date_editing.h"

#include "state/run_state.h"
#include "store/store_fixture.h"
#include "store/time_points.h"

namespace {

// Edits the dates of a seven-day store and checks that prices, np, ttop and tbot stay in step. The
// dates leave out 2/2/95, which gives the tests a gap to insert into. SetUp gives every row
// distinct rising prices, so a shifted price shows where it came from, and it also serves to
// rebuild the store between deletions.
class DateEditTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    set_dates({"1/2/95", "3/2/95", "6/2/95", "7/2/95", "8/2/95", "9/2/95", "10/2/95"});
    use_slots(2);
    set_row(0, {10, 11, 12, 13, 14, 15, 16});
    set_row(1, {20, 21, 22, 23, 24, 25, 26});
    set_row(kMarketRow, {30, 31, 32, 33, 34, 35, 36});
    data_changed = 0;
    bAvg = bBuySell = 1;
    ttop = 6;
    tbot = 5;
  }
};

TEST_F(DateEditTest, ChecksADateBeforeInserting) {
  struct Case {
    const char* date;
    InsertCheck want;
  } cases[] = {{"", InsertCheck::kNoDate},         {"3/2/95", InsertCheck::kUsed},
               {"1/2/95", InsertCheck::kUsed},     {"2/2/95", InsertCheck::kInOrder},
               {"31/1/95", InsertCheck::kInOrder}, {"11/2/95", InsertCheck::kAfterNewest}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(check_insert_date(datetoi(c.date)), c.want);
  }
  // Fills the store to its last time point. A date already present is still reported as used
  // rather than full, so that check comes first.
  np = kMaxNp;
  // A positive step moves PreviousDay forward, so 10/2/95 is followed by 11/2/95.
  for (int t = 7; t <= kMaxNp; ++t) d->dates[t] = PreviousDay(d->dates[t - 1], 1);
  EXPECT_EQ(check_insert_date(datetoi("2/2/95")), InsertCheck::kFull);
  EXPECT_EQ(check_insert_date(datetoi("3/2/95")), InsertCheck::kUsed);
  EXPECT_EQ(insert_time_point(datetoi("2/2/95")), -1);
  EXPECT_EQ(np, kMaxNp);
  EXPECT_EQ(data_changed, 0);
  zero_data();
  EXPECT_EQ(check_insert_date(datetoi("2/2/95")), InsertCheck::kInOrder);
}

TEST_F(DateEditTest, InsertingBetweenDatesMovesEveryLaterPriceUp) {
  EXPECT_EQ(insert_time_point(datetoi("2/2/95")), 1);
  EXPECT_EQ(np, 7);
  EXPECT_EQ(d->dates[1], datetoi("2/2/95"));
  EXPECT_EQ(d->dates[2], datetoi("3/2/95"));
  // The new time point takes the price of the date after it, 21, not the 20 before it.
  EXPECT_EQ(row_values(1), (std::vector<float>{20, 21, 21, 22, 23, 24, 25, 26}));
  EXPECT_EQ(get_pr(kMarketRow, 7), 36.0f);
  EXPECT_EQ(ttop, 7);
  EXPECT_EQ(data_changed, 1);
  EXPECT_EQ(bAvg, 0);
  EXPECT_EQ(bBuySell, 0);
}

// An emptied store and one with a single date both have np 0, so store_is_empty is checked as
// well.
TEST_F(DateEditTest, DeletingToTheNewest) {
  struct Case {
    const char* name;
    int start;
    bool empty;
    int np_after;
  } cases[] = {{"from 5 leaves 0 to 4", 5, false, 4},
               {"from the newest", 6, false, 5},
               {"from the first empties the store", 0, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    EXPECT_TRUE(delete_to_newest(c.start));
    EXPECT_EQ(store_is_empty(), c.empty);
    EXPECT_EQ(np, c.np_after);
    for (int t = c.start; t < 7; ++t) {
      EXPECT_EQ(d->dates[t], 0) << t;
      EXPECT_EQ(get_pr(0, t), 0.0f) << t;
      EXPECT_EQ(get_pr(kMarketRow, t), 0.0f) << t;
    }
    EXPECT_EQ(ttop, np);
    // tbot starts at 5, so deleting from 5 leaves it past the new newest point, 4, unless it is
    // pulled back.
    EXPECT_LE(tbot, ttop);
    EXPECT_EQ(data_changed, 1);
    EXPECT_EQ(bAvg, 0);
    // The next new day shows no price of a deleted one.
    TwoDate = datetoi("20/2/95");
    const int t = CheckAddDate(0);
    EXPECT_EQ(get_pr(0, t), 0.0f);
  }
  // The last case emptied the store, so it is rebuilt before the refused starts, -1 and np + 1.
  SetUp();
  for (int start : {-1, 7}) EXPECT_FALSE(delete_to_newest(start)) << start;
  EXPECT_EQ(np, 6);
  EXPECT_EQ(data_changed, 0);
}

}  // namespace
