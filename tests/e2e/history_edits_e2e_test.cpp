// Whole-program runs of pruning, deleting and inserting dates and a corporate action, each
// ending in a reload of what the program saved.
#include <algorithm>

#include "shrmgr_run.h"

namespace {

using HistoryRun = ShrmgrRun;

// The start-up question of a store with more than 248 time points, answered No headless.
constexpr const char* kStartupPrune = "expect-box Do you want to Prune the data now?\n";

// The prices of every sample share at the saved time points are those of the weekdays kept.
void expect_weekdays(const std::vector<int>& kept) {
  // kept[i] is a position in the calendar the store was first written with, and i the place that
  // date has after the edit. With dates 100 to 109 deleted, place 100 must hold calendar day 110
  // and its prices.
  const std::vector<DayNumber> days = weekdays();
  // Checked before the loop, so that i stays inside both the saved dates and kept. A failed ASSERT
  // leaves only this helper; the calling test runs on.
  ASSERT_EQ(np + 1, static_cast<int>(kept.size()));
  for (size_t i = 0; i < kept.size(); ++i) {
    ASSERT_EQ(d->dates[i], days[kept[i]]) << i;
    for (int s = 0; s < kSampleShares; ++s)
      ASSERT_EQ(get_prices(s, static_cast<int>(i)), weekday_price(s, kept[i])) << s << " " << i;
  }
  // The slot after the last date must read zero, or prices from before the shift were left behind.
  // The callers end with 45 and 240 dates, so np + 1 is still one of the 250 points.
  for (int s = 0; s < kSampleShares; ++s) ASSERT_EQ(get_prices(s, np + 1), 0.0f) << s;
}

// 250 dates less the 205 found leave 45. The save line says 44 because it prints np, the index of
// the last date. The two boxes counted are the start-up question and the prune question.
TEST_F(HistoryRun, PruningAYearOfWeekdaysKeepsFortyFiveDates) {
  write_weekday_store();
  const std::string script =
      std::string(kStartupPrune) +
      "expect-text Warning, you should use Prune Data soon, \r\n"
      "dialog PRUNE\n"
      "  type 102 1\n  type 103 30\n  type 105 7\n  type 106 90\n  type 107 30\n"
      "  click 1\n"
      "end\n"
      "answer yes\n"
      "menu 610\n"
      "expect-box Found 205 dates to delete\\nYou currently have 250 points used\\nout of a "
      "maximum of 250 points.\\nDo you want to Prune the data?\n"
      "expect-boxes 2\n"
      "menu 101\n"
      "expect-text Save 12 shares each with 44 time points\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  with_saved_store([] {
    EXPECT_EQ(np, 44);
    const std::vector<DayNumber> days = weekdays();
    std::vector<int> kept;
    // The saved dates are turned back into calendar positions, so the test need not list which 45
    // the rule keeps; the prices are then checked against those positions.
    for (int t = 0; t <= np; ++t)
      kept.push_back(static_cast<int>(std::find(days.begin(), days.end(), d->dates[t]) - days.begin()));
    // Pruning thins the dates between the ends: the oldest and the newest both stay.
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), 249);
    expect_weekdays(kept);
    // The rule was saved with the alarm file.
    EXPECT_EQ(std::vector<int16_t>(dp, dp + 5), (std::vector<int16_t>{1, 7, 30, 30, 90}));
  });
}

// Both ends of the range are included, so 100 to 109 is ten dates: 250 become 240, and np is 239.
TEST_F(HistoryRun, DeletingTenDatesMovesTheLaterPricesDown) {
  write_weekday_store();
  const std::vector<DayNumber> days = weekdays();
  std::string script = std::string(kStartupPrune) + "dialog DELDATES\n  scroll 110 thumb 300\n";
  // Nine steps take the end date from day 100, where the first scroll bar put the start, to day
  // 109.
  for (int i = 0; i < 9; ++i) script += "  scroll 111 line-down\n";
  script += "  expect 109 " + date_text(days[100]) + "\n  expect 108 " + date_text(days[109]) +
            "\n  click 1\nend\nanswer yes\nmenu 604\n"
            "expect-box Are you sure you want to \\ndelete data between \\n" +
            date_text(days[100]) + " and " + date_text(days[109]) +
            " (inclusive)?\nmenu 101\nexpect-text Save 12 shares each with 239 time points\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  with_saved_store([] {
    std::vector<int> kept;
    for (int t = 0; t < kTimePoints; ++t)
      if (t < 100 || t > 109) kept.push_back(t);
    expect_weekdays(kept);
  });
}

TEST_F(HistoryRun, InsertingAWeekendDayThroughTheShareList) {
  // One date short of the full 250 leaves room for the insertion, and is few enough that the
  // script needs no start-up prune answer.
  write_weekday_store(249);
  const std::string script =
      "dialog INSDATES\n  type 102 7/1/95\n  click 1\nend\n"
      "dialog SLIST\n  expect 112 7/1/95\n  type 143 555\n  type 144 666\n  click 108\nend\n"
      "menu 603\n"
      "menu 101\n"
      "expect-text Save 12 shares each with 249 time points\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  with_saved_store([] {
    ASSERT_EQ(np, 249);
    const std::vector<DayNumber> days = weekdays(249);
    // 7/1/95 is a Saturday, day before month. It goes in after the five weekdays before it, at
    // index 5.
    EXPECT_EQ(d->dates[5], rdat(7, 1, 95));
    for (int t = 0; t <= np; ++t) {
      if (t == 5) continue;
      // Dates after the new one have moved up a place: index 6 now holds what was day 5.
      const int was = t < 5 ? t : t - 1;
      ASSERT_EQ(d->dates[t], days[was]) << t;
      for (int s = 0; s < kSampleShares; ++s) ASSERT_EQ(get_prices(s, t), weekday_price(s, was));
    }
    EXPECT_EQ(get_prices(0, 5), 555.0f);
    EXPECT_EQ(get_prices(1, 5), 666.0f);
    // Shares given no price in the list get zero for the new day, not a neighbouring day's price.
    for (int s = 2; s < kSampleShares; ++s) EXPECT_EQ(get_prices(s, 5), 0.0f) << s;
  });
}

TEST_F(HistoryRun, AScripIssueMarksTheDataForSaving) {
  write_sample_store();
  // There is no Save command (menu 101) here: the adjusted price can reach the file only through
  // the Yes given to Exit's question, which shows that the scrip issue marked the data as changed.
  const std::string script =
      "dialog SLIST\n"
      "  dialog SCRIP\n    expect 150 ALPHA\n    type 121 1\n    type 122 2\n    click 120\n  end\n"
      "  click 113\n  click 2\n"
      "end\n"
      "menu 605\n"
      "expect-text Scrip issue 1 for 2 applied to ALPHA before 4/7/95\r\n"
      "answer yes\n"
      "menu 104\n"
      "expect-shown You may need to save the data.\\nSave Now?\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  with_saved_store([] {
    // One new share for every two held scales earlier prices by 2/3: 100 becomes 66.6667. The next
    // date's price and the other share stay as they were.
    EXPECT_NEAR(get_prices(0, 0), 66.6667f, 0.001f);
    EXPECT_EQ(get_prices(0, 1), 121.0f);
    EXPECT_EQ(get_prices(1, 0), 100.0f);
  });
}

// The seven dialogs as the program draws them, into QUOTIX_SCREENSHOT_DIR when it is set.
TEST_F(HistoryRun, Screenshots) {
  write_weekday_store(249);
  const char* env = std::getenv("QUOTIX_SCREENSHOT_DIR");
  const std::string out = env ? env : dir_;
  // Each dialog is left by a button other than the one that applies it (SCRIP by 106, not 120;
  // PRUNE by 2, not 1), so no question comes up and one run can draw all seven with expect-boxes
  // 0.
  const std::string script =
      "dialog SLIST\n  dialog SCRIP\n    type 121 1\n    type 122 2\n    scroll 118 line-up\n"
      "    capture " +
      out +
      "/scrip.png\n    click 106\n  end\n  click 113\n  click 2\nend\nmenu 605\n"
      "dialog SLIST\n  dialog SRIGHTS\n    type 112 1\n    type 113 4\n"
      "    capture " +
      out +
      "/srights.png\n    click 107\n  end\n  click 114\n  click 2\nend\nmenu 606\n"
      "dialog SLIST\n  dialog SMULT\n    type 108 0.1\n"
      "    capture " +
      out +
      "/smult.png\n    click 105\n  end\n  click 115\n  click 2\nend\nmenu 608\n"
      "dialog SLIST\n  dialog SPART\n    type 116 25\n"
      "    capture " +
      out +
      "/spart.png\n    click 108\n  end\n  click 116\n  click 2\nend\nmenu 607\n"
      "dialog PRUNE\n  type 102 1\n  type 103 30\n  type 105 7\n  type 106 90\n  type 107 30\n"
      "  capture " +
      out +
      "/prune.png\n  click 2\nend\nmenu 610\n"
      "dialog INSDATES\n  type 102 7/1/95\n  capture " +
      out +
      "/insdates.png\n  click 2\nend\nmenu 603\n"
      "dialog DELDATES\n  scroll 110 thumb 300\n  scroll 111 line-down\n  scroll 111 line-down\n"
      "  capture " +
      out +
      "/deldates.png\n  click 2\nend\nmenu 604\n"
      "expect-boxes 0\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  for (const char* name : {"scrip", "srights", "smult", "spart", "prune", "insdates", "deldates"}) {
    struct stat st;
    EXPECT_EQ(stat((out + "/" + name + ".png").c_str(), &st), 0) << name;
    // The size check catches a file that was created but holds no real picture.
    EXPECT_GT(st.st_size, 1000) << name;
  }
}

}  // namespace
