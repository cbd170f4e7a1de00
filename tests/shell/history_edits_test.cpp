// The corporate-action and date dialogs driven through their controls from the main window's
// commands, offscreen, with the "Deleting Dates" job on the idle pump.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/command_dispatch.h"
#include "shell/date_edit_dialogs.h"
#include "shell/display_filter.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/resources/history_dialogs.h"
#include "shell/resources/menus.h"
#include "shell/resources/share_dialogs.h"
#include "shell/share_list.h"
#include "shell/shell_state.h"
#include "state/run_state.h"
#include "state/startup_mode.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"

namespace au = ui::automation;

namespace {

// Runs the corporate-action, pruning, date-deleting and date-inserting dialogs from the main
// window's menu commands and checks what they leave in the store. A test first calls fill() for a
// known grid of prices, then registers dialog handlers and queues message box answers, and then
// sends the command. That order matters because the dialogs open and close inside the command, so
// the checks can follow directly after it. The store and its flags are globals shared by all
// tests, so cases reset the automation and fill the store again before they start.
class HistoryEditTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    register_menus();
    register_dialogs();
    install_share_list();
    install_history_edits();
  }
  // The store is allocated before InitData fills it in and before the window exists. hwndTextWin
  // has to be created here because text_window() and the applied-action check read from it.
  void SetUp() override {
    au::reset();
    ASSERT_TRUE(alloc_store());
    InitData();
    bOffLine = 0;
    State = 0;
    page = 1;
    main_ = ui::create_window(MAINWNDPROC, "Quotix", {0, 0, 820, 560}, 0, 0, ui::kHidden);
    ASSERT_NE(main_, 0u);
    ui::set_menu(main_, "EditFileMenu");
    update_menu_states(main_);
    hwndTextWin = ui::create_control(main_, ui::ControlKind::MultiEdit, kIdTextWin, "", {137, 30, 600, 400});
  }
  void TearDown() override {
    au::reset();
    // With the default procedure in place, destroying the window does not go through the program's
    // own shut-down handling, which would disturb the tests that follow.
    ui::set_window_proc(main_, ui::default_window_proc);
    ui::destroy_window(main_);
    // These globals would otherwise keep handles of windows that went with main_.
    hwndMain = hwndTextWin = hwndStatus = hwndChooser = 0;
    free_store();
    State = 0;
  }
  // Shares "SHARE0".. in display order over daily time points from first, share s priced
  // price(s, t) at time point t; the flags as after a load.
  template <typename Price>
  static void fill(int shares, int days, const char* first, Price price) {
    zero_data();
    // The prune rule outlives the dialog that set it. Without this, a second pruning case would
    // open with the first one's numbers instead of the expected "0".
    for (int16_t& v : dp) v = 0;
    for (int i = 0; i < shares; ++i) std::snprintf(d2->shareName[i], kNameSize, "SHARE%d", i);
    fullns = ns = nns = static_cast<int16_t>(shares);
    for (int i = 0; i < kSlots; ++i) {
      // Position and share number are the same in both directions, so tests can use a list row as
      // a share index. Slots from shares upwards hold -1, meaning no share: with 2 shares, row 5
      // is empty.
      const int16_t v = static_cast<int16_t>(i < shares ? i : -1);
      Alarm->shareAt[i] = Alarm->savedShareAt[i] = Alarm->positionOf[i] = Alarm->savedPositionOf[i] = v;
    }
    // np is the index of the newest time point, not a count: 4 days give np = 3, and loops over
    // time points run to t <= np.
    np = static_cast<int16_t>(days - 1);
    // A positive count moves forward in time here: from "3/7/95", t = 3 is expected to read
    // "6/7/95". Time point 0 is therefore the oldest.
    for (int t = 0; t < days; ++t) d->dates[t] = PreviousDay(datetoi(first), t);
    for (int s = 0; s < shares; ++s)
      for (int t = 0; t < days; ++t) set_prices(s, t, price(s, t));
    // The flags start at the opposite of what a change leaves, so a test can see them flip:
    // data_changed goes from 0 to 1, bAvg and bBuySell from 1 to 0.
    data_changed = 0;
    bAvg = bBuySell = 1;
    ttop = np;
    tbot = 0;
  }
  static std::vector<float> row(int s) {
    std::vector<float> v;
    for (int t = 0; t <= np; ++t) v.push_back(get_prices(s, t));
    return v;
  }
  static std::vector<std::string> dates() {
    std::vector<std::string> v;
    // The store_is_empty() test keeps dates from being read when no time point is left, whatever
    // np holds then.
    for (int t = 0; t <= np && !store_is_empty(); ++t) v.push_back(date_text(d->dates[t]));
    return v;
  }
  static std::vector<std::string> box_texts() {
    std::vector<std::string> v;
    for (const auto& b : au::boxes()) v.push_back(b.text);
    return v;
  }
  std::string text_window() const { return ui::get_text(hwndTextWin); }
  // Counts the "Deleting Dates" jobs: each opens "WAITING" once.
  void count_jobs(int* jobs) {
    // A handler serves one opening of its dialog, so this one has to register itself again to
    // catch a second job. If no job runs, *jobs keeps the caller's 0. The counter must live until
    // the command has returned.
    au::on_dialog("WAITING", [this, jobs](ui::Window dlg) {
      ++*jobs;
      EXPECT_EQ(ui::get_text(dlg), "Deleting Dates");
      EXPECT_EQ(au::text(dlg, 101), "Please Wait...");
      count_jobs(jobs);  // and the next one, should there be another
    });
  }

  ui::Window main_ = 0;
};

// --- corporate actions

struct ActionCase {
  const char* name;
  int mode;
  const ActionControls* ids;
  std::vector<std::vector<const char*>> attempts;  // the inputs typed before each OK
  int line_ups;                                    // scroll bar moves from the newest time point
  // Prices of SHARE1 by time point, oldest first, four in each list to match the four days that
  // fill() makes.
  std::vector<float> before, after;
  int messages;  // "Must enter some data\nCancel to End" shown
  // False for refused input as well as for Cancel. It decides whether the handler must close the
  // form itself and which flag values are expected.
  bool applied;
};

TEST_F(HistoryEditTest, CorporateActionsThroughTheShareList) {
  // An action changes the prices before the chosen date and leaves that date and later ones alone.
  // Scrip 1, 2 scales by 2/3 (150 to 100) and rights 1, 4 by 4/5 (100 to 80). Rights moves the bar
  // up once, to time point 2, so time points 0 and 1 change. Part paid adds 25 to 75 but leaves a
  // 0 as it is, since that means no price.
  const std::vector<ActionCase> cases = {
      {"scrip", 605, &kScripControls, {{"1", "2"}}, 0, {150, 150, 150, 150}, {100, 100, 100, 150}, 0, true},
      {"rights", 606, &kRightsControls, {{"1", "4"}}, 1, {100, 100, 100, 100}, {80, 80, 100, 100}, 0, true},
      {"multiplier",
       608,
       &kMultControls,
       {{"0.1"}},
       1,
       {1000, 1000, 1000, 1000},
       {100, 100, 1000, 1000},
       0,
       true},
      {"part paid", 607, &kPartControls, {{"25"}}, 0, {75, 0, 75, 75}, {100, 0, 100, 75}, 0, true},
      {"scrip N 1, E 0",
       605,
       &kScripControls,
       {{"1", "0"}},
       0,
       {150, 150, 150, 150},
       {150, 150, 150, 150},
       1,
       false},
      {"multiplier F 0 then F -2",
       608,
       &kMultControls,
       {{"0"}, {"-2"}},
       0,
       {150, 150, 150, 150},
       {150, 150, 150, 150},
       2,
       false},
      {"rights N -1, E 1",
       606,
       &kRightsControls,
       {{"-1", "1"}},
       0,
       {150, 150, 150, 150},
       {150, 150, 150, 150},
       1,
       false},
      {"cancel after moving the bar",
       605,
       &kScripControls,
       {},
       3,
       {150, 150, 150, 150},
       {150, 150, 150, 150},
       0,
       false},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    au::reset();
    // Cleared so that an "applied to" line from an earlier case cannot satisfy the check at the
    // end of this one.
    ui::set_text(hwndTextWin, "");
    // SHARE1 gets the case's prices. Its neighbours get values of their own, 50 to 53 and 52 to
    // 55, so an action that reached the wrong share would show.
    fill(3, 4, "3/7/95", [&c](int s, int t) { return s == 1 ? c.before[t] : 50.0f + s + t; });
    const std::vector<float> other0 = row(0), other2 = row(2);
    // The boxes open while the command is still running, so their answers must be waiting
    // beforehand, one for each refused OK.
    for (int i = 0; i < c.messages; ++i) au::queue_box_answer(ui::BoxAnswer::Ok);
    // The checks on the form sit inside its handler and would be skipped silently if the form
    // never opened; this flag turns that into a failure.
    bool opened = false;
    au::on_dialog("SLIST", [&](ui::Window list) {
      au::on_dialog(c.ids->name, [&](ui::Window dlg) {
        opened = true;
        EXPECT_EQ(au::text(dlg, kIdActionShare), "SHARE1");
        EXPECT_EQ(au::text(dlg, c.ids->date), "6/7/95");
        for (int i = 0; i < c.line_ups; ++i) au::scroll(dlg, c.ids->bar, ui::ScrollCode::LineUp);
        // The bar starts at the newest time point, index 3, and each LineUp goes one day back: 3
        // moves reach index 0, "3/7/95".
        EXPECT_EQ(au::text(dlg, c.ids->date), date_text(d->dates[3 - c.line_ups]));
        for (const auto& inputs : c.attempts) {
          au::type(dlg, c.ids->first, inputs[0]);
          // The multiplier and part paid forms take one input, so their attempts hold a single
          // string and the second field is left alone.
          if (inputs.size() > 1) au::type(dlg, c.ids->second, inputs[1]);
          au::click(dlg, c.ids->ok);
        }
        // A refused form stays open for another try; an applied one has closed.
        if (!c.applied) au::click(dlg, c.ids->cancel);
      });
      au::click(list, slist::kName0 + 1);
      // The share list is still open once the action form has gone, and the command returns after
      // Cancel has closed it.
      EXPECT_EQ(ui::dialog_name(list), "SLIST");
      au::click(list, slist::kCancel);
    });
    EXPECT_TRUE(au::menu_command(main_, c.mode));
    EXPECT_TRUE(opened);
    const std::vector<float> got = row(1);
    for (int t = 0; t < 4; ++t) EXPECT_FLOAT_EQ(got[t], c.after[t]) << "time point " << t;
    EXPECT_EQ(row(0), other0);
    EXPECT_EQ(row(2), other2);
    EXPECT_EQ(box_texts(), std::vector<std::string>(c.messages, "Must enter some data\nCancel to End"));
    EXPECT_EQ(data_changed, c.applied ? 1 : 0);
    EXPECT_EQ(bAvg, c.applied ? 0 : 1);
    EXPECT_EQ(bBuySell, c.applied ? 0 : 1);
    EXPECT_EQ(text_window().find(" applied to SHARE1 before ") != std::string::npos, c.applied)
        << text_window();
  }
}

// The prices are 150 to 153 and the form opens at 6/7/95, so the preview shows the day before,
// 152. Scrip 1, 1 halves it to 76. At the top of the bar there is no earlier time point, and the
// preview is blank.
TEST_F(HistoryEditTest, ActionPreviewShowsThePriceBeforeTheDateAsTyped) {
  fill(2, 4, "3/7/95", [](int, int t) { return 150.0f + t; });
  au::on_dialog("SCRIP", [](ui::Window dlg) {
    EXPECT_EQ(au::text(dlg, kIdActionPreview), "Price on 5/7/95: 152.00");
    au::type(dlg, kScripControls.first, "1");
    au::type(dlg, kScripControls.second, "1");
    EXPECT_EQ(au::text(dlg, kIdActionPreview), "Price on 5/7/95: 152.00 becomes 76.00");
    au::scroll(dlg, kScripControls.bar, ui::ScrollCode::Top);
    EXPECT_EQ(au::text(dlg, kIdActionPreview), "");
    au::click(dlg, kScripControls.cancel);
  });
  au::on_dialog("SLIST", [](ui::Window list) {
    au::click(list, slist::kName0 + 1);
    au::click(list, slist::kCancel);
  });
  EXPECT_TRUE(au::menu_command(main_, 605));
  // Nothing pending means that both handlers ran, and so that the checks inside them were made.
  EXPECT_EQ(au::pending_dialog_actions(), 0);
}

TEST_F(HistoryEditTest, AnEmptyRowOpensNoActionDialog) {
  fill(2, 4, "3/7/95", [](int, int) { return 100.0f; });
  au::on_dialog("SLIST", [](ui::Window list) {
    au::click(list, slist::kName0 + 5);
    au::click(list, slist::kCancel);
  });
  // This handler is meant to stay unused: the one pending action counted below is the proof that
  // no form opened. If one did open, its Cancel would keep the test from hanging.
  au::on_dialog("SMULT", [](ui::Window dlg) { au::click(dlg, kMultControls.cancel); });
  EXPECT_TRUE(au::menu_command(main_, 608));
  EXPECT_EQ(au::pending_dialog_actions(), 1) << "no dialog for a row without a share";
  EXPECT_EQ(au::beeps(), 1);
}

// --- pruning

// The price of share s at the (original) time point t in the date tests.
float day_price(int s, int t) {
  // A price names its own origin: 204 is share 1 at time point 4. Moved or mixed-up prices
  // therefore show after a deletion, as long as t stays below 100.
  return 100.0f * (s + 1) + t;
}

TEST_F(HistoryEditTest, PruningThroughItsDialog) {
  platform::ScopedFakeClock clock;
  const std::string question =
      "Found 6 dates to delete\nYou currently have 12 points used\nout of a maximum of 250 points.\nDo you "
      "want to Prune the data?";
  // For the first case the time points deleted are 1, 2, 4, 5, 8 and 10, the 6 of 12 named in the
  // question. Those kept lie 2 apart at the new end (11, 9, 7) and 3 apart at the old end (6, 3,
  // 0).
  struct Case {
    const char* name;
    int days;
    std::vector<const char*> rule;  // 102, 103, 105, 106, 107
    ui::BoxAnswer answer;
    std::vector<std::string> boxes;
    std::vector<int> kept;  // the original time points left
  } cases[] = {
      {"Yes deletes the marks",
       12,
       {"2", "4", "3", "5", "4"},
       ui::BoxAnswer::Yes,
       {question},
       {0, 3, 6, 7, 9, 11}},
      {"No changes nothing", 12, {"2", "4", "3", "5", "4"}, ui::BoxAnswer::No, {question}, {}},
      {"all separations 0",
       12,
       {"0", "4", "0", "5", "0"},
       ui::BoxAnswer::Yes,
       {"No Data points to Prune"},
       {}},
      {"two time points", 2, {"2", "4", "3", "5", "4"}, ui::BoxAnswer::Yes, {"No Data points to Prune"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    au::reset();
    fill(3, c.days, "1/3/95", day_price);
    std::vector<int> kept = c.kept;
    // An empty list in the table stands for "nothing is deleted", so it is expanded here to all
    // the original time points.
    if (kept.empty())
      for (int t = 0; t < c.days; ++t) kept.push_back(t);
    au::on_dialog("PRUNE", [&c](ui::Window dlg) {
      EXPECT_EQ(au::text(dlg, prune_ids::kSeparation1), "0");
      const int ids[] = {prune_ids::kSeparation1, prune_ids::kSpan1, prune_ids::kSeparation2,
                         prune_ids::kSpan2, prune_ids::kSeparation3};
      for (int i = 0; i < 5; ++i) au::type(dlg, ids[i], c.rule[i]);
      au::click(dlg, prune_ids::kOk);
    });
    au::queue_box_answer(c.answer);
    int jobs = 0;
    count_jobs(&jobs);
    EXPECT_TRUE(au::menu_command(main_, 610));
    EXPECT_EQ(box_texts(), c.boxes);
    EXPECT_EQ(jobs, c.kept.empty() ? 0 : 1) << "all the marks go in one job";
    ASSERT_EQ(np + 1, static_cast<int>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(d->dates[i], PreviousDay(datetoi("1/3/95"), kept[i])) << i;
      for (int s = 0; s < 3; ++s) EXPECT_EQ(get_prices(s, static_cast<int>(i)), day_price(s, kept[i])) << i;
    }
    EXPECT_EQ(store_invariant_error(), nullptr);
    EXPECT_EQ(ttop, np);
    // The rule is kept for the next time (in "alarm.dat", so the change counts).
    EXPECT_EQ(dp[0], std::atoi(c.rule[0]));
    // dp keeps the three separations at 0 to 2 and the two spans at 3 and 4, which is not the
    // order of the dialog's fields: "2", "4", "3", "5", "4" is stored as 2, 3, 4, 4, 5.
    EXPECT_EQ(dp[3], std::atoi(c.rule[1]));
    EXPECT_EQ(dp[1], std::atoi(c.rule[2]));
    EXPECT_EQ(dp[4], std::atoi(c.rule[3]));
    EXPECT_EQ(dp[2], std::atoi(c.rule[4]));
    EXPECT_EQ(data_changed, 1);
    // Storing the rule alone leaves the averages valid; bAvg drops to 0 only in the case where
    // dates were deleted.
    EXPECT_EQ(bAvg, c.kept.empty() ? 1 : 0);
  }
}

TEST_F(HistoryEditTest, PruneCancelAndOutOfRangeValuesKeepTheRule) {
  fill(3, 12, "1/3/95", day_price);
  // Set after fill(), which clears dp.
  dp[0] = 7;
  au::on_dialog("PRUNE", [](ui::Window dlg) {
    EXPECT_EQ(au::text(dlg, prune_ids::kSeparation1), "7");
    // -3 is below the range and 40000 is above what the 16-bit dp can hold. Both are refused with
    // a beep and no message box, the dialog stays open for another try, and after Cancel dp[3] is
    // still 0.
    au::type(dlg, prune_ids::kSpan1, "-3");
    au::click(dlg, prune_ids::kOk);
    au::type(dlg, prune_ids::kSpan1, "40000");
    au::click(dlg, prune_ids::kOk);
    au::click(dlg, prune_ids::kCancel);
  });
  EXPECT_TRUE(au::menu_command(main_, 610));
  EXPECT_EQ(au::beeps(), 2);
  EXPECT_TRUE(au::boxes().empty());
  EXPECT_EQ(dp[0], 7);
  EXPECT_EQ(dp[3], 0);
  EXPECT_EQ(data_changed, 0);
  EXPECT_EQ(np, 11);
}

// --- deleting between dates

TEST_F(HistoryEditTest, DeletingBetweenDates) {
  platform::ScopedFakeClock clock;
  struct Case {
    const char* name;
    // end_downs counts from the start date, because the end bar follows the start bar. Starts 3
    // and ends 2 pick time points 3 to 5, "4/3/95" to "6/3/95". With 5 and 9 the end would pass
    // the last day and stops at it, "10/3/95".
    int start_downs, end_downs;  // scroll bar moves
    const char* question_dates;
    bool filtered;  // a sector of the chooser is shown
    // The "Deleting Dates" job is expected when later time points remain after the range. A range
    // that reaches the newest one is cut off without it.
    int jobs;
    // Here an empty list means that the store ends up empty, unlike in the pruning cases.
    std::vector<int> kept;
  } cases[] = {
      {"3 to 5 of 10", 3, 2, "4/3/95 and 6/3/95", false, 1, {0, 1, 2, 6, 7, 8, 9}},
      {"3 to 5 under a sector filter", 3, 2, "4/3/95 and 6/3/95", true, 1, {0, 1, 2, 6, 7, 8, 9}},
      {"5 to the newest", 5, 9, "6/3/95 and 10/3/95", false, 0, {0, 1, 2, 3, 4}},
      {"the first to the newest", 0, 9, "1/3/95 and 10/3/95", false, 0, {}},
      {"only the first", 0, 0, "1/3/95 and 1/3/95", false, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    au::reset();
    fill(4, 10, "1/3/95", day_price);
    // Two of the four shares are in the filtered sector. The price checks below cover all four, so
    // the dates must also go for shares the filter hides.
    d->sector[0] = d->sector[1] = 3;
    if (c.filtered) SetSort(sectors[3]);
    au::on_dialog("DELDATES", [&c](ui::Window dlg) {
      EXPECT_EQ(au::text(dlg, deldates_ids::kStartDate), "1/3/95");
      EXPECT_EQ(au::text(dlg, deldates_ids::kEndDate), "1/3/95");
      for (int i = 0; i < c.start_downs; ++i)
        au::scroll(dlg, deldates_ids::kStartBar, ui::ScrollCode::LineDown);
      // The end follows the start; it never goes before it.
      EXPECT_EQ(au::text(dlg, deldates_ids::kEndDate), au::text(dlg, deldates_ids::kStartDate));
      au::scroll(dlg, deldates_ids::kEndBar, ui::ScrollCode::LineUp);
      EXPECT_EQ(au::text(dlg, deldates_ids::kEndDate), au::text(dlg, deldates_ids::kStartDate));
      for (int i = 0; i < c.end_downs; ++i) au::scroll(dlg, deldates_ids::kEndBar, ui::ScrollCode::LineDown);
      au::click(dlg, deldates_ids::kOk);
    });
    au::queue_box_answer(ui::BoxAnswer::Yes);
    int jobs = 0;
    count_jobs(&jobs);
    EXPECT_TRUE(au::menu_command(main_, 604));
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{std::string("Are you sure you want to \ndelete data between \n") +
                                       c.question_dates + " (inclusive)?"});
    EXPECT_EQ(jobs, c.jobs);
    if (c.kept.empty()) {
      EXPECT_TRUE(store_is_empty());
    } else {
      ASSERT_EQ(np + 1, static_cast<int>(c.kept.size()));
      for (size_t i = 0; i < c.kept.size(); ++i) {
        EXPECT_EQ(d->dates[i], PreviousDay(datetoi("1/3/95"), c.kept[i])) << i;
        for (int s = 0; s < 4; ++s)
          EXPECT_EQ(get_prices(s, static_cast<int>(i)), day_price(s, c.kept[i])) << i;
      }
    }
    // The filter is global state, so the full order is restored before the invariant check and the
    // next case.
    if (c.filtered) ResetOrder();
    EXPECT_EQ(store_invariant_error(), nullptr);
    EXPECT_EQ(data_changed, 1);
    EXPECT_EQ(bAvg, 0);
    EXPECT_EQ(bBuySell, 0);
    EXPECT_EQ(ttop, np);
    // The next new day shows no price of a deleted one.
    TwoDate = datetoi("20/3/95");
    // 20/3/95 lies after all the filled days, so it becomes a new time point in a place that held
    // prices before. After deleting 3 to 5 of 10, that is index 7.
    const int t = CheckAddDate(0);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(get_prices(s, t), 0.0f) << s;
  }
}

TEST_F(HistoryEditTest, DeletingAnsweredNoOrCancelledChangesNothing) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel" : "no");
    au::reset();
    fill(2, 10, "1/3/95", day_price);
    au::on_dialog("DELDATES", [cancel](ui::Window dlg) {
      // Start stays at the first day and the end goes to the last, so the whole store is selected
      // and a deletion that went ahead could not be missed.
      au::scroll(dlg, deldates_ids::kEndBar, ui::ScrollCode::Bottom);
      au::click(dlg, cancel ? deldates_ids::kCancel : deldates_ids::kOk);
    });
    au::queue_box_answer(ui::BoxAnswer::No);
    EXPECT_TRUE(au::menu_command(main_, 604));
    EXPECT_EQ(au::boxes().size(), cancel ? 0u : 1u);
    EXPECT_EQ(np, 9);
    EXPECT_EQ(row(1), (std::vector<float>{200, 201, 202, 203, 204, 205, 206, 207, 208, 209}));
    EXPECT_EQ(data_changed, 0);
  }
}

// --- inserting at a date

TEST_F(HistoryEditTest, InsertingADateBetweenTwoThenTypingItsPrices) {
  fill(3, 5, "1/3/95", day_price);
  d->dates[2] = datetoi("10/3/95");  // 1/3, 2/3, 10/3, 11/3, 12/3
  d->dates[3] = datetoi("11/3/95");
  d->dates[4] = datetoi("12/3/95");
  // Starts the command with a sector filter on, to check that inserting works on the full list
  // rather than on the filtered one.
  Alarm->findSelection = 0;
  SetSort(sectors[59]);  // the chooser goes back to "All" first
  au::on_dialog("INSDATES", [](ui::Window dlg) {
    EXPECT_EQ(au::text(dlg, insdates_ids::kDate), "");
    au::type(dlg, insdates_ids::kDate, "5/3/95");
    au::click(dlg, insdates_ids::kOk);
  });
  bool listed = false;
  au::on_dialog("SLIST", [&](ui::Window list) {
    listed = true;
    EXPECT_EQ(au::text(list, slist::kDate), "5/3/95");
    EXPECT_EQ(au::text(list, slist::kName0 + 2), "SHARE2");
    // SHARE1 is left without a price on purpose, so that its new time point can be checked for 0
    // instead of a value left behind by the shift.
    au::type(list, slist::kPrice0, "150");
    au::type(list, slist::kPrice0 + 2, "350");
    au::click(list, slist::kOk);
  });
  EXPECT_TRUE(au::menu_command(main_, 603));
  EXPECT_TRUE(listed);
  EXPECT_EQ(ns, 3);
  EXPECT_EQ(np, 5);
  EXPECT_EQ(dates(),
            (std::vector<std::string>{"1/3/95", "2/3/95", "5/3/95", "10/3/95", "11/3/95", "12/3/95"}));
  // The new date takes index 2, and the old time points 2 to 4 move up by one together with their
  // prices.
  EXPECT_EQ(row(0), (std::vector<float>{100, 101, 150, 102, 103, 104}));
  EXPECT_EQ(row(1), (std::vector<float>{200, 201, 0, 202, 203, 204}));
  EXPECT_EQ(row(2), (std::vector<float>{300, 301, 350, 302, 303, 304}));
  EXPECT_EQ(data_changed, 1);
  EXPECT_EQ(bAvg, 0);
  EXPECT_EQ(ttop, 5);
  EXPECT_EQ(store_invariant_error(), nullptr);
}

TEST_F(HistoryEditTest, InsertingAskesAboutDatesItCannotSimplyTake) {
  struct Case {
    const char* name;
    int days;
    std::vector<const char*> typed;  // one date per OK
    std::vector<ui::BoxAnswer> answers;
    std::vector<std::string> boxes;
    // With 5 days np starts at 4, so 5 means the date went in and 4 that it did not.
    int np_after;
    bool list;    // the share list opened for the new day
    bool cancel;  // the dialog is still open after the dates: Cancel closes it
  } cases[] = {
      {"after the newest, Yes",
       5,
       {"9/3/95"},
       {ui::BoxAnswer::Yes},
       {"Warning this date is after\nlast data point\nDo you want to Continue?"},
       5,
       true,
       false},
      {"after the newest, No",
       5,
       {"9/3/95"},
       {ui::BoxAnswer::No},
       {"Warning this date is after\nlast data point\nDo you want to Continue?"},
       4,
       false,
       false},
      {"a used date, Yes then another",
       5,
       {"3/3/95", "28/2/95"},
       {ui::BoxAnswer::Yes},
       {"Sorry this date \nhas already been used \nTry Another?"},
       5,
       true,
       false},
      {"a used date, No",
       5,
       {"3/3/95"},
       {ui::BoxAnswer::No},
       {"Sorry this date \nhas already been used \nTry Another?"},
       4,
       false,
       false},
      {"all 250 in use",
       250,
       {"28/2/95"},
       {},
       {"Delete some of the \nDates using the Edit \nmenu function"},
       249,
       false,
       false},
      {"an impossible date, then nothing", 5, {"32/1/96", ""}, {}, {}, 4, false, false},
      {"an impossible date, then Cancel", 5, {"30/2/96"}, {}, {}, 4, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    au::reset();
    fill(2, c.days, "1/3/95", day_price);
    for (ui::BoxAnswer a : c.answers) au::queue_box_answer(a);
    // Boxes beyond the listed answers merely inform and are dismissed with OK, as when all 250
    // time points are in use.
    for (size_t i = c.answers.size(); i < c.boxes.size(); ++i) au::queue_box_answer(ui::BoxAnswer::Ok);
    au::on_dialog("INSDATES", [&](ui::Window dlg) {
      // A case with two dates relies on the dialog staying open after the first: answering Yes to
      // "Try Another?" or typing an impossible date does that.
      for (const char* date : c.typed) {
        au::type(dlg, insdates_ids::kDate, date);
        au::click(dlg, insdates_ids::kOk);
      }
      if (c.cancel) au::click(dlg, insdates_ids::kCancel);
    });
    bool listed = false;
    au::on_dialog("SLIST", [&](ui::Window list) {
      listed = true;
      au::click(list, slist::kOk);
    });
    EXPECT_TRUE(au::menu_command(main_, 603));
    EXPECT_EQ(box_texts(), c.boxes);
    EXPECT_EQ(np, c.np_after);
    EXPECT_EQ(listed, c.list);
    // The expected beep depends on the word "impossible" in the case's name, so renaming a case
    // can change what is checked.
    EXPECT_EQ(au::beeps(), std::string(c.name).find("impossible") != std::string::npos ? 1 : 0);
    // No price is typed in these cases; inserting the date is enough to count as a change.
    EXPECT_EQ(data_changed, c.list ? 1 : 0);
    EXPECT_EQ(store_invariant_error(), nullptr);
  }
}

}  // namespace
