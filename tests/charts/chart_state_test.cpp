// Moving the shown range: zooming with a box, zooming out, the start and end bars.
#include <gtest/gtest.h>

#include "charts/chart_state.h"
#include "charts/series.h"
#include "store/dates.h"

namespace {

// Checks how the shown range, held as the indexes j and end in the shared chart state, is changed
// and turned into x positions. SetUp gives each test 15 consecutive days shown in full. zoom_in
// works on the variables passed to it, while zoom_out, scroll_start and scroll_end change chart
// itself. graph_init and x_positions then map the range to x 30 to 530.
class ChartRange : public ::testing::Test {
 protected:
  // n consecutive days.
  void SetUp() override {
    chart = ChartState{};
    chart.newest = 14;
    for (int t = 0; t <= 14; ++t) chart.tx[t] = 1000 + t;
    chart.j = 0;
    chart.end = 14;
    chart.xmin = chart.tx[0];
    chart.xmax = chart.tx[14];
  }
};

TEST_F(ChartRange, ZoomBoxesOnAFifteenDayChart) {
  // A box edge becomes a point by (x - 30) x 14 / 500, cut to a whole number: 209 gives 5.01, so
  // point 5. 300 and 310 give 7.56 and 7.84, so both ends fall on point 7.
  const struct {
    const char* name;
    int left, right;
    int j, end;
  } cases[] = {
      {"209 to 530", 209, 530, 5, 14},
      {"dragged right to left", 530, 209, 5, 14},
      {"300 to 310: one point", 300, 310, 7, 7},
      {"the whole plot", 30, 530, 0, 14},
      {"left of the plot: from the first", 0, 100, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 99 is expected by none of the cases, so an index that zoom_in fails to set shows up.
    uint16_t j = 99, end = 99;
    zoom_in(chart.tx, &j, &end, chart.xmin, chart.xmax, c.left, c.right, chart.newest);
    EXPECT_EQ(j, c.j);
    EXPECT_EQ(end, c.end);
  }
}

TEST_F(ChartRange, OnePointRangeGivesTheDivideByZeroMessageOnceAndZoomOutRestores) {
  // Both ends become 7, a span of 0 days, which graph_init has to refuse before it divides by the
  // span.
  zoom_in(chart.tx, &chart.j, &chart.end, chart.xmin, chart.xmax, 300, 310, chart.newest);
  ChartOutput out;
  int x[kTimePoints] = {};
  EXPECT_EQ(graph_init(out, x, chart.tx, rdat(8, 7, 95), rdat(8, 7, 95), chart.j, chart.end, "Line Graph"),
            0);
  EXPECT_EQ(out.messages, std::vector<std::string>{kDivideByZero});
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(out.texts[130], "8/7/95");
  EXPECT_EQ(out.texts[123], "Line Graph");
  zoom_out();
  EXPECT_EQ(chart.j, 0);
  EXPECT_EQ(chart.end, 14);
  // A fresh output, so that the message from the first call cannot be mistaken for a new one.
  ChartOutput again;
  EXPECT_EQ(graph_init(again, x, chart.tx, 1, 2, chart.j, chart.end, "Line Graph"), 1);
  EXPECT_TRUE(again.messages.empty());
  EXPECT_EQ(x[0], 30);
  EXPECT_EQ(x[14], 530);
  EXPECT_EQ(x[7], 7 * 500 / 14 + 30);
}

TEST_F(ChartRange, XFollowsCalendarDays) {
  // Mon, Tue, Thu: the missing Wednesday leaves its gap; one day apart spans the whole plot.
  const int32_t tx[3] = {10, 11, 13};
  int x[3];
  ASSERT_EQ(x_positions(tx, 0, 2, x), 1);
  EXPECT_EQ(x[0], 30);
  // Day 11 is one of three days into the span: 1 x 500 / 3 + 30 = 196.
  EXPECT_EQ(x[1], 196);
  EXPECT_EQ(x[2], 530);
  ASSERT_EQ(x_positions(tx, 0, 1, x), 1);
  EXPECT_EQ(x[1], 530);
}

TEST_F(ChartRange, StartAndEndBars) {
  // After a move the start stays below the end, so a bar cannot produce the one-point range. Start
  // 14 with end 8 is first held at 13, one below the newest, and then pushes the end to 14. Values
  // outside 0 to 14 leave the range alone and return false.
  const struct {
    const char* name;
    bool start_bar;
    int j0, end0, value;
    int j, end;
    bool changed;
  } cases[] = {
      {"start within the range", true, 0, 14, 4, 4, 14, true},
      {"start past the end: end = start + 1", true, 0, 6, 9, 9, 10, true},
      {"start onto the end", true, 0, 6, 6, 6, 7, true},
      {"start to the newest: start = newest - 1", true, 0, 14, 14, 13, 14, true},
      {"start past the end at the newest", true, 2, 8, 14, 13, 14, true},
      {"start below 0 stays 0", true, 0, 14, -3, 0, 14, false},
      {"end within the range", false, 2, 14, 10, 2, 10, true},
      {"end before the start: start = end - 1", false, 8, 14, 5, 4, 5, true},
      {"end to the first: end 1, start 0", false, 3, 14, 0, 0, 1, true},
      {"end beyond the newest stays", false, 0, 14, 20, 0, 14, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chart.j = static_cast<uint16_t>(c.j0);
    chart.end = static_cast<uint16_t>(c.end0);
    EXPECT_EQ(c.start_bar ? scroll_start(c.value) : scroll_end(c.value), c.changed);
    EXPECT_EQ(chart.j, c.j);
    EXPECT_EQ(chart.end, c.end);
  }
}

}  // namespace
