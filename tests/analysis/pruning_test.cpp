// The pruning rule's marks over tables of dates.
#include "analysis/pruning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// count days from first, one a day.
std::vector<DayNumber> daily(const char* first, int count) {
  std::vector<DayNumber> v;
  for (DayNumber x = datetoi(first); static_cast<int>(v.size()) < count; x = PreviousDay(x, 1))
    v.push_back(x);
  return v;
}
// count weekdays from first (a Monday to Friday).
std::vector<DayNumber> weekdays(const char* first, int count) {
  std::vector<DayNumber> v;
  for (DayNumber x = datetoi(first); static_cast<int>(v.size()) < count; x = PreviousDay(x, 1))
    if (weekday_of(x) < 5) v.push_back(x);
  return v;
}
// The rule in the order the dialog shows it: separation 1, span 1, separation 2, span 2, separation 3.
struct Rule {
  int16_t v[kPruneFields];
  Rule(int sep1, int span1, int sep2, int span2, int sep3) : v{} {
    v[kSeparation1] = static_cast<int16_t>(sep1);
    v[kSpan1] = static_cast<int16_t>(span1);
    v[kSeparation2] = static_cast<int16_t>(sep2);
    v[kSpan2] = static_cast<int16_t>(span2);
    v[kSeparation3] = static_cast<int16_t>(sep3);
  }
};
std::vector<int> marks(const std::vector<DayNumber>& dates, const Rule& r) {
  // The dates live in a vector of exactly their size, so a read below time point 0 or above the
  // newest is caught by the sanitizers.
  return prune_marks(dates.data(), static_cast<int>(dates.size()) - 1, r.v);
}
std::vector<DayNumber> kept(const std::vector<DayNumber>& dates, const std::vector<int>& m) {
  std::vector<DayNumber> k;
  for (int t = 0; t < static_cast<int>(dates.size()); ++t)
    if (std::find(m.begin(), m.end(), t) == m.end()) k.push_back(dates[t]);
  return k;
}

TEST(PruneMarks, TwelveDaysThreeStages) {
  const auto dates = daily("1/3/95", 12);
  const auto m = marks(dates, Rule(2, 4, 3, 5, 4));
  EXPECT_EQ(m, (std::vector<int>{10, 8, 5, 4, 2, 1}));
  const auto k = kept(dates, m);
  std::vector<DayNumber> days;
  for (const char* s : {"1/3/95", "4/3/95", "7/3/95", "8/3/95", "10/3/95", "12/3/95"})
    days.push_back(datetoi(s));
  EXPECT_EQ(k, days);
}

// A year of weekdays: the last month daily, the quarter before one a week, older a month apart.
TEST(PruneMarks, AYearOfWeekdaysThinsOutWithAge) {
  const auto dates = weekdays("2/1/95", 250);
  const auto m = marks(dates, Rule(1, 30, 7, 90, 30));
  EXPECT_EQ(m.size(), 205u);
  const auto k = kept(dates, m);
  ASSERT_EQ(k.size(), 45u);
  EXPECT_EQ(k.front(), dates.front());
  EXPECT_EQ(k.back(), dates.back());
  const int32_t newest = serial_day(dates.back());
  // Every weekday of the last 30 days survives.
  for (DayNumber x : dates) {
    if (newest - serial_day(x) <= 30) {
      EXPECT_NE(std::find(k.begin(), k.end(), x), k.end()) << date_text(x);
    }
  }
  // Further back each kept day lies at least a week before the next one kept, and beyond the
  // quarter (about 120 days) at least 30 days.
  for (size_t i = 1; i + 1 < k.size(); ++i) {
    const int32_t age = newest - serial_day(k[i]), next_gap = serial_day(k[i + 1]) - serial_day(k[i]);
    SCOPED_TRACE(date_text(k[i]));
    if (age > 35 && age <= 115) {
      EXPECT_GE(next_gap, 7);
    }
    if (age >= 130) {
      EXPECT_GE(next_gap, 30);
    }
  }
}

TEST(PruneMarks, TheFirstAndNewestSurviveAnyRule) {
  const auto dates = daily("1/1/96", 40);
  for (const Rule& r : {Rule(100, 5, 100, 5, 100), Rule(1000, 1000, 1000, 1000, 1000), Rule(0, 0, 0, 0, 365),
                        Rule(-1, -1, -1, -1, -1)}) {
    const auto m = marks(dates, r);
    EXPECT_EQ(std::count(m.begin(), m.end(), 0), 0);
    EXPECT_EQ(std::count(m.begin(), m.end(), 39), 0);
    for (int t : m) EXPECT_TRUE(t > 0 && t < 39) << t;
  }
}

TEST(PruneMarks, NothingToMark) {
  struct Case {
    const char* name;
    std::vector<DayNumber> dates;
    Rule rule;
  } cases[] = {
      {"one time point", daily("1/1/96", 1), Rule(5, 30, 5, 30, 5)},
      {"two time points", daily("1/1/96", 2), Rule(5, 30, 5, 30, 5)},
      {"all separations 0", daily("1/1/96", 60), Rule(0, 30, 0, 30, 0)},
      {"already spaced", weekdays("2/1/95", 30), Rule(1, 30, 1, 90, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(marks(c.dates, c.rule).empty());
  }
}

// When the first span covers the whole history the first stage reaches time point 0 and the
// later stages, which would start from below it, do nothing.
TEST(PruneMarks, AFirstSpanOverTheWholeHistoryMarksOnlyInsideIt) {
  const auto dates = daily("1/1/96", 20);
  EXPECT_EQ(marks(dates, Rule(2, 400, 50, 400, 50)), (std::vector<int>{18, 16, 14, 12, 10, 8, 6, 4, 2}));
  // The same with the second span over the rest.
  EXPECT_EQ(marks(dates, Rule(0, 5, 3, 400, 50)), (std::vector<int>{12, 11, 9, 8, 6, 5, 3, 2}));
}

}  // namespace
