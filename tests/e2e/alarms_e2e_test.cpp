// Whole-program runs of the alarms: the two menu commands on the sample store, and the alarms
// after a download from ttxsim, interactive and in the single auto-load mode.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "capture_check.h"
#include "shrmgr_run.h"
#include "sim/demo_market.h"
#include "ttxsim_process.h"

namespace {

constexpr int kBelowBuyPrice = 0, kRise = 3, kRisePercent = 4, kFall = 5, kFallPercent = 6, kHighAlarm = 13,
              kToWindow = 16, kToDialog = 17;

class AlarmRunTest : public ShrmgrRun {
 protected:
  void TearDown() override {
    ttxsim_.stop();
    ShrmgrRun::TearDown();
  }

  // Loads the folder's "SLDATA.DAT" and "alarm.dat", lets change alter the store and saves both.
  void edit_store(const std::function<void()>& change) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_TRUE(alloc_store());
    InitData();
    EXPECT_EQ(pbin(files::kLoadV5), 0);
    EXPECT_EQ(AlarmIn(), 0);
    change();
    EXPECT_EQ(pout(files::kSaveV5), 0);
    EXPECT_EQ(AlarmOut(), 0);
    free_store();
    ASSERT_EQ(chdir(cwd), 0);
  }

  // The sample store with alarms for a rise or a fall of more than 15 %.
  void write_sample_store_with_movers_alarm() {
    write_sample_store();
    edit_store([] {
      Alarm->alarmSettings[kRise] = Alarm->alarmSettings[kFall] = 1;
      Alarm->alarmSettings[kRisePercent] = Alarm->alarmSettings[kFallPercent] = 15;
      Alarm->alarmSettings[kToWindow] = 0;
    });
  }

  // A folder for a download of the first price page: the demo shares priced on Friday 28/4/95
  // and Monday 1/5/95 alike,
  // the first of them held in portfolio 1, bought far above any price it has; the alarm options
  // given.
  void make_download_folder(bool to_window, bool to_dialog, bool zero_price_alarm) {
    for (const char* f : {"TTXSETUP.INF", "shrmgr.ini", "popular.pag"})
      put(f, quotix_test::read_file(std::string(SOURCE_DIR) + "/data/" + f));
    put("SHARES.SEQ", "! The first price page of channel 1\n1,221,3\n");
    put("Time.dat", std::string("1/5/95") + '\0');
    ASSERT_TRUE(write_demo_store(dir_));
    const std::vector<double> monday = sim::demo_prices({1995, 5, 1});
    held_ = sim::demo_shares()[0].name;
    edit_store([&] {
      np = 1;
      d->dates[0] = rdat(28, 4, 95);
      d->dates[1] = rdat(1, 5, 95);
      for (size_t s = 0; s < monday.size(); ++s)
        for (int t = 0; t <= np; ++t) set_pr(static_cast<int>(s), t, static_cast<float>(monday[s]));
      d->holdShare[0][0] = 0;
      d->holdBuyPrice[0][0] = 1e6f;
      nport[0] = 1;
      Alarm->alarmSettings[kBelowBuyPrice] = 1;
      Alarm->alarmSettings[kToWindow] = to_window;
      Alarm->alarmSettings[kToDialog] = to_dialog;
      Alarm->zeroPriceAlarm = zero_price_alarm;
    });
  }
  std::string held_line() const {
    char line[64];
    std::snprintf(line, sizeof line, "%-10s Fell below buy price", held_.c_str());
    return line;
  }

  void start_adapter() {
    pty_ = ttxsim_.start(TTXSIM_PATH, {"--fast", "--speed", "10", "--duration", "900", "--out",
                                       scratch_->file("ttxsim-broadcast.txt")});
    ASSERT_FALSE(pty_.empty()) << "ttxsim did not start";
  }
  std::vector<std::string> env() const { return {"QUOTIX_DATE=1995-05-02 14:00", "TTXGRAB_COM1=" + pty_}; }

  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  quotix_test::TtxsimProcess ttxsim_;
  std::string pty_;
  std::string held_;
};

constexpr const char* kMovers =
    "ALPHA        Rose 21.00 %\\nBRAVO        Rose 20.00 %\\nCHARLIE      Fell 20.00 %\\n"
    "DELTA        Fell 21.00 %";

// Check Alarms lists the risers and fallers; a line opens its share and the dialog stays.
TEST_F(AlarmRunTest, CheckAlarmsListsTheMoversAndOpensTheirShares) {
  write_sample_store_with_movers_alarm();
  const std::string script = std::string("dialog ALARMDISP\n") +
                             "  expect-entries 804\n"
                             "  expect-entries 905 " +
                             kMovers +
                             "\n"
                             "  dialog SEDIT\n"
                             "    expect 102 CHARLIE\n"
                             "    click 2\n"
                             "  end\n"
                             "  select 905 2\n"
                             "  expect-entries 905 " +
                             kMovers +
                             "\n"
                             "  click 1\n"
                             "end\n"
                             "menu 506\n"
                             "expect-boxes 0\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

// A changed setting is a change to save: the question comes at exit, and the setting is there
// after a restart.
TEST_F(AlarmRunTest, ASetUpChangeIsSavedAtExitAndKept) {
  write_sample_store_with_movers_alarm();
  const std::string change =
      "dialog ALARMS\n"
      "  expect-checked 1160 0\n"
      "  click 1160\n"
      "  type 1170 35\n"
      "  click 1\n"
      "end\n"
      "menu 505\n"
      "answer yes\n"
      "menu 104\n"
      "expect-shown You may need to save the data.\\nSave Now?\n";
  EXPECT_EQ(run({}, change), 0) << err_;
  with_saved_store([] {
    EXPECT_EQ(Alarm->alarmSettings[15], 1);
    EXPECT_EQ(Alarm->alarmSettings[18], 35);
  });
  const std::string check =
      "dialog ALARMS\n"
      "  expect-checked 1160 1\n"
      "  expect 1170 35\n"
      "  click 2\n"
      "end\n"
      "menu 505\n"
      "menu 104\n"
      "expect-not-shown You may need to save the data.\\nSave Now?\n";
  EXPECT_EQ(run({}, check), 0) << err_;
}

// The toolbar's Alarms button offers both commands.
TEST_F(AlarmRunTest, TheToolbarButtonOffersSetUpAndCheck) {
  write_sample_store_with_movers_alarm();
  const std::string script = std::string("dialog ALARMDISP\n  expect-entries 905 ") + kMovers +
                             "\n  click 1\nend\npopup 506\nbutton 35\n"
                             "dialog ALARMS\n  expect-checked 1120 1\n  click 2\nend\npopup 505\nbutton 35\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

// After a download of part of the shares: to the window, the lines with the Teletext 400 notice
// and without the shares that have no price; to the dialog, the dialog after the download.
TEST_F(AlarmRunTest, AfterADownloadTheAlarmsGoToTheWindowOrTheDialog) {
  start_adapter();
  make_download_folder(true, false, true);
  const std::string window =
      "menu 202\n"
      "expect-text Teletext 400 shares present select that Group\\r\\n\n"
      "expect-text " +
      held_line() +
      "\\r\\n\n"
      "expect-no-text No price found\n";
  EXPECT_EQ(run({}, window, env()), 0) << err_;

  dir_ = scratch_->file("dialog");
  ASSERT_EQ(mkdir(dir_.c_str(), 0755), 0);
  make_download_folder(false, true, false);
  const std::string dialog =
      "dialog ALARMDISP\n"
      "  expect-entries 804 " +
      held_line() +
      "\n"
      "  click 1\n"
      "end\n"
      "menu 202\n"
      "expect-no-text Portfolio Stoploss\n";
  EXPECT_EQ(run({}, dialog, env()), 0) << err_;
}

// The single auto-load with both options on: nobody can close a dialog, so the lines go once to
// the log, before the market indicators, and the program ends by itself.
TEST_F(AlarmRunTest, TheSingleAutoLoadLogsTheAlarmsOnce) {
  start_adapter();
  make_download_folder(true, true, true);
  EXPECT_EQ(wait_exit(start({"load"}, "", env()), 120000), 0) << err_ << get("autoread.log");
  const std::string log = get("autoread.log");
  EXPECT_EQ(count(log, held_line() + "\r\n"), 1u) << log;
  const size_t indicators = log.find("Market Indicators run for");
  ASSERT_NE(indicators, std::string::npos) << log;
  EXPECT_LT(log.find(held_line()), indicators);
}

// The pictures of docs/, as the program draws them: QUOTIX_SCREENSHOT_DIR=docs keeps them there.
TEST_F(AlarmRunTest, Screenshots) {
  const char* env = std::getenv("QUOTIX_SCREENSHOT_DIR");
  const std::string out = env ? env : dir_;
  write_sample_store();
  // Shares alarms for the risers and fallers; ECHO held, bought above today's price.
  edit_store([] {
    Alarm->alarmSettings[kRise] = Alarm->alarmSettings[kFall] = 1;
    Alarm->alarmSettings[kRisePercent] = Alarm->alarmSettings[kFallPercent] = 15;
    Alarm->alarmSettings[kBelowBuyPrice] = 1;
    d->holdShare[0][0] = 4;
    d->holdBuyPrice[0][0] = 110.0f;
    nport[0] = 1;
    Alarm->hiAlarm[5] = 990;
    Alarm->alarmSettings[kHighAlarm] = 1;
  });
  const std::string script =
      "dialog ALARMS\n  capture " + out + "/alarms_setup.png\n  click 2\nend\nmenu 505\n" +
      "dialog ALARMDISP\n  capture " + out + "/alarms_display.png\n  click 1\nend\nmenu 506\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  for (const char* png : {"alarms_setup.png", "alarms_display.png"}) {
    struct stat st;
    EXPECT_EQ(stat((out + "/" + png).c_str(), &st), 0) << png;
  }
}

}  // namespace
