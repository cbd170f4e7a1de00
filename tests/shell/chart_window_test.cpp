// The chart window driven through its controls and its drawing area's mouse, offscreen: what each
// kind shows and hides, the messages of charts that cannot be drawn, the drawn pictures against
// hand-computed points, the zoom box, the bars, comparison shares and the way in from the lists.
#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "charts/chart_output.h"
#include "charts/chart_passes.h"
#include "charts/chart_state.h"
#include "charts/crossing_prices.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/print.h"
#include "platform/ui/window_dc.h"
#include "portfolio/holdings.h"
#include "shell/chart_picture.h"
#include "shell/chart_window.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/portfolio_dialogs.h"
#include "shell/printing.h"
#include "shell/resources/menus.h"
#include "shell/resources/portfolio_dialogs.h"
#include "shell/resources/share_dialogs.h"
#include "shell/share_edit.h"
#include "shell/share_list.h"
#include "shell/shell_state.h"
#include "state/startup_mode.h"
#include "store/averages.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"

namespace au = ui::automation;

namespace {

// Drives the real chart window offscreen through the global store and the global chart state, then
// checks fields, texts, messages and pixels. A test sets the days first, then adds shares, then
// works out the averages, and only then opens a window, since each step reads what the one before
// left in the store. The expected points rest on one plot: x 30 to 530 spans the charted dates and
// y 280 up to 0 spans the values. After an action that redraws, the queue has to run idle before a
// picture or text is read.
class ChartWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The store lives for the whole suite and is only zeroed between tests, so it has to exist
    // before the first SetUp writes to it. The install calls connect the lists and the chart
    // window that a later test opens one from the other.
    ASSERT_TRUE(alloc_store());
    register_menus();
    install_share_list();
    install_portfolio();
    install_charts();
  }
  static void TearDownTestSuite() { free_store(); }
  void SetUp() override {
    au::reset();
    zero_data();
    hwndMain = 0;
    hDlg_List = 0;
    page = 1;
    bOffLine = 0;
    // The chart state is global and outlives a window, so the value, range or zoom mode of one
    // test would otherwise carry over into the next.
    chart = ChartState{};
    std::snprintf(sectors[0], kSectorNameSize, "Banks");
    // Message boxes are answered at once so that none holds up a test; what they said stays
    // readable through box_texts(). A test that needs to look at the moment of a box puts its own
    // policy in place of this one.
    au::set_box_policy(
        [](const std::string&, const std::string&, ui::BoxStyle) { return ui::BoxAnswer::Ok; });
  }
  void TearDown() override { au::reset(); }

  // Time points on the given days.
  static void set_days(const std::vector<DayNumber>& days) {
    // The position in the list becomes the time point, so the days must be given in rising order.
    // np is the index of the last point, not their number: six days give np 5.
    for (size_t t = 0; t < days.size(); ++t) d->dates[t] = days[t];
    np = static_cast<int16_t>(days.size() - 1);
  }
  static void consecutive_days(int n, DayNumber first = rdat(3, 7, 95)) {
    std::vector<DayNumber> v;
    // A positive count steps forward in time here, in spite of the function's name: six days from
    // 3/7/95 end on 8/7/95, the end date the first test expects.
    for (int t = 0; t < n; ++t) v.push_back(PreviousDay(first, t));
    set_days(v);
  }
  // A share in the next slot and view position, prices from time point 0 (0 = none).
  static int add_share(const char* name, const std::vector<float>& prices, int sector = 0) {
    // Slots are handed out from 0 in the order of the calls, which lets tests use the returned
    // number both as a slot and as a row of the share list.
    const int s = fullns;
    std::snprintf(d2->shareName[s], kNameSize, "%s", name);
    d->sector[s] = static_cast<int16_t>(sector);
    for (size_t t = 0; t < prices.size(); ++t) set_pr(s, static_cast<int>(t), prices[t]);
    // The counts and all four view tables are kept in step, with position equal to slot. A test
    // that wants another view or a filtered share has to change shareAt and positionOf together
    // afterwards.
    fullns = ns = nns = static_cast<int16_t>(s + 1);
    Alarm->shareAt[s] = Alarm->savedShareAt[s] = Alarm->positionOf[s] = Alarm->savedPositionOf[s] =
        static_cast<int16_t>(s);
    return s;
  }
  static void averages() {
    // bAvg at 0 marks the averages as not current, so they are worked out from the prices as they
    // stand now. Call this after the last add_share(), or the market and sector lines will lack
    // that share.
    bAvg = 0;
    pavg();
  }
  static std::vector<std::string> box_texts() {
    std::vector<std::string> t;
    for (const auto& b : au::boxes()) t.push_back(b.text);
    return t;
  }
  // Opens the chart window; fn runs once the first pass's texts and messages are in.
  static void open(int kind, int share, const std::function<void(ui::Window)>& fn) {
    // The handler is registered before init_graph, because the window's whole life passes inside
    // that call. A chart that cannot be drawn closes its own window during the first pass; fn is
    // then skipped, though ran is still true. A test that must know the window stayed open
    // therefore sets a flag in fn. If fn leaves the window open, the OK click ends it, so that
    // init_graph can return.
    bool ran = false;
    au::on_dialog("SGRAPH", [&](ui::Window dlg) {
      ran = true;
      au::wait_idle();
      if (!ui::is_dialog(dlg)) return;
      fn(dlg);
      if (ui::is_dialog(dlg)) au::click(dlg, sgraph::kOk);
    });
    init_graph(0, kind, share);
    EXPECT_TRUE(ran);
  }
  static QImage area(ui::Window dlg, int id = sgraph::kChart) {
    // A deep copy, so that the picture stays as it was while the window goes on drawing and two
    // moments can be compared.
    return ui::surface_of(ui::item(dlg, id))->image().copy();
  }
  static void mouse(ui::Window dlg, au::Mouse m, int x, int y, std::uint32_t flags = 0) {
    // A failed ASSERT leaves only this helper, not the test that called it. Waiting afterwards
    // means the effect of the event, a redraw included, can be read at once.
    ASSERT_TRUE(au::mouse(dlg, sgraph::kChart, m, x, y, flags));
    au::wait_idle();
  }
};

TEST_F(ChartWindowTest, EachKindShowsItsControlsTitleAndValue) {
  consecutive_days(6);
  const int s = add_share("ALPHA", {100, 105, 109, 112, 130, 120});
  add_share("BRAVO", {200, 200, 200, 200, 200, 200});
  averages();
  const struct {
    int kind;
    const char* title;
    const char* caption;  // "&&" shows an ampersand
    std::vector<int> hidden;
    const char* course;
    int delta;  // after opening, the value before it being 21
    bool delta_bar;
  } cases[] = {
      {kLineGraph,
       "Line Graph",
       "Line Graph",
       {sgraph::kCompare, sgraph::kCourse, sgraph::kDelta, sgraph::kDeltaBar},
       "Course",
       21,
       false},
      {kPointFigure, "Point & Figure", "Point && Figure", {sgraph::kCompare}, "Course", 8, true},
      {kMovingAverage, "Moving Avg", "Moving Avg", {sgraph::kCompare}, "Course", 30, true},
      {kComparison,
       "Comparison",
       "Comparison",
       {sgraph::kCourse, sgraph::kDelta, sgraph::kDeltaBar, sgraph::kShareBar},
       "Course",
       21,
       false},
      {kStopLoss, "Stop Loss", "Stop Loss", {sgraph::kCompare}, "% Loss", 15, true},
  };
  const int all[] = {sgraph::kCompare, sgraph::kCourse, sgraph::kDelta, sgraph::kDeltaBar, sgraph::kShareBar};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // 21 differs from the starting values 8, 30 and 15, so a kind that sets its own value on
    // opening can be told from one that leaves the value alone.
    chart.delta = 21;
    open(c.kind, s, [&](ui::Window dlg) {
      EXPECT_EQ(ui::get_text(dlg), "Shares Graph");
      EXPECT_EQ(au::text(dlg, sgraph::kTitle), c.caption);
      EXPECT_EQ(au::text(dlg, sgraph::kName), "ALPHA");
      EXPECT_EQ(au::text(dlg, sgraph::kCourse), c.course);
      EXPECT_EQ(au::text(dlg, sgraph::kStartDate), "3/7/95");
      EXPECT_EQ(au::text(dlg, sgraph::kEndDate), "8/7/95");
      EXPECT_TRUE(ui::is_checked(ui::item(dlg, sgraph::kLin)));
      EXPECT_FALSE(ui::is_checked(ui::item(dlg, sgraph::kLog)));
      EXPECT_FALSE(ui::is_enabled(ui::item(dlg, sgraph::kChart)));
      // Room for x 580 and the year labels at 340; for both key columns (second at x 125).
      const ui::Rect plot = ui::window_rect(ui::item(dlg, sgraph::kChart));
      const ui::Rect key = ui::window_rect(ui::item(dlg, sgraph::kKey));
      EXPECT_GE(plot.w, 600);
      EXPECT_GE(plot.h, 360);
      EXPECT_GE(key.w, 230);
      EXPECT_GE(key.h, 55);
      EXPECT_FALSE(ui::is_enabled(ui::item(dlg, sgraph::kKey)));
      for (int id : all) {
        const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), id) != c.hidden.end();
        EXPECT_EQ(ui::is_visible(ui::item(dlg, id)), !hidden) << id;
      }
      EXPECT_EQ(chart.delta, c.delta);
      // The value bar moves the value within 1..60 for its kinds only.
      au::scroll(dlg, sgraph::kDeltaBar, ui::ScrollCode::Bottom);
      au::wait_idle();
      EXPECT_EQ(chart.delta, c.delta_bar ? 60 : c.delta);
      // One more step at either end must change nothing: 60 stays 60 here, and 1 stays 1 after Top
      // and LineUp below. For kinds whose bar is hidden the same events must leave the value as it
      // was.
      au::scroll(dlg, sgraph::kDeltaBar, ui::ScrollCode::LineDown);
      EXPECT_EQ(chart.delta, c.delta_bar ? 60 : c.delta);
      au::scroll(dlg, sgraph::kDeltaBar, ui::ScrollCode::Top);
      au::scroll(dlg, sgraph::kDeltaBar, ui::ScrollCode::LineUp);
      au::wait_idle();
      EXPECT_EQ(chart.delta, c.delta_bar ? 1 : c.delta);
      if (c.delta_bar) {
        EXPECT_EQ(au::text(dlg, sgraph::kDelta), "1");
      }
    });
    EXPECT_EQ(box_texts(), std::vector<std::string>{});
  }
}

TEST_F(ChartWindowTest, ChartsWithoutDataEndTheWindowWithOneMessage) {
  consecutive_days(4);
  // Three ways to have nothing to draw: a price range of zero, a single price with gaps on both
  // sides, and a single price at the newest time point. Each is tried with four kinds, twelve
  // windows in all.
  const int constant = add_share("FLAT", {120, 120, 120, 120});
  const int single = add_share("ONCE", {0, 0, 150, 0});
  const int newest = add_share("LAST", {0, 0, 0, 150});
  add_share("OTHER", {100, 110, 120, 130});
  averages();
  const int kinds[] = {kLineGraph, kMovingAverage, kComparison, kStopLoss};
  for (int share : {constant, single, newest}) {
    for (int kind : kinds) {
      SCOPED_TRACE(std::to_string(share) + " " + std::to_string(kind));
      // Emptied in each round, so that the comparison with a one-element list below proves exactly
      // one message for this share and kind.
      au::clear_boxes();
      ui::Window window = 0;
      bool closed_before_the_box = false;
      au::set_box_policy([&](const std::string&, const std::string& text, ui::BoxStyle) {
        // Runs while the message is being shown, the only moment at which the order can be seen:
        // the chart window must already be gone when the text appears.
        if (text == kCannotDraw) closed_before_the_box = !ui::is_window(window);
        return ui::BoxAnswer::Ok;
      });
      au::on_dialog("SGRAPH", [&](ui::Window dlg) {
        window = dlg;
        au::wait_idle();  // the pass, then its end of the window: nothing to click
      });
      init_graph(0, kind, share);
      EXPECT_EQ(box_texts(), std::vector<std::string>{kCannotDraw});
      EXPECT_TRUE(closed_before_the_box);
    }
  }
  // Point and figure draws a constant share's frame and axis, and stays open.
  bool open_pf = false;
  // open() skips its function when the window has ended itself, so the flag being set is the proof
  // that this chart stayed on the screen.
  open(kPointFigure, constant, [&](ui::Window) { open_pf = true; });
  EXPECT_TRUE(open_pf);
}

TEST_F(ChartWindowTest, AMillionfoldRiseGivesBothLineChartMessages) {
  consecutive_days(2);
  // 200 / 0.0001 is a two-millionfold rise. The first pass reports the data error, then that the
  // chart cannot be drawn, and closes the window, so the empty function is not reached.
  const int s = add_share("WILD", {0.0001f, 200});
  averages();
  open(kLineGraph, s, [](ui::Window) {});
  EXPECT_EQ(box_texts(), (std::vector<std::string>{kDataError, kCannotDraw}));
}

TEST_F(ChartWindowTest, ComparisonStartsWhereEveryShareHasAPriceAndTakesNoTenth) {
  std::vector<DayNumber> days;
  for (int t = 0; t < 60; ++t) days.push_back(PreviousDay(rdat(2, 1, 95), t));
  set_days(days);
  std::vector<float> late(60, 0.0f), full(60, 0.0f);
  for (int t = 0; t < 60; ++t) {
    full[t] = 100.0f + t;
    // LATE has no price before time point 40, where it starts at 260, while the other shares are
    // priced from 0. The common start is therefore 40, which the start date field has to show as
    // well.
    if (t >= 40) late[t] = 300.0f - t;
  }
  const int first = add_share("FULL", full);
  const int second = add_share("LATE", late);
  // With FULL in slot 0 and LATE in slot 1, these eight take slots 2 to 9, ten shares in all: one
  // more than a comparison holds.
  for (int k = 0; k < 8; ++k) add_share(("S" + std::to_string(k)).c_str(), full);
  int lists = 0;
  open(kComparison, first, [&](ui::Window dlg) {
    EXPECT_EQ(chart.hGrafWnd, dlg);
    // Each Compare asks for a share in the comparison list; its name click adds the share.
    for (int k = 0; k < 9; ++k) {
      au::on_dialog("SLIST", [&, k](ui::Window list) {
        ++lists;
        EXPECT_EQ(au::text(list, slist::kTitle), "Choose Comparison share");
        // The nine picks are all different: slot 1 first, then 3 to 9 for k 1 to 7, and slot 2 for
        // k 8, as 8 % 8 is 0. The refusal of the last one is thus due to the number of shares and
        // not to a repeated choice.
        au::click(list, slist::kName0 + (k == 0 ? second : 2 + k % 8));
      });
      au::click(dlg, sgraph::kCompare);
      au::wait_idle();
    }
    // ch_cnt is the index of the last chosen share, not their number: choices 0 to 8 make nine
    // shares, the first being the one the window was opened with.
    EXPECT_EQ(chart.ch_cnt, 8);
    EXPECT_EQ(chart.choices[1], second);
    EXPECT_EQ(chart.j, 40);
    EXPECT_EQ(au::text(dlg, sgraph::kStartDate), date_field_text(days[40]));
    // Nine keys: 10..50 in the first column (x 5..25), 10..40 in the second (x 95..115), width 3,
    // line types 0..8.
    const QImage key = area(dlg, sgraph::kKey);
    const ui::Colour colours[9] = {ui::rgb(255, 0, 0),   ui::rgb(0, 100, 50),  ui::rgb(0, 100, 100),
                                   ui::rgb(0, 0, 255),   ui::rgb(255, 0, 255), ui::rgb(128, 128, 0),
                                   ui::rgb(0, 100, 128), ui::rgb(100, 0, 100), ui::rgb(100, 100, 100)};
    for (int k = 0; k < 9; ++k) {
      const int x = k < 5 ? 15 : 105, y = k < 5 ? 10 + 10 * k : 10 * (k - 4);
      EXPECT_EQ(pixel(key, x, y), colours[k]) << "key " << k;
    }
    EXPECT_EQ(pixel(key, 105, 50), ui::kWhite) << "no tenth key";
  });
  // The ninth Compare still opens its list; the share picked there is what gets refused, with a
  // single message.
  EXPECT_EQ(lists, 9);
  int refused = 0;
  for (const auto& t : box_texts()) refused += t == "You cannot compare more than 9 shares" ? 1 : 0;
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(chart.hGrafWnd, 0u);
}

TEST_F(ChartWindowTest, AComparisonOfAShareWithoutPricesStaysOpenAndEmpty) {
  consecutive_days(3);
  const int none = add_share("NONE", {0, 0, 0});
  open(kComparison, none, [&](ui::Window dlg) { EXPECT_TRUE(ui::is_dialog(dlg)); });
  EXPECT_EQ(box_texts(), std::vector<std::string>{kNoDataForShare});
}

// Mon 3/7/95, Tue 4/7/95, Thu 6/7/95.
std::vector<DayNumber> three_days() {
  // Wednesday is missing on purpose. Points are placed by date and not by index, so Tuesday lies
  // one third along: 30 + 500 * 1 / 3 = 196. Spaced by index it would stand at 280, and the line
  // tests would fail.
  return {rdat(3, 7, 95), rdat(4, 7, 95), rdat(6, 7, 95)};
}

TEST_F(ChartWindowTest, LineChartLinearThroughTheHandComputedPoints) {
  set_days(three_days());
  const int alpha = add_share("ALPHA", {100, 150, 200});
  add_share("BRAVO", {200, 200, 200});
  averages();
  open(kLineGraph, alpha, [&](ui::Window dlg) {
    const QImage img = area(dlg);
    // 150 is halfway between the lowest price 100 and the highest 200, so y is 280 - 280 * 50 /
    // 100 = 140.
    EXPECT_TRUE(on_segment(img, {30, 280}, {196, 140}, kRed)) << "ALPHA";
    EXPECT_TRUE(on_segment(img, {196, 140}, {530, 0}, kRed));
    // The market and sector averages (150, 175, 200) start at the same height, scaled 150..300.
    EXPECT_TRUE(near(img, 196, 233, ui::rgb(0, 0, 255), 1)) << "sector";
    EXPECT_TRUE(has_text(img, 0, 140)) << "label 150";
    EXPECT_TRUE(has_text(img, 0, 0)) << "label 200";
    EXPECT_FALSE(has_text(img, 0, 70)) << "no label between";
    EXPECT_EQ(pixel(img, 300, 1), kFrame);  // top of the frame, width 3
    // The frame's bottom line is centred on y 280 and 3 wide, so it ends at 281 and 282 is the
    // first row below it.
    EXPECT_EQ(pixel(img, 300, 282), ui::kWhite);
  });
  EXPECT_TRUE(box_texts().empty());
}

// A store whose averages are not current (an edit, a store saved without them) still charts.
TEST_F(ChartWindowTest, ALineChartBringsStaleAveragesUpToDateFirst) {
  set_days(three_days());
  const int alpha = add_share("ALPHA", {100, 150, 200});
  add_share("BRAVO", {200, 200, 200});
  // averages() is left out on purpose: the chart has to notice the 0, work the averages out itself
  // before drawing, and leave the flag at 1.
  bAvg = 0;
  open(kLineGraph, alpha, [&](ui::Window dlg) {
    EXPECT_TRUE(on_segment(area(dlg), {30, 280}, {196, 140}, kRed)) << "ALPHA";
  });
  EXPECT_TRUE(box_texts().empty());
  EXPECT_EQ(bAvg, 1);
}

TEST_F(ChartWindowTest, LineChartLogarithmicThroughTheSamePointsWithItsLabels) {
  set_days(three_days());
  // Each price is ten times the one before, so on the logarithmic scale they are evenly spaced and
  // fall on the same points as 100, 150 and 200 do on the linear one.
  const int alpha = add_share("ALPHA", {10, 100, 1000});
  add_share("BRAVO", {200, 200, 200});
  averages();
  open(kLineGraph, alpha, [&](ui::Window dlg) {
    au::click(dlg, sgraph::kLog);
    au::wait_idle();
    // 0 stands for the logarithmic scale here, so the field must not be read as a plain "log is
    // on" flag.
    EXPECT_EQ(chart.llog, 0);
    EXPECT_TRUE(ui::is_checked(ui::item(dlg, sgraph::kLog)));
    const QImage img = area(dlg);
    EXPECT_TRUE(on_segment(img, {30, 280}, {196, 140}, kRed));
    EXPECT_TRUE(on_segment(img, {196, 140}, {530, 0}, kRed));
    // These are the heights of 100, 200, 300, 400, 600 and 800. For 200, for instance: 280 - 140 *
    // log10(200 / 10) = 280 - 182 = 98.
    for (int y : {140, 98, 74, 56, 32, 14}) EXPECT_TRUE(has_text(img, 10, y)) << y;
    EXPECT_FALSE(has_text(img, 10, 43)) << "500 is left out";
    // Only the bottom and left of the frame, in line type 1.
    EXPECT_EQ(pixel(img, 30, 150), kLogFrame);
    EXPECT_EQ(pixel(img, 300, 1), ui::kWhite);
    au::click(dlg, sgraph::kLin);
    au::wait_idle();
    EXPECT_EQ(pixel(area(dlg), 300, 1), kFrame);
  });
}

TEST_F(ChartWindowTest, MarketSeriesOfFtseIsTheAllShareAverage) {
  set_days(three_days());
  // FTSE rises; the all-share average (FTSE, OTHER) of 1550, 1500, 1450 falls, so its line shows
  // which series the market line is.
  const int ftse = add_share("FTSE", {3000, 2950, 2900}, 1);
  add_share("OTHER", {100, 50, 0.0f}, 1);
  averages();
  // Written after averages(), which fills this row itself. The flag is current by now, so opening
  // the chart does not work the row out again. Relative to its first value the market ends at 2000
  // / 1000 = 2, the top of the range, while FTSE ends at 2900 / 3000 = 0.97 near the bottom.
  set_pr(kMarketRow, 0, 1000);
  set_pr(kMarketRow, 1, 1500);
  set_pr(kMarketRow, 2, 2000);
  open(kLineGraph, ftse, [&](ui::Window dlg) {
    const QImage img = area(dlg);
    // Common range: FTSE 2900/3000 .. 1, the market 1 .. 2 on its base 1000.
    EXPECT_TRUE(near(img, 529, 1, kMarket, 2)) << "the market line rises to the top";
  });
}

TEST_F(ChartWindowTest, StopLossChartWithItsLine) {
  consecutive_days(4);
  const int s = add_share("ALPHA", {100, 120, 110, 115});
  open(kStopLoss, s, [&](ui::Window dlg) {
    EXPECT_EQ(au::text(dlg, sgraph::kDelta), "15");
    // The stop is 15 % below the price on a day that rises and is kept on a day that falls. 120
    // gives 102, the fall to 110 keeps 102, and the rise to 115 sets 115 * 0.85 = 97.75, although
    // that is lower than the stop before it.
    const float expected[4] = {85, 102, 102, 97.75f};
    for (int t = 0; t < 4; ++t) EXPECT_FLOAT_EQ(stop_line[t], expected[t]);
    const QImage img = area(dlg);
    // x 30, 196, 363, 530; one scale from the lowest stop (85, y 280) to the highest price (120,
    // y 0): 8 units a penny. The share at 160, 0, 80, 40; the stop line at 280, 144, 144, 178.
    EXPECT_TRUE(on_segment(img, {30, 160}, {196, 0}, kRed));
    EXPECT_TRUE(on_segment(img, {363, 80}, {530, 40}, kRed));
    EXPECT_TRUE(on_segment(img, {30, 280}, {196, 144}, kMarket));
    EXPECT_TRUE(on_segment(img, {196, 144}, {363, 144}, kMarket));
    EXPECT_TRUE(on_segment(img, {363, 144}, {530, 178}, kMarket));
  });
}

TEST_F(ChartWindowTest, PointAndFigureMarksWhereComputed) {
  consecutive_days(6);
  const int s = add_share("ALPHA", {100, 105, 109, 112, 130, 120});
  open(kPointFigure, s, [&](ui::Window dlg) {
    const QImage img = area(dlg);
    EXPECT_TRUE(has_colour(img, 60, 192, kBlue)) << "X";
    // Marks stand 8 pixels apart in a column and columns 15 pixels apart. The rise to 130 fills
    // the column at x 60 up to the top, and the fall to 120 fills the one at x 75 from the top
    // down to y 88. The next box, at 96, and the next column, at x 90, show that the marks stop
    // there.
    for (int y = 184; y >= 0; y -= 8) EXPECT_TRUE(has_colour(img, 60, y, kBlue)) << y;
    for (int y = 0; y <= 88; y += 8) EXPECT_TRUE(has_colour(img, 75, y, kRed)) << y;
    EXPECT_FALSE(has_colour(img, 75, 96, kRed));
    EXPECT_FALSE(has_colour(img, 90, 0, kRed)) << "no third column";
    // The Log button leaves this chart as it is.
    au::click(dlg, sgraph::kLog);
    au::wait_idle();
    // Whole pictures are compared, so a redraw on the logarithmic scale would show up even where
    // no mark is looked for above.
    EXPECT_EQ(area(dlg), img);
  });
}

TEST_F(ChartWindowTest, PointAndFigureMonthAndYearAcrossTheYear2000) {
  // Years are counted from 1900, so 100 is the year 2000. The label must come out as two digits; a
  // third digit would reach into the box checked at x 75.
  set_days({rdat(1, 12, 99), rdat(10, 1, 100), rdat(20, 1, 100)});
  const int s = add_share("ALPHA", {100, 110, 130});
  open(kPointFigure, s, [&](ui::Window dlg) {
    const QImage img = area(dlg);
    EXPECT_TRUE(has_colour(img, 60, 184, kBlue)) << "X in December";
    EXPECT_TRUE(has_colour(img, 60, 176, kBlue)) << "1, in the box above";
    EXPECT_TRUE(has_text(img, 60, 290)) << "00";
    EXPECT_FALSE(has_text(img, 75, 290)) << "nothing beside it";
  });
}

TEST_F(ChartWindowTest, MovingAverageChartMarksItsCrossingAlsoScrolled) {
  consecutive_days(15);
  const int s = add_share("ALPHA", crossing_prices());
  averages();
  chart.delta = 3;
  au::on_dialog("SGRAPH", [&](ui::Window dlg) {
    // Opening this kind sets the value to 30, so the 3 assigned above does not last. The bar is
    // the way to get there: Top gives 1 and two steps down give 3.
    au::scroll(dlg, sgraph::kDeltaBar, ui::ScrollCode::Top);  // delta 1
    for (int i = 0; i < 2; ++i) au::scroll(dlg, sgraph::kDeltaBar, ui::ScrollCode::LineDown);
    au::wait_idle();
    ASSERT_EQ(chart.delta, 3);
    QImage img = area(dlg);
    // The averages cross at about day 10.15 of 0 to 14, so x is 30 + 500 * 10.15 / 14 = 392. Once
    // the range starts at day 8, the same crossing moves to 30 + 500 * 2.15 / 6 = 209 with its
    // height unchanged.
    EXPECT_EQ(pixel(img, 392, 243), kBlue);
    EXPECT_NE(pixel(img, 392, 250), kBlue);
    EXPECT_TRUE(has_colour(img, 397, 233, kBlue)) << "Buy";
    au::scroll(dlg, sgraph::kStartBar, ui::ScrollCode::ThumbPosition, 8);
    au::wait_idle();
    EXPECT_EQ(chart.j, 8);
    img = area(dlg);
    EXPECT_EQ(pixel(img, 209, 243), kBlue);
    EXPECT_NE(pixel(img, 392, 243), kBlue);
    au::click(dlg, sgraph::kOk);
  });
  init_graph(0, kMovingAverage, s);
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(ChartWindowTest, MovingAverageOverFewerDaysThanItsSpanDrawsTheShareOnly) {
  consecutive_days(15);
  const int s = add_share("ALPHA", crossing_prices());
  averages();
  open(kMovingAverage, s, [&](ui::Window dlg) {
    EXPECT_EQ(chart.delta, 30);
    const QImage img = area(dlg);
    // The short average spans the chosen value and the long one twice that, 30 and 60 here, and 15
    // days fill neither. Counting this colour works because the linear frame has another one; the
    // logarithmic frame shares it.
    EXPECT_EQ(count_colour(img, kMarket), 0) << "no short average";
    EXPECT_EQ(count_colour(img, kBlue), 0) << "no long average, no marker";
    EXPECT_GT(count_colour(img, kRed), 100);
  });
}

TEST_F(ChartWindowTest, ZoomBoxDrawnWithTheMouseChoosesTheDatesUnderItsEdges) {
  consecutive_days(15);
  const int s = add_share("ALPHA", crossing_prices());
  averages();
  open(kLineGraph, s, [&](ui::Window dlg) {
    const QImage before = area(dlg);
    au::queue_box_answer(ui::BoxAnswer::Ok);
    au::click(dlg, sgraph::kZoomIn);
    EXPECT_EQ(box_texts().back(), "Draw a box with the mouse round the area to be enlarged");
    EXPECT_EQ(ui::current_cursor(), ui::Cursor::Cross);
    // x 209 lies at (209 - 30) / 500 * 14 = 5.01, so day 5, which is 8/7/95. The right edge at 530
    // is day 14.
    mouse(dlg, au::Mouse::Down, 209, 100);
    mouse(dlg, au::Mouse::Move, 400, 150, ui::kLeftButton);
    mouse(dlg, au::Mouse::Move, 600, 200, ui::kLeftButton);  // beyond the plot: kept at 530
    // While dragged, the box is the only change: its outline.
    const QImage dragging = area(dlg);
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x) {
        const bool outline = ((x == 209 || x == 530) && y >= 100 && y <= 200) ||
                             ((y == 100 || y == 200) && x >= 209 && x <= 530);
        // Demands a change in every outline pixel, also where the outline crosses the chart's own
        // lines, and no change elsewhere. The outline of the earlier move to (400, 150) must
        // therefore have been removed without a trace.
        ASSERT_EQ(dragging.pixel(x, y) != before.pixel(x, y), outline) << x << "," << y;
      }
    mouse(dlg, au::Mouse::Up, 600, 200);
    EXPECT_EQ(chart.j, 5);
    EXPECT_EQ(chart.end, 14);
    EXPECT_EQ(chart.zoom_mode, 0);
    EXPECT_NE(ui::current_cursor(), ui::Cursor::Cross);
    EXPECT_EQ(au::text(dlg, sgraph::kStartDate), "8/7/95");
    EXPECT_EQ(au::text(dlg, sgraph::kEndDate), "17/7/95");
    EXPECT_EQ(ui::scroll_pos(ui::item(dlg, sgraph::kStartBar)), 5);
    // Zoom Out restores; a box dragged right to left gives the same range.
    au::click(dlg, sgraph::kZoomOut);
    au::wait_idle();
    EXPECT_EQ(chart.j, 0);
    EXPECT_EQ(chart.end, 14);
    au::queue_box_answer(ui::BoxAnswer::Ok);
    au::click(dlg, sgraph::kZoomIn);
    // No move comes between press and release: the release point alone has to complete the box,
    // and its edges have to be put in order before the dates are taken.
    mouse(dlg, au::Mouse::Down, 530, 50);
    mouse(dlg, au::Mouse::Up, 209, 60);
    EXPECT_EQ(chart.j, 5);
    EXPECT_EQ(chart.end, 14);
    // Without zoom mode the mouse draws nothing; a click outside the drawing area starts no box.
    const QImage kept = area(dlg);
    // Finishing a box ends zoom mode, so this drag is an ordinary one and must leave every pixel
    // alone.
    mouse(dlg, au::Mouse::Down, 100, 100);
    mouse(dlg, au::Mouse::Move, 200, 200, ui::kLeftButton);
    mouse(dlg, au::Mouse::Up, 200, 200);
    EXPECT_EQ(area(dlg), kept);
  });
}

TEST_F(ChartWindowTest, ShiftStartsTheBoxAtThePlotsTopLeftCorner) {
  consecutive_days(15);
  const int s = add_share("ALPHA", crossing_prices());
  averages();
  open(kLineGraph, s, [&](ui::Window dlg) {
    au::queue_box_answer(ui::BoxAnswer::Ok);
    au::click(dlg, sgraph::kZoomIn);
    // With Shift held, the press alone already spans a box from (30, 0) to the pointer, so the
    // selection can be checked before any move or release.
    mouse(dlg, au::Mouse::Down, 300, 120, ui::kShift);
    EXPECT_EQ(chart.selection.left, 30);
    EXPECT_EQ(chart.selection.top, 0);
    EXPECT_EQ(chart.selection.right, 300);
    mouse(dlg, au::Mouse::Up, 300, 120);
    EXPECT_EQ(chart.j, 0);
    EXPECT_EQ(chart.end, 7);  // the day under x 300 (7.56) is day 7
  });
}

TEST_F(ChartWindowTest, AOnePointZoomSaysDivideByZeroOnceAndStaysOpen) {
  consecutive_days(15);
  const int s = add_share("ALPHA", crossing_prices());
  averages();
  open(kLineGraph, s, [&](ui::Window dlg) {
    au::click(dlg, sgraph::kZoomIn);
    // Both edges fall within the same day: x 300 is 7.56 and x 310 is 7.84, and both are cut down
    // to 7 and not rounded. The range then has no length, which is what the message is about.
    mouse(dlg, au::Mouse::Down, 300, 100);
    mouse(dlg, au::Mouse::Up, 310, 150);
    EXPECT_EQ(chart.j, 7);
    EXPECT_EQ(chart.end, 7);
    // Exposing the window again shows the kept picture: no second pass, no second message.
    for (int i = 0; i < 3; ++i) {
      ui::invalidate(dlg);
      ui::invalidate(ui::item(dlg, sgraph::kChart));
      au::wait_idle();
    }
    EXPECT_TRUE(ui::is_dialog(dlg));
    au::click(dlg, sgraph::kZoomOut);
    au::wait_idle();
    EXPECT_EQ(chart.end, 14);
  });
  int divide = 0;
  // Counted over the life of the window: the zoomed pass adds one message, and neither the
  // repeated exposures nor the Zoom Out may add another.
  for (const auto& t : box_texts()) divide += t == "Attempt to divide by zero when calculating graph" ? 1 : 0;
  EXPECT_EQ(divide, 1);
}

TEST_F(ChartWindowTest, RangeBarsKeepTwoPoints) {
  consecutive_days(15);
  const int s = add_share("ALPHA", crossing_prices());
  averages();
  open(kLineGraph, s, [&](ui::Window dlg) {
    au::scroll(dlg, sgraph::kEndBar, ui::ScrollCode::ThumbPosition, 6);
    // The bar being moved wins and pushes the other end along: start 9 is beyond end 6, so the end
    // becomes 10. The start can thus be 13 at most and the end 1 at least, and the pushed bar's
    // thumb has to follow.
    au::scroll(dlg, sgraph::kStartBar, ui::ScrollCode::ThumbPosition, 9);
    au::wait_idle();
    EXPECT_EQ(chart.j, 9);
    EXPECT_EQ(chart.end, 10);
    EXPECT_EQ(ui::scroll_pos(ui::item(dlg, sgraph::kEndBar)), 10);
    au::scroll(dlg, sgraph::kStartBar, ui::ScrollCode::Bottom);
    au::wait_idle();
    EXPECT_EQ(chart.j, 13);
    EXPECT_EQ(chart.end, 14);
    EXPECT_EQ(au::text(dlg, sgraph::kStartDate), "16/7/95");
    au::scroll(dlg, sgraph::kEndBar, ui::ScrollCode::Top);
    au::wait_idle();
    EXPECT_EQ(chart.j, 0);
    EXPECT_EQ(chart.end, 1);
    EXPECT_EQ(ui::scroll_pos(ui::item(dlg, sgraph::kStartBar)), 0);
  });
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(ChartWindowTest, ShareBarRunsOverTheViewsPositions) {
  consecutive_days(3);
  const int a = add_share("ALPHA", {100, 110, 120});
  const int b = add_share("BRAVO", {100, 90, 120});
  const int c = add_share("CHARLIE", {100, 130, 120});
  const int e = add_share("ECHO", {100, 130, 150});
  averages();
  // A "?" as the first letter of the name marks a deleted share. It keeps its place in the view,
  // so the share bar has to step over it.
  d2->shareName[c][0] = '?';  // deleted
  // The view shows ECHO, CHARLIE, BRAVO in that order (ALPHA filtered out).
  ns = 3;
  const int order[3] = {e, c, b};
  // shareAt and positionOf must remain inverse to each other: shareAt[0] is ECHO and positionOf of
  // ECHO is 0. -1 stands for an empty position and for a share that is not in the view, which
  // clears the entries add_share() made.
  for (int p = 0; p < kSlots; ++p) Alarm->shareAt[p] = p < 3 ? static_cast<int16_t>(order[p]) : -1;
  for (int slot = 0; slot < kSlots; ++slot) Alarm->positionOf[slot] = -1;
  for (int p = 0; p < 3; ++p) Alarm->positionOf[order[p]] = static_cast<int16_t>(p);
  open(kLineGraph, b, [&](ui::Window dlg) {
    const ui::Window bar = ui::item(dlg, sgraph::kShareBar);
    int lo = 0, hi = 0;
    ui::scroll_range(bar, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(ui::scroll_pos(bar), 2);
    // Shortens the range to end at 1 first; otherwise the check for an end of 2 after the change
    // of share would prove nothing.
    au::scroll(dlg, sgraph::kEndBar, ui::ScrollCode::LineUp);
    au::scroll(dlg, sgraph::kShareBar, ui::ScrollCode::LineUp);  // over the deleted share to ECHO
    au::wait_idle();
    EXPECT_EQ(chart.choices[0], e);
    EXPECT_EQ(ui::scroll_pos(bar), 0);
    EXPECT_EQ(chart.end, 2) << "the whole range again";
    EXPECT_EQ(au::text(dlg, sgraph::kName), "ECHO");
  });
  // A share that is not in the view opens the bar at 0.
  open(kLineGraph, a,
       [&](ui::Window dlg) { EXPECT_EQ(ui::scroll_pos(ui::item(dlg, sgraph::kShareBar)), 0); });
}

TEST_F(ChartWindowTest, PointerOverThePlotShowsTheNearestDateAndPrice) {
  set_days(three_days());
  const int alpha = add_share("ALPHA", {100, 123.5f, 200});
  add_share("BRAVO", {200, 200, 200});
  averages();
  open(kLineGraph, alpha, [&](ui::Window dlg) {
    // x 180 is 0.9 of a day after Monday, and the nearest point is Tuesday's. Here the day is
    // rounded to the nearest price, unlike the edges of a zoom box, which are cut down. At x 600
    // the pointer is off the plot and the plain caption returns.
    mouse(dlg, au::Mouse::Move, 180, 100);
    EXPECT_EQ(ui::get_text(dlg), "Shares Graph - 4/7/95 123.50");
    mouse(dlg, au::Mouse::Move, 600, 100);
    EXPECT_EQ(ui::get_text(dlg), "Shares Graph");
  });
}

TEST_F(ChartWindowTest, ChartsOpenFromTheGraphListTheShareEditAndAPortfolio) {
  set_days(three_days());
  const int alpha = add_share("ALPHA", {100, 150, 200});
  add_share("BRAVO", {200, 200, 200});
  averages();
  EXPECT_TRUE(command_available(300));
  EXPECT_EQ(shell_hooks.init_graph, &init_graph);
  int charts = 0;
  au::on_dialog("SLIST", [&](ui::Window list) {
    EXPECT_EQ(au::text(list, slist::kTitle), "Graph of Shares");
    // The chart's handler and the menu choice have to be waiting before the click on the name,
    // because that click opens the menu and then the chart. The share edit and the portfolio below
    // follow the same pattern, and each adds one to charts.
    au::on_dialog("SGRAPH", [&](ui::Window dlg) {
      ++charts;
      au::wait_idle();
      EXPECT_EQ(au::text(dlg, sgraph::kTitle), "Stop Loss");
      au::click(dlg, sgraph::kOk);
    });
    au::queue_popup_choice(kStopLoss);
    au::click(list, slist::kName0 + alpha);
    au::click(list, slist::kCancel);
  });
  init_list(0, 300);
  au::on_dialog("SEDIT", [&](ui::Window edit) {
    EXPECT_TRUE(ui::is_enabled(ui::item(edit, sedit::kGraph)));
    au::on_dialog("SGRAPH", [&](ui::Window dlg) {
      ++charts;
      au::wait_idle();
      EXPECT_EQ(au::text(dlg, sgraph::kTitle), "Point && Figure");
      EXPECT_EQ(au::text(dlg, sgraph::kName), "ALPHA");
      au::click(dlg, sgraph::kOk);
    });
    au::queue_popup_choice(kPointFigure);
    au::click(edit, sedit::kGraph);
    au::click(edit, sedit::kCancel);
  });
  init_edit(0, alpha, 400);
  // A portfolio line's menu offers the chart kinds, no longer greyed.
  for (int p = 0; p < kPortfolios; ++p) {
    nport[p] = 0;
    // Holdings with share -1 are empty. All portfolios are emptied first, so that the single
    // holding set up below is the only line the window can show.
    for (int h = 0; h < kHoldings; ++h) d->holdShare[p][h] = -1;
  }
  pn = 0;
  d->holdShare[0][0] = static_cast<int16_t>(alpha);
  d->holdQty[0][0] = 100;
  d->holdBuyDate[0][0] = d->dates[0];
  nport[0] = 1;
  au::on_dialog("SPORT", [&](ui::Window port) {
    au::on_dialog("SGRAPH", [&](ui::Window dlg) {
      ++charts;
      au::wait_idle();
      EXPECT_EQ(au::text(dlg, sgraph::kTitle), "Comparison");
      au::click(dlg, sgraph::kOk);
    });
    au::queue_popup_choice(kComparison);
    au::click(port, sport::kName0);
    au::click(port, sport::kOk);
  });
  init_port(0);
  EXPECT_EQ(charts, 3);
}

// A colour like c (antialiased lines of the printed page: each channel within 90) within r of (x, y).
bool near_like(const QImage& img, int x, int y, ui::Colour c, int r) {
  // Like near(), but with room for blended edges. pixel() gives black outside the image, and black
  // is 100 or more away in some channel from each colour looked for on the page, so a point beyond
  // the edge cannot pass as a match.
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const ui::Colour p = pixel(img, x + dx, y + dy);
      if (std::abs(ui::red_of(p) - ui::red_of(c)) < 90 && std::abs(ui::green_of(p) - ui::green_of(c)) < 90 &&
          std::abs(ui::blue_of(p) - ui::blue_of(c)) < 90)
        return true;
    }
  return false;
}

std::string run_output(const std::string& command) {
  // The exit status is not looked at. If the command cannot run, the result is empty, and the
  // caller's search for expected text is what fails.
  std::string out;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    pclose(f);
  }
  return out;
}

TEST_F(ChartWindowTest, PrintWritesOnePageMatchingTheScreen) {
  quotix_test::ScratchDir dir;
  ASSERT_TRUE(dir.ok()) << dir.error();
  const std::string pdf = dir.file("chart.pdf");
  ui::set_print_pdf_path(pdf);
  consecutive_days(15);
  const int s = add_share("ALPHA", crossing_prices());
  averages();
  chart.delta = 30;
  QImage screen;
  // Points of the screen's chart, in chart units, each with its colour there: the frame's corners,
  // the share's line, the Buy marker and the averages.
  struct Feature {
    const char* what;
    int x, y;
    ui::Colour colour;
  };
  std::vector<Feature> features = {
      {"frame top left", 31, 1, kFrame},  {"frame bottom right", 529, 279, kFrame},
      {"frame top", 300, 0, kFrame},      {"Buy marker", 392, 243, kBlue},
      {"share at day 5", 208, 202, kRed}, {"share at day 12", 458, 31, kRed},
  };
  au::on_dialog("SGRAPH", [&](ui::Window dlg) {
    au::scroll(dlg, sgraph::kDeltaBar, ui::ScrollCode::Top);
    for (int i = 0; i < 2; ++i) au::scroll(dlg, sgraph::kDeltaBar, ui::ScrollCode::LineDown);
    au::wait_idle();
    // Taken before printing, so that the feature list can be checked on the screen first. A wrong
    // coordinate then fails as "screen" and is not mistaken for a printing error.
    screen = area(dlg);
    au::click(dlg, sgraph::kPrint);
    au::click(dlg, sgraph::kOk);
  });
  init_graph(0, kMovingAverage, s);
  ui::set_print_pdf_path("");
  ASSERT_FALSE(screen.isNull());
  for (const Feature& f : features) EXPECT_TRUE(near(screen, f.x, f.y, f.colour, 1)) << "screen: " << f.what;
  EXPECT_TRUE(box_texts().empty());

  const std::string info = run_output("pdfinfo '" + pdf + "'");
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // Skips the six characters of "Pages:"; atoi passes over the blanks before the number.
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1) << info;
  const std::string text = run_output("pdftotext -layout '" + pdf + "' -");
  for (const char* t : {"Print out of ALPHA", "ALPHA", "3 day moving average", "6 day moving average", "Buy"})
    EXPECT_NE(text.find(t), std::string::npos) << t << " in:\n" << text;

  // The page mapping: the 640 x 500 area fitted at the top of the page within its 15 mm margins,
  // rendered at two pixels per chart unit.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const int res = printer.resolution();
  // Millimetres to device pixels: 15 mm at 1200 dots per inch is 15 / 25.4 * 1200 = 709.
  const int margin = static_cast<int>(std::lround(kPageMarginMm / 25.4 * res));
  const QRect paper = printer.pageLayout().fullRectPixels(res);
  const QRect paint = paper.adjusted(margin, margin, -margin, -margin);
  // Fitted into a rectangle that starts at (0, 0), so the result is relative to the margins; map()
  // adds the corner of paint again.
  const QRect fit = ui::fit_rect(QSize(kPrintAreaWidth, kPrintAreaHeight), QRect(QPoint(0, 0), paint.size()));
  const double unit = double(fit.width()) / kPrintAreaWidth;  // device pixels per chart unit
  // res / unit is the number of chart units per inch, and twice that gives two rendered pixels a
  // unit. With res 1200 and 12 device pixels a unit it is 200. As dpi is rounded, scale below is
  // taken from dpi itself and not from an exact 2.
  const int dpi = static_cast<int>(std::lround(2.0 * res / unit));
  ASSERT_EQ(std::system(("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf + "' '" +
                         dir.file("page") + "'")
                            .c_str()),
            0);
  QImage page(QString::fromStdString(dir.file("page.png")));
  ASSERT_FALSE(page.isNull());
  const double scale = double(dpi) / res;  // rendered pixels per device pixel
  auto map = [&](int x, int y) {
    return QPoint(static_cast<int>(std::lround((paint.x() + fit.x() + x * unit) * scale)),
                  static_cast<int>(std::lround((paint.y() + fit.y() + y * unit) * scale)));
  };
  for (const Feature& f : features) {
    const QPoint p = map(f.x, f.y);
    // Four rendered pixels are two chart units, which allows for the rounding of the mapping and
    // the smoothing of the lines.
    EXPECT_TRUE(near_like(page, p.x(), p.y(), f.colour, 4))
        << "print: " << f.what << " at " << p.x() << "," << p.y();
  }
  // The key below the chart: the share's entry at 360, the averages' at 375 and 390.
  EXPECT_TRUE(near_like(page, map(15, 360).x(), map(15, 360).y(), kRed, 2));
  EXPECT_TRUE(near_like(page, map(15, 375).x(), map(15, 375).y(), kMarket, 2));
  EXPECT_TRUE(near_like(page, map(15, 390).x(), map(15, 390).y(), kBlue, 2));
}

TEST_F(ChartWindowTest, APrintThatCannotStartSaysSo) {
  ui::set_print_pdf_path("/nonexistent-folder/chart.pdf");
  set_days(three_days());
  const int alpha = add_share("ALPHA", {100, 150, 200});
  averages();
  open(kStopLoss, alpha, [&](ui::Window dlg) {
    au::click(dlg, sgraph::kPrint);
    // The failed print must leave the chart window open, and the list of messages below proves
    // that it is reported just once.
    EXPECT_TRUE(ui::is_dialog(dlg));
  });
  ui::set_print_pdf_path("");
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Cannot print Print out of ALPHA!"});
}

TEST_F(ChartWindowTest, ARightClickSavesTheChartAndItsKeyAsPng) {
  quotix_test::ScratchDir dir;
  ASSERT_TRUE(dir.ok()) << dir.error();
  set_days(three_days());
  const int alpha = add_share("ALPHA", {100, 150, 200});
  averages();
  open(kLineGraph, alpha, [&](ui::Window dlg) {
    const QImage plot = area(dlg), key = area(dlg, sgraph::kKey);
    au::queue_popup_choice(1030);
    // The name is given without an ending and the file is read back as alpha.png, so saving has to
    // add the ending itself.
    au::queue_file_answer(dir.file("alpha"));
    mouse(dlg, au::Mouse::RightDown, 200, 100);
    mouse(dlg, au::Mouse::RightUp, 200, 100);
    const QImage saved(QString::fromStdString(dir.file("alpha.png")));
    ASSERT_FALSE(saved.isNull());
    // The key is placed below the plot at the left edge, so the picture is as wide as the wider of
    // the two and as high as both together.
    ASSERT_EQ(saved.width(), std::max(plot.width(), key.width()));
    ASSERT_EQ(saved.height(), plot.height() + key.height());
    // QImage's comparison also takes the pixel format into account, and a PNG read back may have
    // another format than the window's picture, so the cut-out is converted first.
    EXPECT_EQ(saved.copy(0, 0, plot.width(), plot.height()).convertToFormat(plot.format()), plot);
    EXPECT_EQ(saved.copy(0, plot.height(), key.width(), key.height()).convertToFormat(key.format()), key);
  });
  EXPECT_TRUE(box_texts().empty());
}

}  // namespace
