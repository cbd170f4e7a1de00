// The timer tick's order, the daily schedule through the tick, and the rename of the day's names.
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "platform/sys/clock.h"
#include "store/dates.h"
#include "support/scratch_dir.h"

namespace {

// The hooks write their names here, so a test can check both which of them ran and in what order.
std::vector<std::string> g_events;

}  // namespace

class TimerTickTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    g_events.clear();
    // The real load is replaced by one that checks the tick's state at the moment it is called.
    autodload_load = [] {
      g_events.push_back("load");
      // The load runs inside the tick's guard, after the pointer watch has cleared bDial.
      EXPECT_EQ(bLoading, 1);
      EXPECT_EQ(bDial, 0);
    };
    tick_tele_refresh = [](ui::Window) { g_events.push_back("tele"); };
  }
  platform::ScopedFakeClock clock_;
};

TEST_F(TimerTickTest, OneTickCountsWatchesClearsBDialLoadsThenRefreshes) {
  point_at(24 * cw + 26, 10);
  // The pointer is watched once in ten ticks. From 9 the next tick reaches 10 and runs the watch,
  // which bDial suppresses this once.
  TimCnt = 9;
  bDial = 1;  // a dialog was idle: no tip this second even over a button
  TimerTick(main_);
  EXPECT_EQ(TimCnt, 10);
  EXPECT_EQ(hwndTip, 0u);
  EXPECT_EQ(bDial, 0);
  // Ten more ticks bring TimCnt to 20 and the next watch. bDial is clear by now, so the tip
  // appears.
  for (int i = 0; i < 10; ++i) TimerTick(main_);
  EXPECT_NE(hwndTip, 0u);  // the next second, with no dialog idle

  clock_->set_local_time(1995, 5, 3, 20);  // a Wednesday evening
  bDaily = 1;
  lastddate = datetoi("2/5/95");
  bTele = 1;
  // A value other than 0 keeps the tick from taking the window as just switched on and changing
  // its size.
  FirstTime = 5;
  TimerTick(main_);
  EXPECT_EQ(bLoading, 0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"load", "tele"}));
  EXPECT_EQ(FirstTime, 6);
  EXPECT_EQ(lastddate, datetoi("3/5/95"));
}

TEST_F(TimerTickTest, ALoadAlreadyStartingIsNotStartedAgain) {
  clock_->set_local_time(1995, 5, 3, 20);
  bDaily = 1;
  lastddate = datetoi("2/5/95");
  // The load's dialogs let timer ticks through. Without this guard a tick could start a second
  // load inside the first, as lastddate may still show the load as due.
  bLoading = 1;  // a tick arriving inside the load's own dialogs
  TimerTick(main_);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(TimerTickTest, TheTeletextRefreshTogglesTheSizeOnceAndHonoursTheStopFlag) {
  ui::show_window(main_, true);
  bTele = 1;
  FirstTime = 0;  // just switched on
  const bool was_max = ui::is_maximized(main_);
  TimerTick(main_);
  // The size is compared with its state before the tick, as the tick toggles it and does not set a
  // fixed one.
  EXPECT_NE(ui::is_maximized(main_), was_max);
  TimerTick(main_);
  EXPECT_NE(ui::is_maximized(main_), was_max);  // only the first tick changes the size
  EXPECT_EQ(FirstTime, 2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"tele", "tele"}));

  // Switched off: one more size change, no refresh, the stop flag cleared.
  g_events.clear();
  bTele = 0;
  // Closing sets this flag along with bTele = 0. FirstTime 0 again marks the first tick after the
  // change.
  bStopTele = 1;
  FirstTime = 0;
  TimerTick(main_);
  EXPECT_EQ(ui::is_maximized(main_), was_max);
  EXPECT_EQ(bStopTele, 0);
  EXPECT_TRUE(g_events.empty());

  bTele = 1;
  FirstTime = 30000;
  TimerTick(main_);
  // The counter starts over at 1, not 0, since 0 would toggle the window's size again in the
  // middle of a session.
  EXPECT_EQ(FirstTime, 1);
}

struct ScheduleCase {
  const char* name;
  bool t2000;
  int year, month, day, hour;
  bool loads;
};

TEST_F(TimerTickTest, TheDailyScheduleLoadsOnWorkingDaysInsideItsHours) {
  // 1 May 1995 was a Monday.
  const ScheduleCase cases[] = {
      {"evening, Wednesday 20:00", false, 1995, 5, 3, 20, true},
      {"evening, Wednesday 19:00", false, 1995, 5, 3, 19, true},
      {"evening, Wednesday 23:00", false, 1995, 5, 3, 23, true},
      {"evening, Wednesday 18:00", false, 1995, 5, 3, 18, false},
      {"evening, Wednesday 09:00", false, 1995, 5, 3, 9, false},
      {"evening, Monday 20:00", false, 1995, 5, 1, 20, true},
      {"evening, Friday 20:00", false, 1995, 5, 5, 20, true},
      {"evening, Saturday 20:00", false, 1995, 5, 6, 20, false},
      {"evening, Sunday 20:00", false, 1995, 5, 7, 20, false},
      {"T2000, Saturday 07:00", true, 1995, 5, 6, 7, true},
      {"T2000, Tuesday 00:00", true, 1995, 5, 2, 0, true},
      {"T2000, Tuesday 12:00", true, 1995, 5, 2, 12, true},
      {"T2000, Tuesday 13:00", true, 1995, 5, 2, 13, false},
      {"T2000, Tuesday 20:00", true, 1995, 5, 2, 20, false},
      {"T2000, Monday 07:00", true, 1995, 5, 1, 7, false},
      {"T2000, Sunday 07:00", true, 1995, 5, 7, 7, false},
      {"evening, Wednesday 20:00 in 2000", false, 2000, 5, 3, 20, true},
      {"T2000, Monday 07:00 in 2000", true, 2000, 5, 1, 7, false},
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_events.clear();
    clock_->set_local_time(c.year, c.month, c.day, c.hour);
    bDaily = 1;
    bT2000Daily = c.t2000 ? 1 : 0;
    // Set anew for each case, because a load moves it to today and would block the next one.
    lastddate = PreviousDay(Gettime(), -1);
    const DayNumber before = lastddate;
    TimerTick(main_);
    EXPECT_EQ(g_events.size(), c.loads ? 1u : 0u);
    // A tick that does not load must leave the date alone, or a load due later that day would be
    // lost.
    EXPECT_EQ(lastddate, c.loads ? Gettime() : before);
  }
}

TEST_F(TimerTickTest, ADayIsLoadedOnceAndTheNextWorkingDayAgain) {
  clock_->set_local_time(1995, 5, 3, 19, 30);
  bDaily = 1;
  // A Friday. Monday and Tuesday were missed as well, yet Wednesday brings a single load: missed
  // days are not made up.
  lastddate = datetoi("28/4/95");
  for (int i = 0; i < 50; ++i) TimerTick(main_);
  // Still the same day and inside the hours, so it is lastddate that holds back these 50 ticks.
  clock_->set_local_time(1995, 5, 3, 23, 59);
  for (int i = 0; i < 50; ++i) TimerTick(main_);
  EXPECT_EQ(g_events.size(), 1u);
  EXPECT_NE(text_window().find("Auto Load on 3/5/95\r\n"), std::string::npos);

  clock_->set_local_time(1995, 5, 4, 19, 0);
  bCheckCRC = 0;
  TimerTick(main_);
  EXPECT_EQ(g_events.size(), 2u);
  EXPECT_NE(text_window().find("Auto Load with CRC off on 4/5/95\r\n"), std::string::npos);
}

TEST_F(TimerTickTest, WithoutADateOfTheLastSaveOrInInteractiveModeNothingLoads) {
  // Wednesday 20:00 lies inside the schedule, so each of the three ticks is stopped by its own
  // condition alone.
  clock_->set_local_time(1995, 5, 3, 20);
  bDaily = 1;
  lastddate = 0;  // no "Time.dat"
  TimerTick(main_);
  bDaily = 0;
  lastddate = datetoi("2/5/95");
  TimerTick(main_);
  bDaily = 1;
  lastddate = datetoi("3/5/95");  // already loaded (or saved) today
  TimerTick(main_);
  EXPECT_TRUE(g_events.empty());
}

// The rename of "snames.nnn" in a fresh working folder.
class SnamesRename : public quotix_test::ScratchDirTest {
 protected:
  void SetUp() override {
    quotix_test::ScratchDirTest::SetUp();
    // A bare hidden window is enough here, as these tests need nothing but a text window to
    // receive the log.
    main_ = ui::create_window([](ui::Window, ui::Msg, ui::WParam, ui::LParam) -> ui::LParam { return 0; },
                              "log", {0, 0, 400, 300}, 0, 0, ui::kHidden);
    hwndTextWin = ui::create_control(main_, ui::ControlKind::MultiEdit, kIdTextWin, "", {0, 0, 400, 300});
  }
  void TearDown() override {
    ui::destroy_window(main_);
    // The control went with its parent, so the global must not keep the dead handle.
    hwndTextWin = 0;
    quotix_test::ScratchDirTest::TearDown();
  }
  std::string log() const { return ui::get_text(hwndTextWin); }
  static bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }
  ui::Window main_ = 0;
};

// The short form is the long name's stem cut to six characters: "T4a7a95" becomes "T4a7a9", and
// "T12a12a95" loses its year altogether. Dates in different years can therefore share a short
// name.
TEST_F(SnamesRename, DatedNamesKeepTheShortFormAndTheWholeDate) {
  const struct {
    const char* date;
    const char* short_name;
    const char* long_name;
  } cases[] = {
      {"4/7/95", "T4a7a9.D", "T4a7a95.D"},
      {"12/12/95", "T12a12.D", "T12a12a95.D"},
      {"1/1/100", "T1a1a1.D", "T1a1a100.D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(snames_short_name(datetoi(c.date)), c.short_name);
    EXPECT_EQ(snames_long_name(datetoi(c.date)), c.long_name);
  }
}

TEST_F(SnamesRename, AFreeShortNameIsUsed) {
  put("snames.nnn", "today");
  EXPECT_EQ(rename_snames(datetoi("4/7/95")), "T4a7a9.D");
  EXPECT_EQ(get("T4a7a9.D"), "today");
  EXPECT_FALSE(exists("snames.nnn"));
  EXPECT_EQ(log(), "");
}

TEST_F(SnamesRename, ATakenShortNameLeavesLastYearsFileAndUsesTheWholeDate) {
  put("T4a7a9.D", "a year ago");
  put("snames.nnn", "today");
  // 4/7/96 also shortens to "T4a7a9", which is taken, so the name with the full year is used.
  EXPECT_EQ(rename_snames(datetoi("4/7/96")), "T4a7a96.D");
  EXPECT_EQ(get("T4a7a96.D"), "today");
  EXPECT_EQ(get("T4a7a9.D"), "a year ago");
  EXPECT_EQ(log(), "");
}

TEST_F(SnamesRename, AFailedRenameIsReportedAndOverwritesNothing) {
  put("T4a7a9.D", "a year ago");
  // With the long name taken too there is nothing left to try. The result is an empty name, and
  // all three files stay as they were.
  put("T4a7a96.D", "earlier today");
  put("snames.nnn", "today");
  EXPECT_EQ(rename_snames(datetoi("4/7/96")), "");
  EXPECT_EQ(log(), "Could not rename snames.nnn to T4a7a96.D\r\n");
  EXPECT_EQ(get("T4a7a96.D"), "earlier today");
  EXPECT_EQ(get("snames.nnn"), "today");

  ui::set_text(hwndTextWin, "");
  ASSERT_EQ(remove("snames.nnn"), 0);  // the download recorded no names
  EXPECT_EQ(rename_snames(datetoi("5/7/96")), "");
  // The short name is free this time, so the message names it and not the long one.
  EXPECT_EQ(log(), "Could not rename snames.nnn to T5a7a9.D\r\n");
}

TEST_F(SnamesRename, TheDailyLoadRenamesTheNamesItRecorded) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(1995, 7, 4, 20);  // a Tuesday
  lastddate = datetoi("3/7/95");
  bT2000Daily = 0;
  // Stands in for a download that records the day's names. Autodload is expected to rename them
  // once the load returns.
  autodload_load = [] { put("snames.nnn", "names of the day"); };
  Autodload();
  // The hook is global and would otherwise write this file in later tests too.
  autodload_load = nullptr;
  EXPECT_EQ(get("T4a7a9.D"), "names of the day");
  EXPECT_EQ(lastddate, datetoi("4/7/95"));
  lastddate = 0;
}

TEST_F(TimerTickTest, TheTimerTicksAtItsPeriodUntilStopped) {
  point_at(0, 0);
  ASSERT_TRUE(StartTim());
  TimCnt = 0;
  // The extra 50 ms put the check halfway between the tenth and the eleventh tick, so a small
  // delay does not change the count.
  ui::run_for(1050);
  EXPECT_EQ(TimCnt, 10);  // 100 ms
  ASSERT_TRUE(set_tim_period(kDownloadPeriodMs));
  TimCnt = 0;
  ui::run_for(155);
  // A period of 15 ms fits this count: the tenth tick comes at 150 ms, and the eleventh not before
  // 165.
  EXPECT_EQ(TimCnt, 10);  // a progress dialog's shorter period
  StopTim();
  TimCnt = 0;
  ui::run_for(1000);
  EXPECT_EQ(TimCnt, 0);
}
