// Time points: CheckAddDate finding, appending and inserting; the 250 limit; dropping columns.
#include "store/time_points.h"

#include "store_fixture.h"

namespace {

using TimePointsTest = StoreTest;

// Three days with a price in every kind of row: a share, a share beyond the view, an average row.
class ThreeDays : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    fill();
  }
  // Separate from SetUp so that a table-driven test can start each case from the same store. The
  // price in row r at time point t is r + t + 1: row 2 holds 3, 4, 5 and row 2483 ends with 2486.
  static void fill() {
    zero_data();
    set_dates({"1/2/95", "3/2/95", "6/2/95"});
    use_slots(3);
    ns = 0;  // the view's separator is selected: loops that change the store must still see all
    for (int r : kRows) set_row(r, {r + 1.0f, r + 2.0f, r + 3.0f});
  }
  static constexpr int kRows[] = {0, 2, 2421, 2483};
};
// Before C++17 a static constexpr array needs this definition once the range-for binds a reference
// to it. Without it such a build fails to link.
constexpr int ThreeDays::kRows[];

TEST_F(ThreeDays, FindsAnExistingDateAndChangesNothing) {
  struct Case {
    const char* date;
    int t;
  } cases[] = {{"1/2/95", 0}, {"3/2/95", 1}, {"6/2/95", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // CheckAddDate takes its date from the global TwoDate. Its argument says whether a new column
    // is cleared.
    TwoDate = datetoi(c.date);
    EXPECT_EQ(CheckAddDate(1), c.t);
    EXPECT_EQ(np, 2);
    // The clear argument is 1 here, yet a date that is found must keep its prices.
    EXPECT_EQ(get_pr(2, 1), 4.0f);
  }
}

TEST_F(ThreeDays, AppendsALaterDate) {
  TwoDate = datetoi("7/2/95");
  EXPECT_EQ(CheckAddDate(1), 3);
  EXPECT_EQ(np, 3);
  EXPECT_EQ(d->dates[3], TwoDate);
  // The new column starts empty, while the former newest one keeps its price.
  EXPECT_EQ(get_pr(0, 3), 0.0f);
  EXPECT_EQ(get_pr(0, 2), 3.0f);
  EXPECT_EQ(store_invariant_error(), nullptr);
}

TEST_F(ThreeDays, InsertsInDateOrderMovingEveryRow) {
  struct Case {
    const char* date;
    int clear;
    int t;
    // Without clearing, the new column keeps the price that stood there before the shift.
    // Inserting 2/2/95 at time point 1 turns 3, 4, 5 into 3, 4, 4, 5, and clearing gives 3, 0, 4,
    // 5.
    std::vector<float> row2;  // prices of share row 2 afterwards (ns is 0, fullns 3)
  } cases[] = {
      {"2/2/95", 0, 1, {3, 4, 4, 5}},  {"2/2/95", 1, 1, {3, 0, 4, 5}}, {"31/1/95", 0, 0, {3, 3, 4, 5}},
      {"31/1/95", 1, 0, {0, 3, 4, 5}}, {"4/2/95", 1, 2, {3, 4, 0, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.date << " clear " << c.clear);
    // The previous case left a fourth column, so each case refills the store.
    fill();
    TwoDate = datetoi(c.date);
    ASSERT_EQ(CheckAddDate(c.clear), c.t);
    EXPECT_EQ(np, 3);
    EXPECT_EQ(d->dates[c.t], TwoDate);
    EXPECT_EQ(row_values(2), c.row2);
    // Average rows move with the shares, so they stay in step with their columns.
    float avg_last = get_pr(2483, 3);
    // Row 2483 had 2486 at time point 2, and it must now be found at 3.
    EXPECT_EQ(avg_last, 2486.0f);
    EXPECT_EQ(store_invariant_error(), nullptr);
  }
}

TEST_F(TimePointsTest, EmptyStoreGivesTheFirstDateTimePointZero) {
  ASSERT_TRUE(store_is_empty());
  TwoDate = datetoi("1/2/95");
  EXPECT_EQ(CheckAddDate(1), 0);
  // np is 0 both for an empty store and for one with a single day; the date at time point 0 tells
  // them apart. The first date therefore does not raise np, but the second does.
  EXPECT_EQ(np, 0);
  EXPECT_EQ(d->dates[0], TwoDate);
  EXPECT_FALSE(store_is_empty());
  TwoDate = datetoi("2/2/95");
  EXPECT_EQ(CheckAddDate(1), 1);
  EXPECT_EQ(store_invariant_error(), nullptr);
}

TEST_F(TimePointsTest, NoDateIsRefused) {
  TwoDate = 0;
  // In an empty store dates[0] is 0 too, so a search for date 0 could seem to succeed if it were
  // not refused.
  EXPECT_EQ(CheckAddDate(1), -1);
  set_dates({"1/2/95"});
  EXPECT_EQ(CheckAddDate(1), -1);
  EXPECT_EQ(np, 0);
  EXPECT_EQ(insert_date(0), -1);
}

class FullStore : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    DayNumber x = datetoi("2/1/95");
    // Steps of two days leave a free date between neighbours, which the insertion case needs.
    for (int t = 0; t < kTimePoints; ++t, x = PreviousDay(x, 2)) d->dates[t] = x;
    np = kMaxNp;
    use_slots(2);
    for (int t = 0; t <= np; ++t) {
      set_pr(0, t, t + 1.0f);
      set_pr(2483, t, 1000.0f + t);
    }
  }
};

TEST_F(FullStore, A251stTimePointIsRefusedAndNothingChanges) {
  // Kept so that the loop can show that neither end of the date range moved.
  const DayNumber first = d->dates[0], last = d->dates[np];
  struct Case {
    const char* name;
    DayNumber date;
  } cases[] = {
      {"after the newest", PreviousDay(last, 1)},
      {"between two", PreviousDay(first, 1)},
      {"before the oldest", PreviousDay(first, -1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoDate = c.date;
    EXPECT_EQ(CheckAddDate(1), -1);
    // The lower-level insertion must refuse as well, not only CheckAddDate in front of it.
    EXPECT_EQ(insert_date(c.date), -1);
    EXPECT_EQ(np, 249);
    EXPECT_EQ(d->dates[0], first);
    EXPECT_EQ(d->dates[249], last);
    EXPECT_EQ(get_pr(0, 249), 250.0f);
    EXPECT_EQ(get_pr(2483, 0), 1000.0f);
    EXPECT_EQ(get_pr(2421, 0), 0.0f) << "the next row must not be written";
    EXPECT_EQ(d->sector[0], 0) << "the block after the dates must not be written";
  }
  TwoDate = d->dates[100];
  EXPECT_EQ(CheckAddDate(1), 100) << "an existing date is still found";
}

TEST_F(FullStore, DroppingTheOldestMakesRoomForANewDay) {
  const DayNumber second = d->dates[1];
  // 0 means success. Column t now holds what t + 1 held, so row 0 starts at 2 and its 250 moves to
  // 248.
  ASSERT_EQ(drop_oldest_time_point(), 0);
  EXPECT_EQ(np, 248);
  EXPECT_EQ(d->dates[0], second);
  EXPECT_EQ(d->dates[249], 0);
  EXPECT_EQ(get_pr(0, 0), 2.0f);
  EXPECT_EQ(get_pr(0, 248), 250.0f);
  EXPECT_EQ(get_pr(0, 249), 0.0f);
  EXPECT_EQ(get_pr(2483, 0), 1001.0f) << "average rows drop their oldest too";
  EXPECT_EQ(store_invariant_error(), nullptr);
  // The day after the newest date takes the freed last place, 249.
  TwoDate = PreviousDay(d->dates[248], 1);
  EXPECT_EQ(CheckAddDate(1), 249);
  EXPECT_EQ(get_pr(0, 249), 0.0f) << "the dropped column's day never reappears";
}

TEST_F(ThreeDays, DeletingAndCuttingClearTheDroppedColumns) {
  ASSERT_EQ(delete_time_point(1), 0);
  EXPECT_EQ(np, 1);
  // Removing the middle day moves the last one down, and its old column is zeroed instead of
  // keeping a second copy of 5.
  EXPECT_EQ(row_values(2), (std::vector<float>{3, 5}));
  EXPECT_EQ(get_pr(2, 2), 0.0f);
  EXPECT_EQ(d->dates[1], datetoi("6/2/95"));
  EXPECT_EQ(store_invariant_error(), nullptr);

  // The argument is the last time point to keep, so 0 leaves one day and -1 empties the store.
  cut_time_points(0);
  EXPECT_EQ(np, 0);
  EXPECT_EQ(get_pr(2, 1), 0.0f);
  EXPECT_EQ(get_pr(2421, 1), 0.0f);
  EXPECT_EQ(d->dates[1], 0);
  EXPECT_EQ(store_invariant_error(), nullptr);

  cut_time_points(-1);
  EXPECT_TRUE(store_is_empty());
  EXPECT_EQ(get_pr(0, 0), 0.0f);
  EXPECT_EQ(store_invariant_error(), nullptr);
  EXPECT_EQ(drop_oldest_time_point(), -1);
}

TEST_F(ThreeDays, BadRangesChangeNothing) {
  struct Case {
    int first, last;
  } cases[] = {{-1, 0}, {0, 3}, {2, 1}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    EXPECT_EQ(delete_time_points(c.first, c.last), -1);
    EXPECT_EQ(np, 2);
  }
  // Cutting at np removes nothing. A value above np or below -1 is ignored, -1 being the lowest
  // that has a meaning.
  cut_time_points(2);
  cut_time_points(5);
  cut_time_points(-2);
  EXPECT_EQ(np, 2);
  EXPECT_EQ(get_pr(0, 2), 3.0f);
}

TEST_F(ThreeDays, DeletingARangeInTheMiddle) {
  TwoDate = datetoi("7/2/95");
  ASSERT_EQ(CheckAddDate(0), 3);
  set_pr(0, 3, 9.0f);
  // Both ends are included, so columns 1 and 2 go and row 0 keeps 1 and 9 from columns 0 and 3.
  ASSERT_EQ(delete_time_points(1, 2), 0);
  EXPECT_EQ(np, 1);
  EXPECT_EQ(row_values(0), (std::vector<float>{1, 9}));
  EXPECT_EQ(d->dates[1], datetoi("7/2/95"));
  EXPECT_EQ(store_invariant_error(), nullptr);
}

// The days a download began go again when no row got a price in them; every day held before
// stays, even one with no price.
TEST_F(ThreeDays, DaysAddedWithoutAnyPriceAreDropped) {
  for (int r : kRows) set_pr(r, 2, 0.0f);  // 6/2/95 held no price before
  TimePointsCopy before;
  // The copy is taken before any day is added, because it decides which days count as new.
  ASSERT_TRUE(copy_time_points(before));
  for (const char* day : {"2/2/95", "7/2/95", "8/2/95", "9/2/95"}) {
    TwoDate = datetoi(day);
    ASSERT_GE(CheckAddDate(1), 0);
  }
  // After the four additions the order is 1, 2, 3, 6, 7, 8 and 9 February, so 8/2/95 is time point
  // 5 and 9/2/95 is 6.
  set_pr(2, 5, 9.0f);     // 8/2/95: a share's price
  set_pr(2483, 6, 1.0f);  // 9/2/95: any row counts
  // 2/2/95 and 7/2/95 go, taking np from 6 to 4. 6/2/95 has no price either but is in the copy, so
  // it stays.
  EXPECT_EQ(drop_unfilled_time_points(before), 2);
  EXPECT_EQ(np, 4);
  const std::vector<DayNumber> dates(d->dates, d->dates + 5);
  EXPECT_EQ(dates, (std::vector<DayNumber>{datetoi("1/2/95"), datetoi("3/2/95"), datetoi("6/2/95"),
                                           datetoi("8/2/95"), datetoi("9/2/95")}));
  EXPECT_EQ(row_values(2), (std::vector<float>{3, 4, 0, 9, 0}));
  EXPECT_EQ(store_invariant_error(), nullptr);

  // From an empty store, an unfilled first day leaves it empty again.
  zero_data();
  ASSERT_TRUE(copy_time_points(before));
  TwoDate = datetoi("7/2/95");
  ASSERT_EQ(CheckAddDate(1), 0);
  // The copy of the empty store holds no day, so the single day counts as added and is removed.
  EXPECT_EQ(drop_unfilled_time_points(before), 1);
  EXPECT_TRUE(store_is_empty());
}

TEST_F(ThreeDays, CountersFromACorruptFileAddressNothing) {
  // np comes from the data file; an impossible value must not let any routine index by it.
  for (int bad : {-5, 250, 32767}) {
    SCOPED_TRACE(bad);
    np = static_cast<int16_t>(bad);
    TwoDate = datetoi("7/2/95");
    EXPECT_EQ(CheckAddDate(1), -1);
    EXPECT_EQ(insert_date(datetoi("2/2/95")), -1);
    EXPECT_EQ(drop_oldest_time_point(), -1);
    EXPECT_EQ(delete_time_points(0, 1), -1);
    cut_time_points(0);
    // cut_time_points reports nothing, so the unchanged counter is the sign that it did not act.
    EXPECT_EQ(np, bad);
  }
  // row_values loops up to np, so a valid count must be back before the prices can be read and
  // shown to be intact.
  np = 2;
  EXPECT_EQ(row_values(2), (std::vector<float>{3, 4, 5}));
}

}  // namespace
