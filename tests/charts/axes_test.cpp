// The axes as lists: linear and logarithmic price gridlines, month gridlines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/axes.h"

namespace {

// Checks the gridlines of the price and date axes as plain lists, without drawing anything. The
// price tests split the result of linear_gridlines or log_gridlines with labels and heights, so
// that texts and y positions are compared separately. The date tests go through lines, which turns
// the result of date_gridlines into comparable and printable Line values. Prices are placed on a
// grid 280 units high with the maximum at y 0, and dates are spread over x 30 to 530.
std::vector<std::string> labels(const std::vector<PriceGridline>& g) {
  std::vector<std::string> v;
  for (const auto& l : g) v.push_back(l.label);
  return v;
}
std::vector<int> heights(const std::vector<PriceGridline>& g) {
  std::vector<int> v;
  for (const auto& l : g) v.push_back(l.y);
  return v;
}

TEST(LinearAxis, StepsAndLabels) {
  // A height is 280 - (price - min) x 280 / (max - min): 101 on a scale from 100 to 104 gives 280
  // - 70 = 210. The minimum itself gets no gridline. The step changes from 500 to 1000 between a
  // range of 4999 and one of 5000, which is why both are here.
  const struct {
    const char* name;
    float min, max;
    std::vector<std::string> labels;
    std::vector<int> heights;  // empty: not checked
  } cases[] = {
      {"range 4: step 1", 100, 104, {"101", "102", "103", "104"}, {210, 140, 70, 0}},
      {"range 5000: step 1000", 0, 5000, {"1000", "2000", "3000", "4000", "5000"}, {224, 168, 112, 56, 0}},
      {"range 4999: step 500",
       1,
       5000,
       {"500", "1000", "1500", "2000", "2500", "3000", "3500", "4000", "4500", "5000"},
       {}},
      {"123.4 to 160: 125 ... 160",
       123.4f,
       160,
       {"125", "130", "135", "140", "145", "150", "155", "160"},
       {}},
      {"100 to 200: step 50", 100, 200, {"150", "200"}, {140, 0}},
      {"max = min: nothing", 150, 150, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto g = linear_gridlines(c.min, c.max);
    EXPECT_EQ(labels(g), c.labels);
    if (!c.heights.empty()) {
      EXPECT_EQ(heights(g), c.heights);
    }
  }
}

TEST(LogAxis, LeavesOutCrowdedGridlinesWithACoarserStep) {
  // Step 100: 500 (y 43) and 1000 (y 0) are less than 15 above the last drawn; after each the step
  // grows (200, then 500) from its next multiple.
  const auto g = log_gridlines(10, 1000);
  EXPECT_EQ(labels(g), (std::vector<std::string>{"100", "200", "300", "400", "600", "800"}));
  // 200 lies 280 x log(20) / log(100) = 182 units up, so at y 98. 500 would be 13 above 400 and
  // 1000 would be 14 above 800, both under the gap of 15.
  EXPECT_EQ(heights(g), (std::vector<int>{140, 98, 74, 56, 32, 14}));
}

TEST(LogAxis, NarrowAndDegenerateRanges) {
  EXPECT_EQ(labels(log_gridlines(100, 110)), (std::vector<std::string>{"105", "110"}));
  EXPECT_TRUE(log_gridlines(100, 100).empty());
  EXPECT_TRUE(log_gridlines(0, 100).empty());
  // Every gridline keeps 15 units from the one below it.
  const auto g = log_gridlines(1, 100000);
  // An empty list would pass the loop below without checking anything.
  ASSERT_FALSE(g.empty());
  for (size_t i = 1; i < g.size(); ++i) EXPECT_GE(g[i - 1].y - g[i].y, kLogMinGap) << g[i].label;
}

struct Line {
  int x;
  std::string month;
  int label_y;
  std::string year;
  bool operator==(const Line& o) const {
    return x == o.x && month == o.month && label_y == o.label_y && year == o.year;
  }
};
// Lets a failed comparison print the fields of a gridline instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "{" << l.x << " '" << l.month << "' " << l.label_y << " '" << l.year << "'}";
}
std::vector<Line> lines(DayNumber a, DayNumber b) {
  std::vector<Line> v;
  for (const auto& g : date_gridlines(a, b)) v.push_back({g.x, g.month_label, g.label_y, g.year_label});
  return v;
}

TEST(DateAxis, WithinOneYearEveryMonthOddAt300EvenAt320) {
  const auto g = lines(rdat(1, 1, 95), rdat(31, 12, 95));
  ASSERT_EQ(g.size(), 11u);  // 1 February .. 1 December
  const char* names[] = {"Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (size_t i = 0; i < g.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(g[i].month, names[i]);
    // i + 2 is the number of the month: i = 0 is February, which is even and so stands at 320.
    EXPECT_EQ(g[i].label_y, (i + 2) % 2 == 1 ? 300 : 320);
    // The year is written at a January gridline, and here 1 January is the start day, which has no
    // gridline.
    EXPECT_EQ(g[i].year, "");
  }
  // 1 February is day 31 of 364: x = 31 x 500 / 364 + 30.
  EXPECT_EQ(g[0].x, 31 * 500 / 364 + 30);
}

TEST(DateAxis, TwoYearSpanLabelsEvenMonthsAndEveryYear) {
  const auto g = lines(rdat(15, 3, 94), rdat(20, 6, 96));
  ASSERT_EQ(g.size(), 27u);  // 1/4/94 .. 1/6/96
  std::vector<std::string> labelled, years;
  for (const auto& l : g) {
    if (!l.month.empty()) {
      labelled.push_back(l.month);
      EXPECT_EQ(l.label_y, 320) << l.month;
    }
    if (!l.year.empty()) years.push_back(l.year);
  }
  // Five even months from April 1994, six in 1995 and three up to June 1996.
  EXPECT_EQ(labelled.size(), 14u);
  EXPECT_EQ(labelled.front(), "Apr");
  EXPECT_EQ(labelled.back(), "Jun");
  EXPECT_EQ(years, (std::vector<std::string>{"1995", "1996"}));
}

TEST(DateAxis, DecemberStartAndTheYear2000) {
  // The span is 100 days and 1 January is day 22 of it, so the first x is 22 x 500 / 100 + 30 =
  // 140.
  const auto dec = lines(rdat(10, 12, 94), rdat(20, 3, 95));
  ASSERT_EQ(dec.size(), 3u);
  // The first gridline is 1 January of the next year, with its year.
  EXPECT_EQ(dec[0], (Line{(julian(1, 1, 95) - julian(10, 12, 94)) * 500 / 100 + 30, "Jan", 300, "1995"}));
}

TEST(DateAxis, Cases) {
  // Years count from 1900, so 100 is 2000. The four gridlines of the first case are 1 December, 1
  // January, 1 February and 1 March: a first of the month on the end day counts, one on the start
  // day does not.
  const struct {
    const char* name;
    DayNumber a, b;
    std::vector<std::string> years;
    size_t count;
  } cases[] = {
      {"1999 to 2000 shows 2000", rdat(1, 11, 99), rdat(1, 3, 100), {"2000"}, 4},
      {"end before the first gridline: none", rdat(3, 7, 95), rdat(6, 7, 95), {}, 0},
      {"same day: none", rdat(3, 7, 95), rdat(3, 7, 95), {}, 0},
      {"no date: none", 0, rdat(3, 7, 95), {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto g = lines(c.a, c.b);
    EXPECT_EQ(g.size(), c.count);
    std::vector<std::string> years;
    for (const auto& l : g)
      if (!l.year.empty()) years.push_back(l.year);
    EXPECT_EQ(years, c.years);
  }
}

}  // namespace
