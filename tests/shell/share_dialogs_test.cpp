// The share list and share edit dialogs driven through their controls, offscreen.
#include <gtest/gtest.h>

#include <QPalette>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/clock.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/command_dispatch.h"
#include "shell/dialog_helpers.h"
#include "shell/main_window.h"
#include "shell/resources/menus.h"
#include "shell/resources/results_dialogs.h"
#include "shell/resources/share_dialogs.h"
#include "shell/results_dialogs.h"
#include "shell/share_edit.h"
#include "shell/share_list.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"
#include "state/startup_mode.h"
#include "store/prices.h"
#include "store/share_slots.h"
#include "store/share_store.h"

namespace au = ui::automation;

namespace {

// Holds the three channels without alpha, so a difference in opacity alone does not make two
// colours unequal.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
const Rgb kBlue{0, 0, 255}, kRed{255, 0, 0};

// Reads the colour from the control's palette, not from drawn pixels, so it works offscreen and
// does not depend on fonts or smoothing.
Rgb text_colour(ui::Window dlg, int id) {
  const QColor c = ui::widget_of(ui::item(dlg, id))->palette().color(QPalette::Text);
  return {c.red(), c.green(), c.blue()};
}
// A default QPalette carries the application's colours, so "normal" follows the platform's theme
// and is not assumed to be black.
Rgb normal_colour() {
  const QColor c = QPalette().color(QPalette::Text);
  return {c.red(), c.green(), c.blue()};
}

class ShareDialogTest : public ::testing::Test {
 protected:
  // The store is allocated once for the suite and emptied before each test by zero_data(), so a
  // test must not free it.
  static void SetUpTestSuite() {
    ASSERT_TRUE(alloc_store());
    install_share_list();
    install_results();
  }
  static void TearDownTestSuite() { free_store(); }
  // The dialogs read and write these globals, so values left by one test would steer the next.
  // hwndMain is 0 because most tests here call the dialogs directly, without a main window.
  void SetUp() override {
    au::reset();
    zero_data();
    hwndMain = 0;
    hDlg_List = 0;
    page = 1;
    bAuto = 0;
    bLock = 0;
    bTele400DL = 0;
    State = 0;
    data_changed = 0;
    bOffLine = 0;
  }
  void TearDown() override { au::reset(); }
  // n shares "SHARE0".. in display order, with days time points from 1/5/95 and a price of
  // 100 + slot at every time point.
  static void fill(int n, int days) {
    // A share's price is 100 plus its slot, so a price read back tells which share it came from.
    // It is the same at every time point, so no row counts as rising or falling until a test
    // changes one.
    for (int i = 0; i < n; ++i) std::snprintf(d2->shareName[i], kNameSize, "SHARE%d", i);
    fullns = ns = nns = static_cast<int16_t>(n);
    // shareAt and positionOf are inverse maps and must be changed together. Here both are the
    // identity, with -1 for unused entries.
    for (int i = 0; i < kSlots; ++i) {
      Alarm->shareAt[i] = static_cast<int16_t>(i < n ? i : -1);
      Alarm->positionOf[i] = static_cast<int16_t>(i < n ? i : -1);
    }
    // np is the index of the newest time point, not their number: 3 days give np = 2.
    np = static_cast<int16_t>(days - 1);
    for (int t = 0; t < days; ++t) d->dates[t] = PreviousDay(rdat(1, 5, 95), t);
    for (int s = 0; s < n; ++s)
      for (int t = 0; t < days; ++t) set_prices(s, t, 100.0f + s);
  }
  static std::string text(ui::Window dlg, int id) { return au::text(dlg, id); }
};

TEST_F(ShareDialogTest, PageShowsNamesPricesIndicatorsAndColours) {
  fill(5, 3);
  set_prices(0, 2, 110.0f);  // rising
  set_prices(1, 2, 90.0f);   // falling
  std::strcpy(d2->shareName[3], "M&S");
  d2->buySell[3] = 2;
  d2->buySell[2] = -1;
  DeleteShare(4);
  // Deleting the share takes it out of the display order. Its position and the count are restored
  // by hand so that the page has a deleted row to draw.
  Alarm->shareAt[4] = 4;  // still shown, as a deleted row
  ns = 5;
  bool ran = false;
  au::on_dialog("SLIST", [&](ui::Window dlg) {
    ran = true;
    EXPECT_EQ(text(dlg, slist::kTitle), "List Shares");
    EXPECT_EQ(text(dlg, slist::kPageNo), "1");
    EXPECT_EQ(text(dlg, slist::kDate), date_field_text(d->dates[2]));
    struct Row {
      int row;
      const char* name;
      const char* price;
      const char* signal;
      Rgb colour;
    };
    // Colours compare time point 2 with 1: SHARE0 went from 100 to 110 and is blue, SHARE1 from
    // 101 to 90 and is red. A positive buySell shows "BUY" and a negative one "Sell". The "&" in a
    // name is shown as "+". Row 29 is the last of the page and proves that the unused rows are
    // filled to the end.
    const Row rows[] = {{0, "SHARE0", "110.00", "", kBlue},
                        {1, "SHARE1", "90.00", "", kRed},
                        {2, "SHARE2", "102.00", "Sell", normal_colour()},
                        {3, "M+S", "103.00", "BUY", normal_colour()},
                        {4, "Deleted", "", "", normal_colour()},
                        {5, "No data", "", "", normal_colour()},
                        {29, "No data", "", "", normal_colour()}};
    for (const Row& r : rows) {
      SCOPED_TRACE(r.row);
      EXPECT_EQ(text(dlg, slist::kName0 + r.row), r.name);
      EXPECT_EQ(text(dlg, slist::kPrice0 + r.row), r.price);
      EXPECT_EQ(text(dlg, slist::kSignal0 + r.row), r.signal);
      EXPECT_TRUE(text_colour(dlg, slist::kPrice0 + r.row) == r.colour);
    }
    // Yesterday: time point 1 has no earlier day to compare beyond 0, so every price is normal.
    EXPECT_TRUE(au::click(dlg, slist::kYesterday));
    // snp is the time point on show. The button switches between the newest and the one before, so
    // a second click goes from 1 back to 2.
    EXPECT_EQ(snp, 1);
    EXPECT_EQ(text(dlg, slist::kPrice0), "100.00");
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(text_colour(dlg, slist::kPrice0 + r) == normal_colour()) << r;
    EXPECT_TRUE(au::click(dlg, slist::kYesterday));
    EXPECT_EQ(snp, 2);
    EXPECT_TRUE(au::click(dlg, slist::kCancel));
  });
  EXPECT_EQ(init_list(0, 301), 2);
  // Without this the test would pass if the dialog had not opened, since its checks are inside the
  // action.
  EXPECT_TRUE(ran);
}

// With np at 0 there is no earlier time point. The button must leave snp at 0 and not step to -1.
TEST_F(ShareDialogTest, ShowYesterdayDoesNothingWithOneTimePoint) {
  fill(2, 1);
  au::on_dialog("SLIST", [&](ui::Window dlg) {
    au::click(dlg, slist::kYesterday);
    EXPECT_EQ(snp, 0);
    EXPECT_EQ(text(dlg, slist::kPrice0), "100.00");
    au::click(dlg, slist::kCancel);
  });
  init_list(0, 301);
}

// 40 shares fill page 1 with slots 0 to 29 and page 2 with the other ten, so row 5 of page 2 is
// slot 35. The controls are reused for the new page, hence typed prices must be stored before the
// page turns.
TEST_F(ShareDialogTest, OkStoresOnlyTypedRowsAndPageChangeStoresTheLeftPage) {
  fill(40, 2);
  // The row shows two decimals, 96.67. Writing back every row at OK would replace 96.6667 by that.
  set_prices(1, 1, 96.6667f);  // a scrip-adjusted price must not be rounded by an untouched row
  au::on_dialog("SLIST", [&](ui::Window dlg) {
    EXPECT_TRUE(au::type(dlg, slist::kPrice0 + 0, "123.45"));
    EXPECT_TRUE(au::scroll(dlg, slist::kPageBar, ui::ScrollCode::LineDown));
    EXPECT_EQ(page, 2);
    EXPECT_EQ(text(dlg, slist::kPageNo), "2");
    EXPECT_EQ(text(dlg, slist::kName0), "SHARE30");
    EXPECT_TRUE(au::type(dlg, slist::kPrice0 + 5, "7.5"));
    EXPECT_TRUE(au::click(dlg, slist::kOk));
  });
  EXPECT_EQ(init_list(0, 602), 1);
  EXPECT_FLOAT_EQ(get_pr(0, 1), 123.45f);
  EXPECT_FLOAT_EQ(get_pr(35, 1), 7.5f);
  EXPECT_FLOAT_EQ(get_pr(1, 1), 96.6667f);
  EXPECT_FLOAT_EQ(get_pr(36, 1), 136.0f);
  EXPECT_EQ(data_changed, 1);
  EXPECT_EQ(bAvg, 0);
}

// In mode 300 the list is there to pick a share from. A price typed into it is dropped even at OK.
TEST_F(ShareDialogTest, PickingModesDoNotStorePrices) {
  fill(3, 2);
  au::on_dialog("SLIST", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, slist::kTitle), "Graph of Shares");
    au::type(dlg, slist::kPrice0, "1.00");
    EXPECT_TRUE(au::click(dlg, slist::kName0));  // no chart module: nothing happens
    au::click(dlg, slist::kOk);
  });
  init_list(0, 300);
  EXPECT_FLOAT_EQ(get_pr(0, 1), 100.0f);
}

// The store takes 250 time points, 0 to 249. A new day needs room, so the oldest is dropped and
// the others move down one place while np stays at 249.
TEST_F(ShareDialogTest, HandEntryWithAllTimePointsDropsTheOldestForEveryShare) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(1996, 6, 3);
  const DayNumber today = rdat(3, 6, 96);
  fill(40, 250);
  // A negative count goes back in time: the newest day, t = 249, lies one step before today, so
  // today is a new day and not an overwrite.
  for (int t = 0; t < 250; ++t) d->dates[t] = PreviousDay(today, t - 250);
  // Share 35 gets 1 + t, a different price at each time point, so a shift is visible: what was 2
  // at time point 1 must end up at 0, and the 250 from 249 at 248.
  for (int t = 0; t < 250; ++t) set_prices(35, t, 1.0f + t);
  ns = 30;  // a filtered view: share 35 is not shown, yet it must shift with the rest
  bAuto = 1;
  // Taken before the command, because this date must have become the oldest one afterwards.
  const DayNumber second = d->dates[1];
  au::queue_box_answer(ui::BoxAnswer::Yes);
  au::on_dialog("SLIST", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, slist::kTitle), "Input Share data");
    EXPECT_EQ(text(dlg, slist::kDate), date_field_text(today));
    EXPECT_EQ(text(dlg, slist::kPrice0 + 2), "");
    au::type(dlg, slist::kPrice0 + 2, "55");
    au::click(dlg, slist::kOk);
  });
  EXPECT_EQ(init_list(0, 200), 1);
  ASSERT_EQ(au::boxes().size(), 1u);
  EXPECT_EQ(au::boxes()[0].text, kTimeDataFullText);
  EXPECT_EQ(np, 249);
  EXPECT_EQ(d->dates[0], second);
  EXPECT_EQ(d->dates[249], today);
  EXPECT_FLOAT_EQ(get_pr(35, 0), 2.0f);
  EXPECT_FLOAT_EQ(get_pr(35, 248), 250.0f);
  // A price of 0 stands for no price: the new day is cleared for shares outside the view as well,
  // and not left with a copy of the day before.
  EXPECT_FLOAT_EQ(get_pr(35, 249), 0.0f);
  EXPECT_FLOAT_EQ(get_pr(2, 249), 55.0f);
  EXPECT_FLOAT_EQ(get_pr(3, 249), 0.0f);
}

// Each case must end before the dialog opens, with 0 returned and one box shown. A full store asks
// whether to drop the oldest day when bAuto is set, and otherwise just tells the user to delete
// dates.
TEST_F(ShareDialogTest, HandEntryRefusalsLeaveTheStoreAlone) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(1996, 6, 3);  // after every date fill() gives
  struct Case {
    const char* what;
    int days;
    int16_t automatic;
    const char* box;
  };
  const Case cases[] = {
      {"today already there, No", 3, 0, kOverwriteTodayText},
      {"full, auto off", 250, 0, "Delete some of the \nDates using the Edit \nmenu function"},
      {"full, auto, No", 250, 1, kTimeDataFullText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    au::reset();
    zero_data();
    fill(3, c.days);
    bAuto = c.automatic;
    // Sets the newest date to today to bring up the overwrite question. The full cases keep
    // fill()'s dates, so the lack of room is what stops them.
    if (c.days == 3) d->dates[2] = rdat(3, 6, 96);
    const int16_t before = np;
    if (c.box != std::string("Delete some of the \nDates using the Edit \nmenu function"))
      au::queue_box_answer(ui::BoxAnswer::No);
    else
      au::queue_box_answer(ui::BoxAnswer::Ok);
    bool opened = false;
    // The list should not open. If it does, closing it at once lets init_list return, so the test
    // fails instead of waiting in the dialog.
    au::on_dialog("SLIST", [&](ui::Window dlg) {
      opened = true;
      au::close(dlg);
    });
    EXPECT_EQ(init_list(0, 200), 0);
    EXPECT_FALSE(opened);
    ASSERT_EQ(au::boxes().size(), 1u);
    EXPECT_EQ(au::boxes()[0].text, c.box);
    EXPECT_EQ(np, before);
    // 101 is fill()'s price for slot 1 and shows that today's prices were not cleared before the
    // question was answered.
    EXPECT_FLOAT_EQ(get_pr(1, np), 101.0f);
  }
}

// Hand entry cancelled after its day was made ready: the store is as before the command, also
// the day's prices it cleared when today was there already and the oldest day it dropped.
TEST_F(ShareDialogTest, HandEntryCancelledPutsTheStoreBack) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(1996, 6, 3);
  struct Case {
    const char* what;
    int days;
    bool today_there;
    int16_t automatic;
  };
  const Case cases[] = {
      {"a new day", 3, false, 0}, {"today again, Yes", 3, true, 0}, {"full, auto, Yes", 250, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    au::reset();
    zero_data();
    fill(3, c.days);
    bAuto = c.automatic;
    if (c.today_there) d->dates[2] = rdat(3, 6, 96);
    // 77 differs from fill()'s 101, so the check at the end tells a price that was really put back
    // from one that was made up again.
    set_prices(1, np, 77.0f);
    const int16_t np_before = np;
    const uint16_t first = d->dates[0], last = d->dates[np];
    // A new day with room to spare asks nothing, so an answer is queued just for the two cases
    // that show a box.
    if (c.today_there || c.automatic) au::queue_box_answer(ui::BoxAnswer::Yes);
    au::on_dialog("SLIST", [&](ui::Window dlg) {
      au::type(dlg, slist::kPrice0, "55");
      au::click(dlg, slist::kCancel);
    });
    EXPECT_EQ(init_list(0, 200), 0);
    EXPECT_EQ(np, np_before);
    EXPECT_EQ(d->dates[0], first);
    EXPECT_EQ(d->dates[np], last);
    // For the new day np is 2 again, and the date that had been entered at time point 3 must be
    // gone as well.
    EXPECT_EQ(d->dates[np + 1], 0);
    EXPECT_FLOAT_EQ(get_pr(1, np), 77.0f);
    EXPECT_FLOAT_EQ(get_pr(0, np), 100.0f);
    EXPECT_EQ(data_changed, 0);
  }
}

// Timer 1 rests while the list and the edit dialog are open, except under the download's list,
// which runs from it at the download's period.
TEST_F(ShareDialogTest, TimerOneStopsWhileOpenExceptForTheDownloadsList) {
  platform::ScopedFakeClock clock;
  // The window procedure is a plain function pointer, so its lambda cannot capture. The counter
  // has to be static, and is set to 0 separately because a static is initialised just once.
  static int ticks;
  ticks = 0;
  hwndMain = ui::create_window(
      [](ui::Window w, ui::Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
        if (m == ui::Msg::Timer) ++ticks;
        return ui::default_window_proc(w, m, wp, lp);
      },
      "main", {0, 0, 200, 100});
  fill(40, 2);
  ASSERT_TRUE(StartTim());
  struct Case {
    int mode;
    unsigned period;  // before the list opens
    int ticks_open;   // in 300 ms while it is open
    int ticks_after;  // in 300 ms after it closed
  };
  // Ticks expected in 300 ms: 3 at the normal period and 20 at the download's. In mode 301 the
  // count has to stay at 0 through both the edit dialog's wait and the list's, as it is not reset
  // in between.
  const Case cases[] = {{301, kTickPeriodMs, 0, 3}, {202, kDownloadPeriodMs, 20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(set_tim_period(c.period));
    au::on_dialog("SLIST", [&](ui::Window dlg) {
      ticks = 0;
      // The edit dialog pauses the timer too. If closing it restarted the timer, the list's own
      // 300 ms that follow would count ticks.
      if (c.mode == 301) {
        au::on_dialog("SEDIT", [&](ui::Window edit) {
          ui::run_for(300);
          au::click(edit, sedit::kCancel);
        });
        au::click(dlg, slist::kName0);  // the edit dialog closing leaves the list's pause alone
      }
      ui::run_for(300);
      EXPECT_NEAR(ticks, c.ticks_open, 1);  // the phase of the running timer decides the edge
      au::click(dlg, slist::kCancel);
    });
    init_list(0, c.mode);
    // Cleared after the list has closed, so that the count covers the restored period alone.
    ticks = 0;
    ui::run_for(300);
    EXPECT_NEAR(ticks, c.ticks_after, 1);
  }
  // The timer goes first, so that it cannot fire for a window that no longer exists.
  StopTim();
  ui::destroy_window(hwndMain);
  hwndMain = 0;
}

// Command 200 of the main window: the typed day is checked for big moves and marked unsaved.
TEST_F(ShareDialogTest, HandEntryCommandChecksTheNewPricesAndMarksTheData) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(1996, 6, 3);
  fill(5, 3);
  register_menus();
  const ui::Window main = ui::create_window(MAINWNDPROC, "Quotix", {0, 0, 820, 560}, 0, 0, ui::kHidden);
  ASSERT_NE(main, 0u);
  // The command reaches code that uses the globals hwndMain and hwndTextWin. The report is written
  // to the text window, so that has to exist before the command is sent.
  hwndMain = main;
  ui::set_menu(main, "EditFileMenu");
  update_menu_states(main);
  hwndTextWin = ui::create_control(main, ui::ControlKind::MultiEdit, kIdTextWin, "", {137, 30, 600, 400});
  au::on_dialog("SLIST", [&](ui::Window dlg) {
    au::type(dlg, slist::kPrice0, "200");
    au::type(dlg, slist::kPrice0 + 1, "102");
    au::click(dlg, slist::kOk);
  });
  EXPECT_TRUE(au::menu_command(main, 200));
  EXPECT_EQ(np, 3);
  EXPECT_EQ(ttop, 3);
  EXPECT_EQ(data_changed, 1);
  const std::string log = ui::get_text(hwndTextWin);
  EXPECT_NE(log.find("SHARE0 has changed by 100.0 % Check latest value!"), std::string::npos) << log;
  EXPECT_EQ(log.find("SHARE1 has changed"), std::string::npos) << log;
  // The default procedure takes over first, so that destroying the window does not run the
  // program's own closing steps.
  ui::set_window_proc(main, ui::default_window_proc);
  ui::destroy_window(main);
  hwndMain = hwndTextWin = 0;
}

// Date-insert entry types the prices of an inserted time point and leaves np as it found it.
TEST_F(ShareDialogTest, DateInsertEntryStoresAtItsTimePoint) {
  fill(3, 5);
  au::on_dialog("SLIST", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, slist::kDate), date_field_text(d->dates[2]));
    EXPECT_EQ(text(dlg, slist::kPrice0), "");  // the new day starts without prices
    au::type(dlg, slist::kPrice0 + 1, "77");
    au::click(dlg, slist::kOk);
  });
  // The parameter packs two numbers: the mode 203 in the low word and the time point, here 2, in
  // the high word.
  EXPECT_EQ(init_list(0, 203 | (2 << 16)), 1);
  EXPECT_EQ(np, 4);
  EXPECT_FLOAT_EQ(get_pr(1, 2), 77.0f);
  // Share 0 was left blank, so it has no price on the inserted day, while the 101 at time point 3
  // shows that the next day was not touched.
  EXPECT_FLOAT_EQ(get_pr(0, 2), 0.0f);
  EXPECT_FLOAT_EQ(get_pr(1, 3), 101.0f);
  EXPECT_EQ(init_list(0, 203 | (9 << 16)), 0);  // no such time point
}

TEST_F(ShareDialogTest, OwnSectorListFiltersThePage) {
  fill(40, 2);
  for (int i = 0; i < 40; ++i) d->sector[i] = 5;
  // Sector 16 is the one listed as "Oil". Its two shares move up to rows 0 and 1 and the rest of
  // the page is emptied.
  d->sector[3] = d->sector[7] = 16;
  au::on_dialog("SLIST", [&](ui::Window dlg) {
    EXPECT_TRUE(au::select_text(dlg, slist::kGroups, "Oil"));
    EXPECT_EQ(text(dlg, slist::kName0), "SHARE3");
    EXPECT_EQ(text(dlg, slist::kName0 + 1), "SHARE7");
    EXPECT_EQ(text(dlg, slist::kName0 + 2), "No data");
    EXPECT_TRUE(au::select_text(dlg, slist::kGroups, "Banks"));  // nobody there: back to all
    EXPECT_EQ(text(dlg, slist::kName0 + 1), "SHARE1");
    // The filter that found nobody has to be undone in full: the count is back at 40, not left at
    // 0 or at the 2 of the view before.
    EXPECT_EQ(ns, 40);
    au::click(dlg, slist::kCancel);
  });
  init_list(0, 301);
  ASSERT_EQ(au::boxes().size(), 1u);
  EXPECT_EQ(au::boxes()[0].text, "No shares in this Group");
}

// Deleting SHARE1 moves SHARE2 up into row 1, so a second click on the same row now hits the held
// share. The order of the boxes is the order of the three clicks: a question, then two refusals.
TEST_F(ShareDialogTest, DeleteModeAsksAndDeletesButNotAHeldShare) {
  fill(3, 1);
  nport[0] = 1;
  d->holdShare[0][0] = 2;  // SHARE2 is held
  au::queue_box_answer(ui::BoxAnswer::Yes);
  au::on_dialog("SLIST", [&](ui::Window dlg) {
    au::click(dlg, slist::kName0 + 1);
    EXPECT_EQ(text(dlg, slist::kName0 + 1), "SHARE2");
    au::click(dlg, slist::kName0 + 1);  // SHARE2 now
    au::click(dlg, slist::kName0 + 5);  // an empty row
    au::click(dlg, slist::kCancel);
  });
  init_list(0, 601);
  // Reset ahead of the checks, since a failed ASSERT leaves the test at once and the holding would
  // stay behind.
  nport[0] = 0;
  ASSERT_EQ(au::boxes().size(), 3u);
  EXPECT_EQ(au::boxes()[0].text, "Are you sure you want to delete SHARE1 ?");
  EXPECT_EQ(
      au::boxes()[1].text,
      "Sorry!\nYou cannot delete this share\nIts in one of your portfolios\nDelete the portfolio first");
  EXPECT_EQ(au::boxes()[2].text, "Sorry you cannot delete No data");
  EXPECT_TRUE(share_deleted(1));
  EXPECT_TRUE(share_in_use(2)) << "the held share stays";
}

// ---- the edit dialog

class EditTest : public ShareDialogTest {
 protected:
  // The base empties the store first, then 120 shares fill four pages of 30. Ten days make np 9.
  void SetUp() override {
    ShareDialogTest::SetUp();
    fill(120, 10);
  }
};

// While locked, the value is fixed and the number of shares follows from the price: 50 x 100000 /
// 250 = 20000. The number's field refuses typing then, as it is a result.
TEST_F(EditTest, LockedValueGivesTheNumberOfShares) {
  set_prices(7, np, 250.0f);
  au::on_dialog("SEDIT", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, sedit::kName), "SHARE7");
    EXPECT_TRUE(au::click(dlg, sedit::kLock));
    EXPECT_EQ(bLock, 1);
    EXPECT_TRUE(au::type(dlg, sedit::kValue, "50"));
    EXPECT_FALSE(au::type(dlg, sedit::kNumShares, "1"));  // read-only while locked
    au::click(dlg, sedit::kOk);
  });
  EXPECT_EQ(init_edit(0, 7, 400), 1);
  const int32_t shares = rmb[share_results_record(7)].numShares;
  EXPECT_EQ(shares, 20000);
}

// Dividing 200 by 0.00005 would give a P/E of 4000000. Such an EPS counts as none: the P/E shows
// as 0.00 and the record's EPS becomes 0 even though the dialog is cancelled.
TEST_F(EditTest, TinyEpsShowsNoPeAndIsCleared) {
  const int rec = share_results_record(8);
  ASSERT_GE(rec, 0);
  rmb[rec].years[0].eps = 0.00005f;
  rmb[rec].years[0].dividend = 8.0f;
  set_prices(8, np, 200.0f);
  au::on_dialog("SEDIT", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, sedit::kPE), "0.00");
    EXPECT_EQ(text(dlg, sedit::kYield), "5.00");  // (8 x 100 / 80) / 200 x 100
    au::click(dlg, sedit::kCancel);
  });
  init_edit(0, 8, 400);
  const float eps = rmb[rec].years[0].eps;
  EXPECT_EQ(eps, 0.0f);
}

// scomp returns 0 for a match, as strcmp does. Case is ignored and at least three characters are
// needed, so "ban" matches and "ba" does not. Text that differs from the name or runs beyond its
// end is refused.
TEST(SectorMatch, TypedTextMatchesTheBeginningOfTheName) {
  struct Case {
    const char* typed;
    int result;
  };
  const Case cases[] = {{"ban", 0}, {"BANKS", 0},  {"Banks & Credit", 0},
                        {"ba", 1},  {"bank s", 1}, {"Banks & Credit!", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(scomp(c.typed, "Banks & Credit"), c.result);
  }
}

TEST_F(EditTest, SectorTextThroughTheDialog) {
  d->sector[5] = 40;  // one of the sectors named "UNKNOWN"
  struct Case {
    int slot;
    const char* typed;
    int sector;   // afterwards
    bool closes;  // OK accepted
  };
  // "unk" fits more than one sector. Share 5 is in 40 already and must stay there, not move to the
  // first sector of that name.
  const Case cases[] = {
      {3, "ban", 0, true}, {4, "BANKS", 0, true}, {5, "unk", 40, true}, {6, "ba", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    au::clear_boxes();
    // Sector 12 is none of the expected results, so a change to 0 cannot be mistaken for the
    // starting value.
    d->sector[c.slot] = c.slot == 5 ? 40 : 12;
    const int before = d->sector[c.slot];
    au::queue_box_answer(ui::BoxAnswer::No);
    au::on_dialog("SEDIT", [&](ui::Window dlg) {
      EXPECT_TRUE(au::type(dlg, sedit::kSector, c.typed));
      au::click(dlg, sedit::kOk);
      // A refused sector leaves the dialog open and init_edit waiting. Cancel ends it, which is
      // why that case returns 2 and not 1.
      if (!au::boxes().empty()) au::click(dlg, sedit::kCancel);  // refused: still open
    });
    EXPECT_EQ(init_edit(0, c.slot, 400), c.closes ? 1 : 2);
    EXPECT_EQ(d->sector[c.slot], c.closes ? c.sector : before);
    if (!c.closes) {
      ASSERT_EQ(au::boxes().size(), 1u);
      EXPECT_EQ(au::boxes()[0].text,
                "Sector ba not recognised. Try just 1st 3 letters only. Do you want Help?");
    }
  }
}

// Levels are 16-bit counts of tenths: 5000 would be 50000 and is held at 32767, and the low level
// 12.34 is 123.4 tenths, cut to 123. Row 5 is the newest price and row 4 the one before. The
// untouched 96.6667 must not be replaced by the 96.67 on show.
TEST_F(EditTest, AlarmsAreClampedAndUntouchedPricesKeepTheirPrecision) {
  set_prices(9, np, 96.6667f);
  au::on_dialog("SEDIT", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, sedit::kPrice0 + 5), "96.67");
    au::type(dlg, sedit::kHiAlarm, "5000");
    au::type(dlg, sedit::kLoAlarm, "12.34");
    au::type(dlg, sedit::kPrice0 + 4, "80");
    au::click(dlg, sedit::kOk);
  });
  init_edit(0, 9, 400);
  EXPECT_EQ(Alarm->hiAlarm[9], 32767);
  EXPECT_EQ(Alarm->loAlarm[9], 123);
  EXPECT_FLOAT_EQ(get_pr(9, np), 96.6667f);
  EXPECT_FLOAT_EQ(get_pr(9, np - 1), 80.0f);
  EXPECT_EQ(data_changed, 1);
}

// Levels keep tenths of a penny. A level typed between two tenths is kept on the side that the
// price must pass: a high level of 56.25 is 56.3 (a price of 56.25 has not exceeded it) and a low
// one 56.2 (56.25 has not fallen below it).
TEST_F(EditTest, AlarmLevelsBetweenTwoTenthsAreNotReachedByThePriceTyped) {
  au::on_dialog("SEDIT", [&](ui::Window dlg) {
    au::type(dlg, sedit::kHiAlarm, "56.25");
    au::type(dlg, sedit::kLoAlarm, "56.25");
    au::click(dlg, sedit::kOk);
  });
  // 56.25 is 562.5 tenths: the high level goes up to 563 and the low one down to 562.
  init_edit(0, 9, 400);
  EXPECT_EQ(Alarm->hiAlarm[9], 563);
  EXPECT_EQ(Alarm->loAlarm[9], 562);
  // 120.5 is exactly 1205 tenths, so rounding up must not carry it on to 1206.
  au::on_dialog("SEDIT", [&](ui::Window dlg) {
    au::type(dlg, sedit::kHiAlarm, "120.5");
    au::click(dlg, sedit::kOk);
  });
  init_edit(0, 9, 400);
  EXPECT_EQ(Alarm->hiAlarm[9], 1205) << "a level of whole tenths stays as typed";
}

// Replaces the ten days from SetUp() with three. Rows are then filled from time point 0, and rows
// 3 to 5 stay empty and refuse typing, since a price there would belong to a day that does not
// exist.
TEST_F(EditTest, FewTimePointsShowOnlyThoseThatExist) {
  zero_data();
  fill(3, 3);
  au::on_dialog("SEDIT", [&](ui::Window dlg) {
    for (int i = 0; i < sedit::kDays; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(text(dlg, sedit::kDate0 + i).empty(), i > 2);
      EXPECT_EQ(text(dlg, sedit::kPrice0 + i).empty(), i > 2);
    }
    EXPECT_FALSE(au::type(dlg, sedit::kPrice0 + 4, "5"));
    EXPECT_TRUE(au::scroll(dlg, sedit::kTimeBar, ui::ScrollCode::LineDown));  // nothing to move to
    EXPECT_EQ(text(dlg, sedit::kDate0), date_field_text(d->dates[0]));
    au::click(dlg, sedit::kOk);
  });
  init_edit(0, 1, 400);
  EXPECT_FLOAT_EQ(get_pr(1, 4), 0.0f);
  EXPECT_EQ(np, 2);
}

// Share 5 sits at position 119 - 5 = 114, and 114 / 30 = 3 makes it page 4. The bar steps through
// positions, not slots: position 115 holds slot 4, so the next share is SHARE4.
TEST_F(EditTest, PeListModeFindsTheShareByItsDisplayPosition) {
  for (int i = 0; i < 120; ++i) {  // sorted the other way round
    Alarm->shareAt[i] = static_cast<int16_t>(119 - i);
    Alarm->positionOf[119 - i] = static_cast<int16_t>(i);
  }
  au::on_dialog("SEDIT", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, sedit::kName), "SHARE5");
    EXPECT_EQ(page, 4);  // position 114
    EXPECT_TRUE(au::scroll(dlg, sedit::kShareBar, ui::ScrollCode::LineDown));
    EXPECT_EQ(text(dlg, sedit::kName), "SHARE4");
    au::click(dlg, sedit::kCancel);
  });
  init_edit(0, 5, 400);
}

// A slot with an empty name is no share. The edit is refused with a box and 0 before a dialog is
// made.
TEST_F(EditTest, EmptyShareIsRefused) {
  d2->shareName[6][0] = '\0';
  bool opened = false;
  au::on_dialog("SEDIT", [&](ui::Window dlg) {
    opened = true;
    au::close(dlg);
  });
  EXPECT_EQ(init_edit(0, 6, 400), 0);
  EXPECT_FALSE(opened);
  ASSERT_EQ(au::boxes().size(), 1u);
  EXPECT_EQ(au::boxes()[0].text, "Sorry Cannot List/Edit No data");
}

// Page 3 holds positions 60 to 89, so row 29 is SHARE89 and one step down crosses to page 4. The
// list behind the edit dialog has to turn its page with it, or the two would disagree.
TEST_F(EditTest, ShareBarFromTheLastRowOfPage3OpensPage4) {
  page = 3;
  bool edited = false;
  au::on_dialog("SLIST", [&](ui::Window list) {
    au::on_dialog("SEDIT", [&](ui::Window dlg) {
      edited = true;
      EXPECT_EQ(text(dlg, sedit::kName), "SHARE89");
      EXPECT_TRUE(au::scroll(dlg, sedit::kShareBar, ui::ScrollCode::LineDown));
      EXPECT_EQ(text(dlg, sedit::kName), "SHARE90");
      EXPECT_EQ(page, 4);
      EXPECT_EQ(text(list, slist::kPageNo), "4");
      EXPECT_EQ(text(list, slist::kName0), "SHARE90");
      au::click(dlg, sedit::kCancel);
    });
    au::click(list, slist::kName0 + 29);
    au::click(list, slist::kCancel);
  });
  init_list(0, 301);
  EXPECT_TRUE(edited);
}

// slookup gives the share that owns a record, so a slot number is not a record number. Using the
// slot would show TWELVE PLC here, and falling back on record 0 would show FIFTY PLC or put the
// typed comment there.
TEST_F(EditTest, ShareWithoutRecordShowsNoFactsAndLeavesOthersRecordAlone) {
  slookup[0] = 50;  // record 0 is share 50's; share 11 has none and record 11 is share 12's
  slookup[11] = 12;
  slookup[12] = -1;
  std::strcpy(rmb[11].fullName, "TWELVE PLC");
  std::strcpy(rmb[0].fullName, "FIFTY PLC");
  au::on_dialog("SEDIT", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, sedit::kFullName), "");
    EXPECT_EQ(text(dlg, sedit::kNumShares), "");
    au::type(dlg, sedit::kComment, "notes");
    au::click(dlg, sedit::kOk);
  });
  init_edit(0, 11, 400);
  EXPECT_STREQ(rmb[0].fullName, "FIFTY PLC");
  EXPECT_STREQ(rmb[11].fullName, "TWELVE PLC");
  EXPECT_STREQ(rmb[0].notes, "");
}

// Texts typed into a share whose record holds none keep every character their field takes.
TEST_F(EditTest, LongTextsTypedIntoEmptyFieldsAreKeptWhole) {
  struct Case {
    const char* what;
    int id;
    const char* typed;
    const char* kept;
    const char* (*stored)(const ResultsRecord&);
  };
  // The comment takes 36 characters and the full name 20. Texts of just that length catch a last
  // character lost to the terminator, and the third, with 41, is cut to the 36 that fit.
  const Case cases[] = {
      {"36-character comment", sedit::kComment, "Final dividend up; chairman retiring",
       "Final dividend up; chairman retiring", [](const ResultsRecord& r) { return r.notes; }},
      {"20-character full name", sedit::kFullName, "GRAND METROPOLITAN P", "GRAND METROPOLITAN P",
       [](const ResultsRecord& r) { return r.fullName; }},
      {"longer than the field", sedit::kComment, "Final dividend up; chairman retiring soon",
       "Final dividend up; chairman retiring", [](const ResultsRecord& r) { return r.notes; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int rec = share_results_record(10);
    ASSERT_GE(rec, 0);
    // Both fields are emptied because an earlier case has stored text in this same record.
    std::memset(rmb[rec].notes, 0, sizeof rmb[rec].notes);
    std::memset(rmb[rec].fullName, 0, sizeof rmb[rec].fullName);
    au::on_dialog("SEDIT", [&](ui::Window dlg) {
      EXPECT_TRUE(au::type(dlg, c.id, c.typed));
      au::click(dlg, sedit::kOk);
    });
    EXPECT_EQ(init_edit(0, 10, 400), 1);
    EXPECT_STREQ(c.stored(rmb[rec]), c.kept);
    // The second pass types nothing: a stored text of full length must be shown whole and come
    // through another OK unchanged.
    au::on_dialog("SEDIT", [&](ui::Window dlg) {
      EXPECT_EQ(text(dlg, c.id), c.kept) << "shown again as stored";
      au::click(dlg, sedit::kOk);
    });
    init_edit(0, 10, 400);
    EXPECT_STREQ(c.stored(rmb[rec]), c.kept) << "an unchanged text survives the round trip";
  }
}

// The new share takes slot 120, behind the 120 of fill(). Position 120 is the first row of page 5,
// where the list has to be once the edit is done. Row 5 of the prices is the newest day.
TEST_F(EditTest, AddModeInsertsANamedShareAndCancelGivesTheSlotBack) {
  d->sector[0] = 3;
  au::on_dialog("SEDIT", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, sedit::kName), "");
    EXPECT_EQ(text(dlg, sedit::kSector), "UNKNOWN");
    au::click(dlg, sedit::kOk);  // no name yet: refused, stays open
    EXPECT_TRUE(ui::is_dialog(dlg));
    au::type(dlg, sedit::kName, "NEWCO");
    au::type(dlg, sedit::kSector, "oil");
    au::type(dlg, sedit::kPrice0 + 5, "42");
    au::click(dlg, sedit::kOk);
  });
  au::on_dialog("SLIST", [&](ui::Window list) {
    // The edit dialog opens at once; once it is done the list shows the new share.
    au::wait_idle();
    EXPECT_EQ(page, 5);
    EXPECT_EQ(text(list, slist::kName0), "NEWCO");
    au::click(list, slist::kCancel);
  });
  init_list(0, 600);
  EXPECT_EQ(fullns, 121);
  EXPECT_STREQ(d2->shareName[120], "NEWCO");
  EXPECT_EQ(d->sector[120], 16);
  EXPECT_FLOAT_EQ(get_pr(120, np), 42.0f);
  // No full name was typed, so the record takes over the short name.
  EXPECT_STREQ(rmb[share_results_record(120)].fullName, "NEWCO");
  ASSERT_FALSE(au::boxes().empty());
  EXPECT_EQ(au::boxes()[0].text, "You must put in at least \nthe new Share name");

  // The slot is taken when the dialog opens, so Cancel has to release it: fullns is 121 again and
  // position 121 is empty.
  au::on_dialog("SEDIT", [&](ui::Window dlg) { au::click(dlg, sedit::kCancel); });
  EXPECT_EQ(init_edit(0, 0, 600), 2);
  EXPECT_EQ(fullns, 121);
  EXPECT_EQ(Alarm->shareAt[121], -1);
}

// ---- the results edit dialog, from the edit dialog's Result button

TEST_F(EditTest, ResultsShowSixYearsAndOkStoresTheFields) {
  const int rec = share_results_record(3);
  ASSERT_GE(rec, 0);
  // A reference into the store, so the checks after the dialog see what it wrote.
  ResultsRecord& r = rmb[rec];
  std::snprintf(r.fullName, sizeof r.fullName, "Third Trust");
  r.yearEndMonth = 3;
  r.finalMonth = 6;
  r.interimMonth = 11;
  // The values are year, turnover, profit, EPS, dividend and type. The type has no field in the
  // dialog, so OK must carry the 2 over from the record.
  r.years[0] = {1995, 120.5f, 12.25f, 4.5f, 3.0f, 2};
  r.years[1] = {1990, 99.0f, 9.0f, 3.0f, 2.0f, 0};  // before 1991: shown as zeros
  r.years[7] = {1988, 1.0f, 1.0f, 1.0f, 1.0f, 0};   // beyond the six rows
  r.interimDiv = 1.25f;
  r.finalDiv = 2.0f;
  struct Case {
    const char* what;
    int button;  // 0: the close request
    bool stored;
  };
  // OK comes last because it changes the record. The two cases before it rely on the values set
  // above.
  const Case cases[] = {{"Cancel", resedit::kCancel, false}, {"close", 0, false}, {"OK", resedit::kOk, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data_changed = 0;
    const ResultsRecord before = r;
    au::on_dialog("SEDIT", [&](ui::Window edit) {
      au::on_dialog("RESULTS", [&](ui::Window dlg) {
        EXPECT_EQ(text(dlg, resedit::kShare), "SHARE3");
        EXPECT_EQ(text(dlg, resedit::kFullName), "Third Trust");
        EXPECT_EQ(text(dlg, resedit::kYear0), "1995");
        EXPECT_EQ(text(dlg, resedit::kProfit0), "12.25");
        EXPECT_EQ(text(dlg, resedit::kDividend0), "3.00");
        for (int id : {resedit::kYear0 + 1, resedit::kTurnover0 + 1, resedit::kEps0 + 1})
          EXPECT_EQ(text(dlg, id), id == resedit::kYear0 + 1 ? "0" : "0.00");
        EXPECT_EQ(text(dlg, resedit::kInterimDiv), "1.25");
        EXPECT_EQ(text(dlg, resedit::kFinalDiv), "2.00");
        au::type(dlg, resedit::kYear0 + 2, "1993");
        au::type(dlg, resedit::kTurnover0 + 2, "80.5");
        au::type(dlg, resedit::kFinalDiv, "2.5");
        if (c.button)
          au::click(dlg, c.button);
        else
          au::close(dlg);
      });
      au::click(edit, sedit::kResult);
      // The edit dialog is cancelled in all three cases, so results accepted with OK are kept
      // independently of it.
      au::click(edit, sedit::kCancel);
    });
    init_edit(0, 3, 400);
    if (!c.stored) {
      // Compares the whole record byte by byte, so a change in a field that the dialog does not
      // show is caught too.
      EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);
      EXPECT_EQ(data_changed, 0);
      continue;
    }
    EXPECT_EQ(data_changed, 1);
    EXPECT_EQ(int16_t(r.years[0].year), 1995);
    EXPECT_FLOAT_EQ(ResultsYear(r.years[0]).profit, 12.25f);
    EXPECT_EQ(r.years[0].type, 2) << "the type is not the dialog's";
    EXPECT_EQ(int16_t(r.years[1].year), 0) << "the 1990 row shown as zeros is stored as zeros";
    EXPECT_FLOAT_EQ(ResultsYear(r.years[1]).turnover, 0.0f);
    EXPECT_EQ(int16_t(r.years[2].year), 1993);
    EXPECT_FLOAT_EQ(ResultsYear(r.years[2]).turnover, 80.5f);
    EXPECT_EQ(int16_t(r.years[7].year), 1988) << "items beyond the six rows stay";
    EXPECT_FLOAT_EQ(float(r.finalDiv), 2.5f);
    EXPECT_FLOAT_EQ(float(r.interimDiv), 1.25f);
  }
}

// With no record there is nothing to show and nowhere to store, so OK must drop the typed year
// without borrowing record 11.
TEST_F(EditTest, ResultsOfAShareWithoutARecordShowNothingAndStoreNothing) {
  slookup[11] = 12;  // share 11 has no record, and record 11 is share 12's
  slookup[12] = -1;
  std::snprintf(rmb[11].fullName, sizeof rmb[11].fullName, "TWELVE PLC");
  rmb[11].years[0] = {1995, 5.0f, 1.0f, 1.0f, 1.0f, 0};
  // Copies the bytes of all kSlots records, because a stray write could land in one that belongs
  // to any other share.
  const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(rmb),
                                    reinterpret_cast<uint8_t*>(rmb) + sizeof(ResultsRecord) * kSlots);
  au::on_dialog("RESULTS", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, resedit::kShare), "SHARE11");
    EXPECT_EQ(text(dlg, resedit::kFullName), "");
    EXPECT_EQ(text(dlg, resedit::kYear0), "");
    au::type(dlg, resedit::kYear0, "1996");
    au::click(dlg, resedit::kOk);
  });
  init_results(0, 11);
  EXPECT_EQ(std::memcmp(before.data(), rmb, before.size()), 0);
  EXPECT_EQ(data_changed, 0);
}

// Writes pictures for a person to look at and checks just that they could be saved. SHARE0 and
// SHARE1 get one risen and one fallen price so that both colours appear.
TEST_F(ShareDialogTest, Screenshots) {
  fill(40, 3);
  set_prices(0, 2, 110.0f);
  set_prices(1, 2, 90.0f);
  d2->buySell[2] = 1;
  const char* dir = std::getenv("QUOTIX_SCREENSHOT_DIR");
  const std::string out = dir ? dir : "/tmp";
  au::on_dialog("SLIST", [&](ui::Window list) {
    EXPECT_TRUE(au::capture_png(list, out + "/share_list.png"));
    // The edit dialog's action is set up while the list is open, ahead of the click on SHARE1 that
    // opens it.
    au::on_dialog("SEDIT", [&](ui::Window dlg) {
      EXPECT_TRUE(au::capture_png(dlg, out + "/share_edit.png"));
      au::click(dlg, sedit::kCancel);
    });
    au::click(list, slist::kName0 + 1);
    au::click(list, slist::kCancel);
  });
  init_list(0, 301);
}

}  // namespace
