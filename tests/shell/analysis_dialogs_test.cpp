// The analysis results and formula dialogs, the long passes in their progress dialogs and the
// download follow-up, on a real main window offscreen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/share_analysis.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "shell/analysis_commands.h"
#include "shell/analysis_dialog.h"
#include "shell/download_follow_up.h"
#include "shell/extensions.h"
#include "shell/formula_dialog.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/report.h"
#include "shell/resources/analysis_dialogs.h"
#include "shell/resources/share_dialogs.h"
#include "shell/share_edit.h"
#include "shell/shell_state.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace au = ui::automation;

namespace {

// Runs the formula and analysis results dialogs, the long calculations and the download follow-up
// against a small store built by each test. Handlers queued by template name operate a dialog
// while the call that opened it waits, and the checks then read the shared globals: weight, the
// date range tbot to ttop, the best and worst lists, and the flags data_changed, bBuySell and
// State. Long passes show a progress dialog that a handler can cancel. They work in slices,
// between which the main window still gets its messages.
class AnalysisDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    au::reset();
    register_dialogs();
    register_share_dialogs();
    install_analysis();
    ASSERT_TRUE(alloc_store());
    InitData();
    main_ = ui::create_window(MAINWNDPROC, "Quotix", {0, 0, 800, 500});
    ASSERT_NE(main_, 0u);
    hwndTextWin = ui::create_control(main_, ui::ControlKind::MultiEdit, kIdTextWin, "", {137, 30, 600, 400});
    ui::set_timer(main_, kTimer1, kTimerPeriodMs);
    data_changed = bBuySell = 0;
    bTele400DL = 0;
    weight = 1.0f;
    tbot = ttop = 0;
    State = 0;
  }
  // The tick hook and the slice budget are globals that the responsiveness test changes, so they
  // are put back here, where it happens even if that test stops early.
  void TearDown() override {
    au::reset();
    shell_hooks.timer_tick = nullptr;
    slice_budget_ms = kSliceBudgetMs;
    ui::kill_timer(main_, kTimer1);
    ui::set_window_proc(main_, ui::default_window_proc);
    ui::destroy_window(main_);
    hwndMain = hwndTextWin = hwndStatus = hwndChooser = 0;
    free_store();
    State = 0;
  }
  // Shares with prices at consecutive days from 1/5/95; np and ttop the newest.
  static void add(const char* name, std::initializer_list<float> prices) {
    const int s = fullns;
    std::snprintf(d2->shareName[s], kNameSize, "%s", name);
    int t = 0;
    for (float p : prices) {
      // A positive offset steps forward, so the third price falls on 3/5/95. As the dates are
      // shared by all shares, those of one test need equally many prices.
      d->dates[t] = PreviousDay(rdat(1, 5, 95), t);
      set_pr(s, t++, p);
    }
    np = ttop = static_cast<int16_t>(t - 1);
    fullns = ns = nns = static_cast<int16_t>(s + 1);
    Alarm->shareAt[s] = Alarm->positionOf[s] = static_cast<int16_t>(s);
  }
  static std::string text(ui::Window dlg, int id) { return au::text(dlg, id); }
  ui::Window main_ = 0;
};

TEST_F(AnalysisDialogTest, FormulaWeightIsKeptWithinZeroToEight) {
  add("ALPHA", {100, 110});
  struct Case {
    const char* typed;
    float weight;
    const char* message;  // nullptr: none
  };
  // A value outside the range is pulled to the nearest limit with a message, while the limit
  // itself is accepted in silence. Each expected weight differs from the one left by the case
  // before (1, 8, 0, 8, 2.5), so a value that was not stored would show.
  const Case cases[] = {{"9", 8.0f, "Maximum weight is 8"},
                        {"-1", 0.0f, "Minimum weight is 0"},
                        {"8", 8.0f, nullptr},
                        {"2.5", 2.5f, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The boxes add up across openings, so they are cleared for the count to belong to this case.
    au::clear_boxes();
    au::on_dialog("SFORMULA", [&](ui::Window dlg) {
      au::type(dlg, sform::kWeight, c.typed);
      au::click(dlg, sform::kOk);
    });
    init_formula(main_);
    EXPECT_FLOAT_EQ(weight, c.weight);
    if (c.message) {
      ASSERT_EQ(au::boxes().size(), 1u);
      EXPECT_EQ(au::boxes()[0].text, c.message);
    } else {
      EXPECT_TRUE(au::boxes().empty());
    }
  }
}

TEST_F(AnalysisDialogTest, FormulaScrollBarsKeepTheRangeInOrder) {
  add("ALPHA", {100, 101, 102, 103, 104, 105});
  ttop = 9;  // above np, as after dates were deleted
  struct Step {
    int bar;
    ui::ScrollCode code;
    int tbot, ttop;
  };
  // The range opens at 0..5. Neither bar may pass the other: the until bar sent to the top stops
  // at 5, where the from bar stands, and its second line up from 4 stays at 4. The last step ends
  // at np, which is 5.
  const Step steps[] = {
      {sform::kFromBar, ui::ScrollCode::Bottom, 5, 5},  {sform::kUntilBar, ui::ScrollCode::Top, 5, 5},
      {sform::kFromBar, ui::ScrollCode::LineUp, 4, 5},  {sform::kUntilBar, ui::ScrollCode::LineUp, 4, 4},
      {sform::kUntilBar, ui::ScrollCode::LineUp, 4, 4}, {sform::kFromBar, ui::ScrollCode::Top, 0, 4},
      {sform::kUntilBar, ui::ScrollCode::Bottom, 0, 5}};
  au::on_dialog("SFORMULA", [&](ui::Window dlg) {
    // Opening the dialog has already pulled the 9 back to the newest time point.
    EXPECT_EQ(ttop, 5);
    EXPECT_EQ(text(dlg, sform::kUntil), "6/5/95");
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << "to " << s.tbot << ".." << s.ttop);
      au::scroll(dlg, s.bar, s.code);
      EXPECT_EQ(tbot, s.tbot);
      EXPECT_EQ(ttop, s.ttop);
      EXPECT_EQ(text(dlg, sform::kFrom), date_text(d->dates[s.tbot]));
      EXPECT_EQ(text(dlg, sform::kUntil), date_text(d->dates[s.ttop]));
    }
    au::click(dlg, sform::kOk);
  });
  init_formula(main_);
}

TEST_F(AnalysisDialogTest, MoversShowTheListsAndFollowTheScrollBar) {
  // Over the last day ALPHA gains 21 %, DELTA loses 21 % and ECHO stands still. The top list thus
  // reads ALPHA, ECHO, DELTA, the bottom list runs the other way, and the rows after the third are
  // blank.
  add("ALPHA", {50, 100, 121});
  add("DELTA", {100, 100, 79});
  add("ECHO", {100, 100, 100});
  bool ran = false;
  au::on_dialog("SANALYSE", [&](ui::Window dlg) {
    ran = true;
    EXPECT_EQ(text(dlg, sanal::kKind), "Movers");
    EXPECT_EQ(text(dlg, sanal::kTopColumn), "% Change");
    EXPECT_EQ(text(dlg, sanal::kFrom), "2/5/95");
    EXPECT_EQ(text(dlg, sanal::kUntil), "3/5/95");
    EXPECT_TRUE(ui::is_visible(ui::item(dlg, sanal::kDeltaBar)));
    struct Row {
      int id;
      const char* text;
    };
    const Row rows[] = {{sanal::kTopName0, "ALPHA"},        {sanal::kTopValue0, "21.00"},
                        {sanal::kTopPrice0, "121.00"},      {sanal::kTopName0 + 2, "DELTA"},
                        {sanal::kTopName0 + 3, ""},         {sanal::kTopValue0 + 3, ""},
                        {sanal::kBottomName0, "DELTA"},     {sanal::kBottomValue0, "-21.00"},
                        {sanal::kBottomName0 + 2, "ALPHA"}, {sanal::kBottomName0 + 9, ""}};
    for (const Row& r : rows) EXPECT_EQ(text(dlg, r.id), r.text) << r.id;
    au::scroll(dlg, sanal::kDeltaBar, ui::ScrollCode::Top);
    EXPECT_EQ(deltat, 0);
    EXPECT_EQ(text(dlg, sanal::kFrom), "1/5/95");
    // From the first day ALPHA went from 50 to 121, and 71 / 50 is 142 %.
    EXPECT_EQ(text(dlg, sanal::kTopValue0), "142.00") << "measured from the first time point";
    au::click(dlg, sanal::kTopName0 + 3);  // blank: nothing opens
    au::click(dlg, sanal::kOk);
  });
  init_analysis(main_, kMoversAnalysis);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(au::boxes().empty());
}

TEST_F(AnalysisDialogTest, MoversWithOneTimePointKeepTheLists) {
  add("ALPHA", {100});
  add("BRAVO", {90});
  // Lists planted by hand. A movers run would rewrite them, so finding them unchanged after the
  // dialog shows that no run took place.
  const int16_t before[10] = {1, 0, -1, -1, -1, -1, -1, -1, -1, -1};
  std::copy(before, before + 10, oth->bestShare);
  std::copy(before, before + 10, oth->worstShare);
  oth->shareValue[0] = 3.0f;
  au::on_dialog("SANALYSE", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, sanal::kTopName0), "ALPHA");
    EXPECT_EQ(text(dlg, sanal::kTopValue0), "3.00");
    au::click(dlg, sanal::kOk);
  });
  init_analysis(main_, kMoversAnalysis);
  ASSERT_EQ(au::boxes().size(), 1u);
  EXPECT_EQ(au::boxes()[0].text, kTooFewTimePointsText);
  EXPECT_TRUE(std::equal(before, before + 10, oth->bestShare));
  EXPECT_TRUE(std::equal(before, before + 10, oth->worstShare));
}

// Two shares of one name: each button opens its own share.
TEST_F(AnalysisDialogTest, NameButtonOpensTheShareItShows) {
  add("ALPHA", {100, 100});
  add("TWIN", {100, 150});
  add("BRAVO", {100, 100});
  // This TWIN halves, so it heads the losers, while the one added earlier rose to 150. Looking the
  // share up by name could open the earlier one; the price of 50.00 tells them apart.
  add("TWIN", {100, 50});
  std::string edited_price;
  au::on_dialog("SANALYSE", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, sanal::kBottomName0), "TWIN");
    au::on_dialog("SEDIT", [&](ui::Window edit) {
      edited_price = text(edit, sedit::kPrice0 + 1);
      au::click(edit, sedit::kCancel);
    });
    au::click(dlg, sanal::kBottomName0);
    au::click(dlg, sanal::kOk);
  });
  init_analysis(main_, kMoversAnalysis);
  EXPECT_EQ(edited_price, "50.00");
}

TEST_F(AnalysisDialogTest, AnalysesRunBeforeTheResultsShow) {
  add("UP", {100, 110, 121});
  add("DOWN", {100, 90, 81});
  // Zeroed so that the current analysis has a new maximum to record, which is what sets
  // data_changed.
  d->maxPrice[0] = d->minPrice[0] = 0.0f;
  struct Case {
    int kind;
    const char* label;
  };
  for (const Case& c :
       {Case{kCurrentAnalysis, "Current Analysis   "}, Case{kPredictionAnalysis, "Prediction Analysis"}}) {
    SCOPED_TRACE(c.label);
    data_changed = 0;
    au::on_dialog("SANALYSE", [&](ui::Window dlg) {
      EXPECT_EQ(text(dlg, sanal::kKind), c.label);
      EXPECT_EQ(text(dlg, sanal::kTopColumn), "Value");
      EXPECT_FALSE(ui::is_visible(ui::item(dlg, sanal::kDeltaBar)));
      EXPECT_EQ(text(dlg, sanal::kFrom), "1/5/95");
      EXPECT_EQ(text(dlg, sanal::kUntil), "3/5/95");
      // With two shares the second row names the lower ranked one: the current analysis puts the
      // falling share there, the prediction the rising one.
      EXPECT_EQ(text(dlg, sanal::kTopName0 + 1), c.kind == kCurrentAnalysis ? "DOWN" : "UP");
      au::click(dlg, sanal::kOk);
    });
    init_analysis(main_, c.kind);
    if (c.kind == kCurrentAnalysis) {
      EXPECT_EQ(data_changed, 1) << "the recorded maximum and minimum changed";
      EXPECT_FLOAT_EQ(d->maxPrice[0], 121.0f);
      EXPECT_FLOAT_EQ(oth->shareValue[0] - oth->shareValue[1], 2.0f);
    }
  }
}

TEST_F(AnalysisDialogTest, MaxMinOfAllSharesAndItsCancel) {
  add("ALPHA", {100, 120, 110});
  add("BRAVO", {90, 80, 85});
  // Presses the cancel button while the calculation runs. The pass must then return false, leave
  // the data unmarked and bring State back to 0, so that another can start.
  au::on_dialog("WAITESC", [](ui::Window dlg) {
    EXPECT_EQ(ui::get_text(dlg), "Calculating Max/Min ....");
    au::click(dlg, 2);
  });
  EXPECT_FALSE(AllMaxMinCalc());
  EXPECT_EQ(ui::get_text(hwndStatus), "Action Cancelled");
  EXPECT_EQ(data_changed, 0);
  EXPECT_EQ(State, 0);

  // No handler is queued this time, so the pass runs to its end. Both extremes lie on the middle
  // day, which a look at only the first or last price would miss.
  EXPECT_TRUE(AllMaxMinCalc());
  EXPECT_FLOAT_EQ(d->maxPrice[0], 120.0f);
  EXPECT_FLOAT_EQ(d->minPrice[1], 80.0f);
  EXPECT_EQ(data_changed, 1);
  EXPECT_EQ(ui::get_text(hwndStatus), "Max/Min (    0 of     2)");
}

// A full store: the buy/sell run takes several slices, and what the window receives meanwhile
// (a timer tick, a command posted to it) is handled before the run ends.
TEST_F(AnalysisDialogTest, WindowStaysResponsiveWhileAJobRuns) {
  // kMaxNp is the highest time index, hence the loops up to and including np, while kMaxShares is
  // a count.
  np = ttop = kMaxNp;
  for (int t = 0; t <= np; ++t) d->dates[t] = PreviousDay(rdat(2, 1, 95), t);
  fullns = ns = nns = kMaxShares;
  for (int s = 0; s < kMaxShares; ++s) {
    std::snprintf(d2->shareName[s], kNameSize, "SH%04d", s);
    // The remainder varies the prices between 100 and 122 by share and day, so none is zero.
    for (int t = 0; t <= np; ++t) set_pr(s, t, 100.0f + static_cast<float>((s * 7 + t * 13) % 23));
  }
  static int ticks_during, commands_during;
  // The counters are static because the two lambdas have no captures. A static is initialised only
  // once, so they are set to zero again for a repeated run.
  ticks_during = commands_during = 0;
  constexpr int kProbe = 9901;
  register_command(kProbe, [](ui::Window) {
    // State is nonzero while a job runs, so a command handled after the job has ended is not
    // counted.
    if (State != 0) ++commands_during;
  });
  shell_hooks.timer_tick = [](ui::Window w) {
    if (State == 0) return;
    // Only the first tick during the run posts the command, hence the exact count of one at the
    // end. It is posted, not sent, so it has to come out of the message queue while the job is
    // working.
    if (ticks_during++ == 0)
      ui::post_message(w, ui::Msg::Command, ui::make_wparam(static_cast<unsigned>(kProbe), 0), 0);
  };
  // A fast timer of the test's own beside timer 1 (timer 2 is the stop request's, which never
  // reaches the tick hook).
  constexpr int kFastTimer = 3;
  ui::set_timer(main_, kFastTimer, 1);
  // The smallest budget makes the run give way often, so a fast machine does not finish the full
  // store in one slice.
  slice_budget_ms = 1;
  bBuySell = 0;
  buysell();
  ui::kill_timer(main_, kFastTimer);
  EXPECT_EQ(bBuySell, 1);
  EXPECT_GE(last_progress_stats().slices, 3);
  EXPECT_GT(ticks_during, 0);
  EXPECT_EQ(commands_during, 1);
}

TEST_F(AnalysisDialogTest, DownloadFollowUpRunsTheIndicatorsAfterTeletext2000) {
  struct Case {
    LoadKind kind;
    bool indicators;
  };
  const Case cases[] = {{LoadKind::k400, false}, {LoadKind::k2000, true}, {LoadKind::k2000And400, true}};
  add("ALPHA", {100, 110});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Emptied for each case, since an indicators line left by an earlier case would be found
    // again.
    ui::set_text(hwndTextWin, "");
    MinState = static_cast<int16_t>(c.kind);
    bBuySell = 0;
    ASSERT_NE(shell_hooks.download_follow_up, nullptr);
    shell_hooks.download_follow_up(main_);
    EXPECT_EQ(bBuySell, 1) << "the fast buy/sell run came first";
    const std::string log = ui::get_text(hwndTextWin);
    EXPECT_EQ(log.find("Market Indicators run for 2/5/95") != std::string::npos, c.indicators) << log;
  }
  // TearDown does not clear this global in this fixture.
  MinState = 0;
}

}  // namespace
