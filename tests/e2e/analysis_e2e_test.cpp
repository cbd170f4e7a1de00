// Whole-program runs of the Analyse menu and the buy/sell indications on sample stores.
#include <cstdlib>

#include "shrmgr_run.h"
#include "store/dates.h"

namespace {

using AnalysisRunTest = ShrmgrRun;

// Seventy consecutive days from 1/3/95. ALPHA..DELTA cross their 30-day average on the newest
// day as Buy, BUY, Sell and SELL; a spike or a dip 32 days back (inside the 60-day average, just
// out of the 30-day one) puts the long average between price and short average on both days.
// The other shares rise steadily and cross nothing.
constexpr int kCrossingDays = 70;
std::vector<DayNumber> crossing_days() {
  std::vector<DayNumber> days;
  for (int t = 0; t < kCrossingDays; ++t) days.push_back(PreviousDay(rdat(1, 3, 95), t));
  return days;
}
float crossing_price(int s, int t) {
  constexpr int n = kCrossingDays - 1;
  const struct {
    float back32, yesterday, today;
  } cross[4] = {{100, 95, 120}, {500, 95, 120}, {100, 105, 80}, {20, 105, 80}};
  if (s >= 4) return 100.0f + 0.5f * t;
  return t == n ? cross[s].today : t == n - 1 ? cross[s].yesterday : t == n - 32 ? cross[s].back32 : 100.0f;
}

TEST_F(AnalysisRunTest, MoversListTheBestAndWorstAndOpenTheShare) {
  write_sample_store();
  const std::string script =
      "dialog SANALYSE\n"
      "  expect 176 Movers\n"
      "  expect 133 % Change\n"
      "  expect 171 4/7/95\n"
      "  expect 172 3/7/95\n"
      "  expect 1109 ALPHA\n"
      "  expect 120 21.00\n"
      "  expect 138 121.00\n"
      "  expect 1110 BRAVO\n"
      "  expect 1120 DELTA\n"
      "  expect 1130 -21.00\n"
      "  expect 1121 CHARLIE\n"
      "  dialog SEDIT\n"
      "    expect 102 ALPHA\n"
      "    click 2\n"
      "  end\n"
      "  click 1109\n"
      "  click 1\n"
      "end\n"
      "menu 504\n"
      "expect-boxes 0\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

// With a sector chosen only its shares are ranked and the label names it; "All" ranks them all.
TEST_F(AnalysisRunTest, MoversOfTheChosenSector) {
  write_sample_store();
  const std::string script =
      "choose Banks\n"
      "dialog SANALYSE\n"
      "  expect 176 Movers  Banks\n"
      "  expect 1109 ALPHA\n"
      "  expect 1112 DELTA\n"
      "  expect 1113\n"
      "  expect 1120 DELTA\n"
      "  click 1\n"
      "end\n"
      "menu 504\n"
      "dialog SANALYSE\n"
      "  expect 176 Current Analysis  Banks\n"
      "  expect 1113\n"
      "  click 1\n"
      "end\n"
      "menu 501\n"
      "choose All\n"
      "dialog SANALYSE\n"
      "  expect 176 Movers\n"
      "  expect 1113 HOTEL\n"
      "  click 1\n"
      "end\n"
      "menu 504\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

TEST_F(AnalysisRunTest, IndicatorsWriteTheirLines) {
  write_sample_store();
  // No share has a recorded maximum or minimum yet: all twelve reach both.
  const std::string script =
      "menu 507\n"
      "expect-text Market Indicators run for 4/7/95\\r\\n"
      "2    (16%) shares have gone up\\r\\n"
      "2    (16%) shares have gone down\\r\\n"
      "12   (100%) shares have a new maximum\\r\\n"
      "12   (100%) shares have a new minimum\\r\\n\n"
      "menu 104\n"
      "expect-shown You may need to save the data.\\nSave Now?\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

TEST_F(AnalysisRunTest, FullBuySellShowsTheCrossingsInTheShareList) {
  write_store(crossing_days(), crossing_price);
  const std::string script =
      "dialog SLIST\n"
      "  expect 401 Buy\n"
      "  expect 402 BUY\n"
      "  expect 403 Sell\n"
      "  expect 404 SELL\n"
      "  click 2\n"
      "end\n"
      "menu 619\n"
      "menu 301\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

// Opening a data file gives every share its indication; a hand entry runs the fast update, which
// clears the indication of every share without a price on the new day.
TEST_F(AnalysisRunTest, OpenAndHandEntryUpdateTheIndications) {
  write_store(crossing_days(), crossing_price);
  const std::string script = "file " + dir_ +
                             "/SLDATA.DAT\n"
                             "menu 110\n"
                             "dialog SLIST\n  expect 401 Buy\n  expect 404 SELL\n  click 2\nend\n"
                             "menu 301\n"
                             "dialog SLIST\n  click 108\nend\n"
                             "menu 200\n"
                             "dialog SLIST\n  expect 401\n  expect 404\n  click 2\nend\n"
                             "menu 301\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

// The pictures of docs/, as the program draws them: QUOTIX_SCREENSHOT_DIR=docs keeps them there.
TEST_F(AnalysisRunTest, Screenshots) {
  const char* env = std::getenv("QUOTIX_SCREENSHOT_DIR");
  const std::string out = env ? env : dir_;
  write_sample_store();
  const std::string script =
      "dialog SANALYSE\n  capture " + out + "/analysis_movers.png\n  click 1\nend\nmenu 504\n" +
      "dialog SANALYSE\n  capture " + out + "/analysis_current.png\n  click 1\nend\nmenu 501\n" +
      "dialog SFORMULA\n  capture " + out + "/analysis_formula.png\n  click 1\nend\nmenu 500\n" +
      "menu 507\ncapture " + out + "/market_indicators.png\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  write_store(crossing_days(), crossing_price);
  EXPECT_EQ(run({}, "menu 619\ndialog SLIST\n  capture " + out +
                        "/share_list_buy_sell.png\n  click 2\nend\nmenu 301\n"),
            0)
      << err_;
  for (const char* png : {"analysis_movers.png", "analysis_current.png", "analysis_formula.png",
                          "market_indicators.png", "share_list_buy_sell.png"}) {
    struct stat st;
    EXPECT_EQ(stat((out + "/" + png).c_str(), &st), 0) << png;
  }
}

}  // namespace
