// The main job as a user runs it: scripts/run.sh in a fresh folder against ttxsim on a
// pseudo-terminal, the captured store read back and compared with what ttxsim broadcast.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "capture_check.h"
#include "files/alarm_file.h"
#include "files/data_file.h"
#include "sim/broadcast_manifest.h"
#include "sim/demo_market.h"
#include "store/share_store.h"

namespace {

class MainJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quotix-mainjob-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (!HasFailure()) {
      const std::string cmd = "rm -rf '" + dir_ + "'";
      ASSERT_EQ(system(cmd.c_str()), 0);
    } else {
      std::fprintf(stderr, "kept %s\n", dir_.c_str());
    }
  }

  // Runs the main job with the day both programs take as today; its output goes to out_.
  // Returns the exit status.
  int run_job(const std::string& date) {
    const std::string cmd = "cd '" + dir_ +
                            "' && QUOTIX_NO_BUILD=1 QUOTIX_BUILD_DIR='" BINARY_DIR "' QUOTIX_HOME='" + dir_ +
                            "/home' QUOTIX_DATE='" + date + "' '" SOURCE_DIR "/scripts/run.sh' >run.out 2>&1";
    const int status = system(cmd.c_str());
    out_ = get("run.out");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string get(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Reads the store back and compares it with the manifest of the last run.
  CaptureCheck check() {
    CaptureCheck c;
    sim::BroadcastManifest m;
    EXPECT_TRUE(sim::read_manifest(dir_ + "/home/ttxsim-broadcast.txt", &m)) << out_;
    std::string error;
    EXPECT_TRUE(check_capture(dir_ + "/home", &m, requested_pages(dir_ + "/home/SHARES.SEQ"), &c, &error))
        << error;
    return c;
  }

  // The download is a later piece of the program: without it there is nothing to compare.
  bool no_download() const {
    return get("home/autoread.log").find("Teletext download is not available in this version") !=
           std::string::npos;
  }
  // The first run needs the Share Lists command to take the retrieved names in.
  bool no_share_lists() const { return out_.find("menu 806: failed") != std::string::npos; }

  // A working folder whose store already knows every share of the demo market, by the names the
  // pages show, with no prices yet (as a user who typed the list in would have).
  void write_demo_store() {
    const std::string home = dir_ + "/home";
    ASSERT_EQ(system(("mkdir -p '" + home + "'").c_str()), 0);
    ASSERT_TRUE(::write_demo_store(home));
  }

  // The capture stored exactly what went on air, for every requested page and sub-page.
  void expect_broadcast_captured(const CaptureCheck& c, const std::string& day) {
    EXPECT_EQ(c.date, day);
    EXPECT_GT(c.prices_checked, 0);
    for (const std::string& m : c.mismatches) ADD_FAILURE() << m;
    EXPECT_GT(c.pages_sent, 0);
    EXPECT_EQ(c.pages_read, c.pages_sent);
    EXPECT_EQ(c.subpages_read, c.subpages_sent);
    EXPECT_GT(c.shares, 0);
    EXPECT_EQ(c.priced, c.shares) << "every share the broadcast carries today has today's price";
  }

  std::string dir_;
  std::string out_;
};

// A fresh folder: the shares come from the broadcast, then the day's capture stores exactly the
// prices that went on air, for every page of the sequence; the log tells the unattended story.
TEST_F(MainJobTest, FreshFolderCapturesThePricesThatWereBroadcast) {
  const int status = run_job("1995-05-02 10:00");
  if (no_download()) GTEST_SKIP() << "this build has no teletext download";
  if (no_share_lists()) GTEST_SKIP() << "this build has no Share Lists command for the first run";
  ASSERT_EQ(status, 0) << out_;
  const CaptureCheck c = check();
  expect_broadcast_captured(c, "1995-05-02");

  const std::string log = get("home/autoread.log");
  EXPECT_NE(log.find("Auto Load on 2/5/95\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("**Loading Teletext Data**\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Save " + std::to_string(c.shares) + " shares each with " +
                     std::to_string(c.time_point) + " time points\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(out_.find("Date captured:   1995-05-02"), std::string::npos) << out_;
  EXPECT_NE(out_.find("SLDATA.DAT:      " + dir_ + "/home/SLDATA.DAT"), std::string::npos) << out_;
}

// Again the same day: nothing is asked and today's time point is captured again; the next
// working day adds one.
TEST_F(MainJobTest, SameDayOverwritesAndTheNextDayAddsATimePoint) {
  write_demo_store();
  const int first = run_job("1995-05-02 10:00");
  if (no_download()) GTEST_SKIP() << "this build has no teletext download";
  ASSERT_EQ(first, 0) << out_;
  EXPECT_EQ(out_.find("no share data yet"), std::string::npos) << "a store with shares is not refilled";
  const CaptureCheck day1 = check();
  expect_broadcast_captured(day1, "1995-05-02");

  struct Case {
    const char* name;
    const char* date;
    int added;  // time points added by this run
  };
  const Case cases[] = {{"same day", "1995-05-02 11:30", 0}, {"next day", "1995-05-03 10:00", 1}};
  int before = day1.time_points;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(run_job(k.date), 0) << out_;
    const CaptureCheck c = check();
    EXPECT_EQ(c.time_points, before + k.added);
    expect_broadcast_captured(c, std::string(k.date).substr(0, 10));
    before = c.time_points;
  }
  EXPECT_NE(get("home/autoread.log").find("Overwriting data for today \nContinue? - Yes"), std::string::npos)
      << "the same day's question was answered by the unattended table";
}

// A capture that brings no prices is a failure with its reason, never a success.
TEST_F(MainJobTest, ACaptureWithoutPricesFailsWithItsReason) {
  struct Case {
    const char* name;
    const char* prepare;  // shell commands run in the working folder first
    const char* reason;
  };
  const Case cases[] = {
      {"no adapter where COM1 points", "true", "no adapter"},
      {"no page sequence", "rm SHARES.SEQ", "no page sequence"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string home = dir_ + "/" + k.name;
    const std::string cmd = "mkdir -p '" + home + "' && cp '" SOURCE_DIR "'/data/* '" + home + "/' && cd '" +
                            home + "' && " + k.prepare + " && TTXGRAB_COM1='" + dir_ +
                            "/no-such-port' '" BINARY_DIR "/shell/shrmgr' load >shrmgr.out 2>&1; '" BINARY_DIR
                            "/tests/e2e/capture_summary' . >summary.out";
    const int status = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string summary = get(std::string(k.name) + "/summary.out");
    EXPECT_EQ(WEXITSTATUS(status), 1) << summary;
    EXPECT_NE(summary.find(std::string("Capture failed:  ") + k.reason), std::string::npos) << summary;
  }
}

}  // namespace
