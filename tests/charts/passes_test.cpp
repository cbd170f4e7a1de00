// The computations of the chart passes: the stop-loss line, point and figure marks, moving-average
// markers and the series each line chart compares with.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "charts/chart_passes.h"
#include "charts/chart_state.h"
#include "charts/crossing_prices.h"
#include "charts/point_figure.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

// Checks what the chart passes compute, mostly without painting. The fixture builds a small share
// store for each test: set_days fills the dates and np, and add_share appends a share with its
// prices. Stop-loss values and point and figure marks are computed from plain arrays, while the
// moving-average tests open a chart, fill the average rows with calcmov and then ask move_markers
// for the crossings. The store, the share counts and chart are globals, so they are set up again
// before each test.
class ChartPasses : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed allocation ends SetUp here and skips the test body, but TearDown still runs and
    // calls free_store.
    ASSERT_TRUE(alloc_store());
    InitData();
    chart = ChartState{};
  }
  void TearDown() override { free_store(); }
  // Consecutive days from 3/7/95, one per price; share slot `fullns` named name.
  static int add_share(const char* name, const std::vector<float>& prices, int sector = 0) {
    const int s = fullns;
    // snprintf cuts a long name to kNameSize - 1 characters and still ends it with a zero.
    std::snprintf(d2->shareName[s], kNameSize, "%s", name);
    d->sector[s] = static_cast<int16_t>(sector);
    for (size_t t = 0; t < prices.size(); ++t) set_pr(s, static_cast<int>(t), prices[t]);
    // The three counts move together, so the new share is in use and also in the current view.
    fullns = ns = nns = static_cast<int16_t>(s + 1);
    // Position s holds slot s in both the current and the saved order. The two directions must
    // agree, because a position leads to a slot and a slot back to its position.
    Alarm->shareAt[s] = Alarm->savedShareAt[s] = Alarm->positionOf[s] = Alarm->savedPositionOf[s] =
        static_cast<int16_t>(s);
    return s;
  }
  static void set_days(int n, DayNumber first = rdat(3, 7, 95)) {
    for (int t = 0; t < n; ++t) d->dates[t] = PreviousDay(first, t);
    // np is the index of the newest day, not the number of days: 15 days give 14.
    np = static_cast<int16_t>(n - 1);
  }
};

TEST_F(ChartPasses, StopLossLineFollowsRisesOnly) {
  // A rise is measured against the previous price, not the highest one. 120 at 15 percent gives
  // 102, the fall to 110 keeps it, and 115 is above 110, so the stop becomes 115 x 0.85 = 97.75,
  // lower than before. With a missing day in between, 110 is compared with 120 and keeps 102.
  const struct {
    const char* name;
    std::vector<float> prices;
    int percent;
    std::vector<float> stops;
  } cases[] = {
      {"a rise after a fall sets the stop from the new price",
       {100, 120, 110, 115},
       15,
       {85, 102, 102, 97.75f}},
      {"a missing price is neither a fall nor a rise", {100, 120, 0, 110}, 15, {85, 102, 102, 102}},
      {"a first missing price waits for the first price", {0, 100, 90, 120}, 10, {0, 90, 90, 108}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float stop[kTimePoints] = {};
    // The second argument is the index of the last price, hence the - 1.
    fill_stop_loss(c.prices.data(), static_cast<int>(c.prices.size()) - 1, c.percent, stop);
    for (size_t t = 0; t < c.stops.size(); ++t) EXPECT_FLOAT_EQ(stop[t], c.stops[t]) << t;
  }
}

TEST_F(ChartPasses, TheStopLossPassLeavesRow2481Alone) {
  set_days(4);
  const int s = add_share("ALPHA", {100, 120, 110, 115});
  // 7 is none of the prices or stops of this share, so a pass that used this row as working space
  // would show.
  for (int t = 0; t < 4; ++t) set_pr(kOutOfRangeRow, t, 7.0f);
  open_chart(kStopLoss, s);
  ui::Surface area(QSize(640, 400)), key(QSize(240, 60));
  ui::DC dc(area), kdc(key);
  ChartCanvas c{dc, &kdc, false};
  ChartOutput out;
  paint_graph(c, out);
  EXPECT_FALSE(out.no_data);
  // 115 less 15 percent, as in the first case above; the test leaves the percentage at the chart's
  // own value.
  EXPECT_FLOAT_EQ(stop_line[3], 97.75f);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(get_pr(kOutOfRangeRow, t), 7.0f);
}

struct Mark {
  PfMark::Kind kind;
  int x, y;
  std::string text;
  bool operator==(const Mark& o) const { return kind == o.kind && x == o.x && y == o.y && text == o.text; }
};
std::ostream& operator<<(std::ostream& os, const Mark& m) {
  return os << "{" << m.kind << " " << m.x << "," << m.y << " '" << m.text << "'}";
}
// Runs the two steps in the order they need: pf_range finds the lowest and highest price, and
// point_figure_marks scales its rows by them. dates may be longer than prices but not shorter.
std::vector<Mark> marks_of(const std::vector<float>& prices, const std::vector<DayNumber>& dates, int delta) {
  float lo = 0, hi = 0;
  const int last = static_cast<int>(prices.size()) - 1;
  pf_range(prices.data(), 0, last, &lo, &hi);
  std::vector<Mark> out;
  for (const PfMark& m : point_figure_marks(prices.data(), dates.data(), 0, last, delta, lo, hi))
    out.push_back({m.kind, m.x, m.y, m.text});
  return out;
}
// PreviousDay(first, i) serves here to step forward: six days from 3/7/95 end on 8/7/95.
std::vector<DayNumber> days_from(DayNumber first, size_t n) {
  std::vector<DayNumber> v;
  for (size_t i = 0; i < n; ++i) v.push_back(PreviousDay(first, static_cast<int>(i)));
  return v;
}

TEST_F(ChartPasses, PointAndFigureColumnsWithinOneMonth) {
  // 100 -> 105 and 109 -> 112 are within delta 8; 100 -> 109 is the first move (one X at the row of
  // 109), 109 -> 130 goes on above it, 130 -> 120 reverses into a new column.
  const auto m = marks_of({100, 105, 109, 112, 130, 120}, days_from(rdat(3, 7, 95), 6), 8);
  // 109 lies at 280 - 9 x 280 / 30 = 196, and rows are multiples of 8, so its box is at 192.
  std::vector<Mark> expected{{PfMark::kX, 60, 192, "X"}};
  for (int y = 184; y >= 0; y -= 8) expected.push_back({PfMark::kX, 60, y, "X"});
  // The new column is 15 to the right and begins at the row where the rise ended. 120 lies at
  // 93.3, so the last box is at 88.
  for (int y = 0; y <= 88; y += 8) expected.push_back({PfMark::kO, 75, y, "O"});
  EXPECT_EQ(m, expected);
}

TEST_F(ChartPasses, PointAndFigureMonthAndYearNeverOverAnExistingBox) {
  const auto m = marks_of({100, 110, 130}, {rdat(1, 12, 99), rdat(10, 1, 100), rdat(20, 1, 100)}, 8);
  ASSERT_GE(m.size(), 4u);
  EXPECT_EQ(m[0], (Mark{PfMark::kX, 60, 184, "X"}));      // December, the month already shown
  EXPECT_EQ(m[1], (Mark{PfMark::kMonth, 60, 176, "1"}));  // the row after the one reached
  // The year stands at 290, below the grid that ends at 280, so it takes no box from the column.
  // The month does take one, so the next X is at 168.
  EXPECT_EQ(m[2], (Mark{PfMark::kYear, 60, 290, "00"}));
  EXPECT_EQ(m[3], (Mark{PfMark::kX, 60, 168, "X"}));
  EXPECT_EQ(m.back(), (Mark{PfMark::kX, 60, 0, "X"}));
}

TEST_F(ChartPasses, PointAndFigureCases) {
  // The short price lists below use just the first days, which are all in July, so no month mark
  // mixes with the X marks.
  const auto days = days_from(rdat(3, 7, 95), 40);
  // A missing price is passed over: no fall to 0, no box below the grid.
  for (const Mark& mk : marks_of({100, 0, 120, 0, 130}, days, 8)) {
    EXPECT_EQ(mk.kind, PfMark::kX);
    EXPECT_LE(mk.y, 280);
  }
  // A constant period has no rows: no marks.
  EXPECT_TRUE(marks_of({100, 100, 100}, days, 8).empty());
  // Reversals every day: 30 columns would reach x 495; the next would start at 510 and ends it.
  std::vector<float> zigzag;
  // Forty prices make 39 moves of 50, more than the 30 columns from x 60 to 60 + 29 x 15 = 495.
  for (int i = 0; i < 40; ++i) zigzag.push_back(i % 2 ? 150.0f : 100.0f);
  int right = 0;
  for (const Mark& mk : marks_of(zigzag, days, 8)) right = std::max(right, mk.x);
  EXPECT_EQ(right, 495);
}

TEST_F(ChartPasses, MovingAverageMarkersAtTheCrossing) {
  set_days(15);
  const int s = add_share("ALPHA", crossing_prices());
  // The crossing lies between days 10 and 11. Over the whole range these are at x 387 and 422, so
  // the marker is at 392; from day 8 on they are at 196 and 280, and it moves to 209. A range
  // starting at 11 no longer holds the day before the crossing.
  const struct {
    const char* name;
    int j;
    std::vector<int> x;  // of the one marker
  } cases[] = {
      {"whole range", 0, {392}}, {"start scrolled to 8", 8, {209}}, {"start past the crossing", 11, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open_chart(kMovingAverage, s);
    chart.delta = 3;
    chart.j = static_cast<uint16_t>(c.j);
    // The start was moved by hand, so xmin and xmax have to be set to match it before markers are
    // placed.
    chart.xmin = chart.tx[c.j];
    chart.xmax = chart.tx[14];
    AverageList list;
    // Both average rows must be filled before move_markers is called. The list is taken from the
    // 3-day average; the 6-day call passes none.
    ASSERT_GT(calcmov(chart.newest, chart.tx, s, kShortAvgRow, &list, 3), 0);
    ASSERT_GT(calcmov(chart.newest, chart.tx, s, kLongAvgRow, nullptr, 6), 0);
    const auto marks = move_markers(row_series(s), list, 100, 136, true);
    ASSERT_EQ(marks.size(), c.x.size());
    if (c.x.empty()) continue;
    EXPECT_EQ(marks[0].x, c.x[0]);
    EXPECT_EQ(marks[0].y, 243);
    EXPECT_EQ(marks[0].signal, kBuy);
  }
}

TEST_F(ChartPasses, NoCrossingWhereTheShortAverageIsMissing) {
  set_days(15);
  std::vector<float> p = crossing_prices();
  p[10] = 0;  // the day before the rise has no price: its average is 0
  const int s = add_share("ALPHA", p);
  open_chart(kMovingAverage, s);
  AverageList list;
  calcmov(chart.newest, chart.tx, s, kShortAvgRow, &list, 3);
  calcmov(chart.newest, chart.tx, s, kLongAvgRow, nullptr, 6);
  // The 0 stands for a missing average. Read as a value, the jump from it to the next day's
  // average could pass for a crossing.
  EXPECT_TRUE(move_markers(row_series(s), list, 100, 136, true).empty());
}

TEST_F(ChartPasses, MarketAndSectorSeries) {
  set_days(2);
  const int alpha = add_share("ALPHA", {100, 110}, 5);
  const int ftse = add_share("FTSE", {3000, 3100}, 70);
  std::snprintf(sectors[5], kSectorNameSize, "Stores");
  // The view is filtered to ALPHA alone: the market share is still found.
  ns = 1;
  Alarm->shareAt[1] = -1;
  Alarm->positionOf[ftse] = -1;
  std::string text;
  EXPECT_EQ(market_row(alpha, &text), ftse);
  EXPECT_EQ(text, "FTSE");
  // The market share is not compared with itself but with the average row.
  EXPECT_EQ(market_row(ftse, &text), kMarketRow);
  EXPECT_EQ(text, "All Share Average");
  EXPECT_EQ(sector_row(alpha, &text), kSectorRow0 + 5);
  EXPECT_EQ(text, "Stores");
  // Sectors run from 0 to 59, so 60 is the first number past the end and -1 lies below the start.
  // Such numbers must not be added to kSectorRow0, as they would lead to a row outside the
  // sectors.
  for (int sector : {60, 70, -1}) {
    d->sector[ftse] = static_cast<int16_t>(sector);
    EXPECT_EQ(sector_row(ftse, &text), kOutOfRangeRow) << sector;
    EXPECT_EQ(text, "UNKNOWN");
  }
  // A deleted FTSE is not the market.
  d2->shareName[ftse][0] = '?';
  EXPECT_EQ(market_row(alpha, &text), kMarketRow);
}

}  // namespace
