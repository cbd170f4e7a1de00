// The stepped removal of time points against the store's own column deletion.
#include "analysis/time_point_removal.h"

#include <algorithm>
#include <functional>

#include "store/store_fixture.h"
#include "store/time_points.h"

namespace {

class RemovalTest : public StoreTest {
 protected:
  // days daily time points from 1/3/95 and a distinct price in every row at every time point.
  static void fill(int days) {
    zero_data();
    np = static_cast<int16_t>(days - 1);
    for (int t = 0; t < days; ++t) d->dates[t] = PreviousDay(datetoi("1/3/95"), t);
    use_slots(40);
    for (int r = 0; r < kSlots; ++r)
      for (int t = 0; t < days; ++t) set_pr(r, t, static_cast<float>((r % 97) * 1000 + t + 1));
  }
  struct Snapshot {
    int np;
    std::vector<DayNumber> dates;
    std::vector<float> prices;
    bool operator==(const Snapshot& o) const { return np == o.np && dates == o.dates && prices == o.prices; }
  };
  static Snapshot snapshot() {
    Snapshot s{np, std::vector<DayNumber>(d->dates, d->dates + kTimePoints), {}};
    s.prices.reserve(size_t(kSlots) * kTimePoints);
    for (int r = 0; r < kSlots; ++r)
      for (int t = 0; t < kTimePoints; ++t) s.prices.push_back(price_row(r)[t]);
    return s;
  }
  // The same store with the points deleted one at a time by the store itself, highest first.
  static Snapshot reference(int days, std::vector<int> points) {
    fill(days);
    std::sort(points.rbegin(), points.rend());
    for (int t : points) EXPECT_EQ(delete_time_point(t), 0);
    return snapshot();
  }
  static void run(TimePointRemoval& job) {
    ASSERT_TRUE(job.start());
    int steps = 0;
    while (job.step()) ++steps;
    EXPECT_EQ(steps + 1, (kSlots + TimePointRemoval::kRowsPerStep - 1) / TimePointRemoval::kRowsPerStep);
    EXPECT_DOUBLE_EQ(job.progress(), 1.0);
    job.finish();
  }
};

TEST_F(RemovalTest, RemovesLikeTheStoresOwnDeletion) {
  struct Case {
    const char* name;
    int days;
    std::vector<int> points;
  } cases[] = {
      {"3 to 5 of 10", 10, {3, 4, 5}},
      {"the first", 10, {0}},
      {"the newest", 10, {9}},
      {"scattered marks", 30, {28, 20, 19, 18, 7, 3, 1}},
      {"every other of a full store", kTimePoints, {}},
  };
  for (int t = 1; t < kTimePoints - 1; t += 2) cases[4].points.push_back(t);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Snapshot want = reference(c.days, c.points);
    fill(c.days);
    TimePointRemoval job = TimePointRemoval::points(c.points);
    run(job);
    EXPECT_EQ(job.removed(), static_cast<int>(c.points.size()));
    EXPECT_TRUE(snapshot() == want);
    EXPECT_EQ(store_invariant_error(), nullptr);
  }
}

// The columns freed above the new np are empty in every row, so the next new day shows no
// price of a deleted one.
TEST_F(RemovalTest, ARangeLeavesNothingAboveTheNewNewest) {
  fill(10);
  TimePointRemoval job = TimePointRemoval::range(3, 5);
  run(job);
  EXPECT_EQ(np, 6);
  for (int t = 7; t < 10; ++t) {
    EXPECT_EQ(d->dates[t], 0) << t;
    for (int r = 0; r < kSlots; ++r) ASSERT_EQ(price_row(r)[t], 0.0f) << r << " " << t;
  }
  EXPECT_EQ(get_pr(0, 3), 7.0f);  // 1/3 + 6 days: the old time point 6
  EXPECT_EQ(d->dates[3], datetoi("7/3/95"));
  TwoDate = datetoi("20/3/95");
  EXPECT_EQ(CheckAddDate(0), 7);
  EXPECT_EQ(get_pr(0, 7), 0.0f);
}

TEST_F(RemovalTest, RemovingEveryTimePointEmptiesTheStore) {
  fill(10);
  TimePointRemoval job = TimePointRemoval::range(0, 9);
  run(job);
  EXPECT_TRUE(store_is_empty());
  EXPECT_EQ(get_pr(5, 0), 0.0f);
  EXPECT_EQ(store_invariant_error(), nullptr);
}

// A job that ends before its steps are done (its dialog closed) still leaves a whole store.
TEST_F(RemovalTest, FinishCompletesAJobLeftPartWay) {
  const Snapshot want = reference(20, {4, 5, 6, 7});
  fill(20);
  TimePointRemoval job = TimePointRemoval::range(4, 7);
  ASSERT_TRUE(job.start());
  ASSERT_TRUE(job.step());
  EXPECT_GT(job.progress(), 0.0);
  EXPECT_LT(job.progress(), 1.0);
  job.finish();
  EXPECT_TRUE(snapshot() == want);
  job.finish();  // a second finish changes nothing
  EXPECT_TRUE(snapshot() == want);
}

TEST_F(RemovalTest, RefusesWhatItCannotDoAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<TimePointRemoval()> make;
  } cases[] = {
      {"range beyond np", [] { return TimePointRemoval::range(5, 10); }},
      {"range reversed", [] { return TimePointRemoval::range(5, 4); }},
      {"negative point",
       [] {
         return TimePointRemoval::points({3, -1});
       }},
      {"no points", [] { return TimePointRemoval::points({}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill(10);
    const Snapshot before = snapshot();
    TimePointRemoval job = c.make();
    EXPECT_FALSE(job.start());
    EXPECT_FALSE(job.step());
    job.finish();
    EXPECT_TRUE(snapshot() == before);
  }
  zero_data();
  TimePointRemoval job = TimePointRemoval::range(0, 0);
  EXPECT_FALSE(job.start());
}

}  // namespace
