// The interactive download through the real program on the offscreen platform, ttxsim as the
// adapter: the download dialog's Cancel pressed as a user does while its share list is open, a
// cancelled overwrite of today that leaves "SLDATA.DAT" as it was, and a completed download
// that Exit asks to save.
#include <cstring>
#include <string>
#include <vector>

#include "capture_check.h"
#include "files/alarm_file.h"
#include "files/data_file.h"
#include "shrmgr_run.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "ttxsim_process.h"

namespace {

constexpr const char* kToday = "1995-05-02 14:00";  // a Tuesday: Teletext 2000 is Monday 1/5/95

class InteractiveDownload : public ShrmgrRun {
 protected:
  void SetUp() override {
    ShrmgrRun::SetUp();
    for (const char* f : {"SHARES.SEQ", "TTXSETUP.INF", "shrmgr.ini", "popular.pag"})
      put(f, quotix_test::read_file(std::string(SOURCE_DIR) + "/data/" + f));
    put("Time.dat", std::string("2/5/95") + '\0');
    pty_ = ttxsim_.start(TTXSIM_PATH, {"--fast", "--speed", "10", "--duration", "900", "--out",
                                       scratch_->file("ttxsim-broadcast.txt")});
    ASSERT_FALSE(pty_.empty()) << "ttxsim did not start";
  }
  void TearDown() override {
    ttxsim_.stop();
    ShrmgrRun::TearDown();
  }

  // The demo shares with prices on the given days (the last ones first captured today, one
  // price typed by hand among them), written as "SLDATA.DAT" and "alarm.dat".
  void write_store(const std::vector<const char*>& days) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_TRUE(alloc_store());
    InitData();
    const int n = place_demo_shares();
    np = static_cast<int16_t>(days.size() - 1);
    for (size_t t = 0; t < days.size(); ++t) {
      d->dates[t] = datetoi(days[t]);
      for (int i = 0; i < n; ++i) set_pr(i, static_cast<int>(t), 100.0f + i + 10.0f * t);
    }
    set_pr(5, np, 123.25f);  // typed by hand
    EXPECT_EQ(pout(files::kSaveV5), 0);
    EXPECT_EQ(AlarmOut(), 0);
    free_store();
    ASSERT_EQ(chdir(cwd), 0);
  }

  std::vector<std::string> env() const {
    return {std::string("QUOTIX_DATE=") + kToday, "TTXGRAB_COM1=" + pty_};
  }

  quotix_test::TtxsimProcess ttxsim_;
  std::string pty_;
};

TEST_F(InteractiveDownload, CancelWhileTheListIsOpenEndsItAndPutsTheOverwrittenDayBack) {
  write_store({"28/4/95", "1/5/95", "2/5/95"});
  // The file as the program itself saves this store: the reference for after the download.
  ASSERT_EQ(run({}, "menu 101\n", env()), 0) << err_;
  const std::string before = get("SLDATA.DAT");
  ASSERT_FALSE(before.empty());

  const std::string script =
      "answer yes\n"
      "dialog SLIST\n"
      "  press TELELINE2 2\n"
      "end\n"
      "menu 205\n"
      "expect-box Overwriting data for today \\nContinue?\n"
      "expect-box Download aborted\n"
      "expect-text Download aborted after\n"
      "expect-status Download aborted after\n"
      "menu 101\n";
  EXPECT_EQ(run({}, script, env()), 0) << err_;
  EXPECT_EQ(err_.find("press TELELINE2 2"), std::string::npos) << err_;
  const std::string after = get("SLDATA.DAT");
  EXPECT_EQ(after.size(), before.size());
  EXPECT_TRUE(after == before) << "the aborted download changed the saved store";
}

TEST_F(InteractiveDownload, ACompletedDownloadIsAChangeThatExitAsksToSave) {
  put("SHARES.SEQ", "! One page of today's prices\n*4\n1,222,2\n");
  write_store({"28/4/95", "1/5/95"});
  const std::string script =
      "menu 202\n"
      "expect-text Loaded 1 of 1 pages\n"
      "answer yes\n"
      "menu 104\n";
  EXPECT_EQ(run({}, script, env()), 0) << err_;
  CaptureCheck c;
  std::string error;
  ASSERT_TRUE(check_capture(dir_, nullptr, {}, &c, &error)) << error;
  EXPECT_EQ(c.date, "1995-05-02") << "Exit asked, and Yes saved today's prices";
  EXPECT_GT(c.priced, 0);
}

}  // namespace
