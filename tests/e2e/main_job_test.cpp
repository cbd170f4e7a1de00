// The main job as a user runs it: scripts/run.sh in a fresh folder against ttxsim on a
// pseudo-terminal, the captured store read back and compared with what ttxsim broadcast.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "capture_check.h"
#include "files/alarm_file.h"
#include "files/data_file.h"
#include "sim/broadcast_manifest.h"
#include "sim/demo_market.h"
#include "store/share_store.h"
#include "support/folder_faults.h"
#include "support/scratch_dir.h"

namespace {

class MainJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<quotix_test::ScratchDir>(quotix_test::ScratchDir::kStay, "quotix-mainjob");
    ASSERT_TRUE(scratch_->ok()) << scratch_->error();
    dir_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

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

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir_ + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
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

  std::unique_ptr<quotix_test::ScratchDir> scratch_;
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
  const std::string log = get("home/autoread.log");
  EXPECT_NE(log.find("Overwriting data for today \nContinue? - Yes"), std::string::npos)
      << "the same day's question was answered by the unattended table";
  // The load of both groups ends with the market indicators of the new day.
  const size_t indicators = log.find("Market Indicators run for 3/5/95\r\n");
  ASSERT_NE(indicators, std::string::npos) << log;
  for (const char* what : {"shares have gone up\r\n", "shares have gone down\r\n",
                           "shares have a new maximum\r\n", "shares have a new minimum\r\n"})
    EXPECT_NE(log.find(what, indicators), std::string::npos) << what;
}

// A history that does not load is never saved over: the capture stops before the download, says
// why in the log and on standard error, and leaves both files byte for byte, run after run.
TEST_F(MainJobTest, AnUnreadableDataFileStopsTheCaptureAndKeepsBothFiles) {
  write_demo_store();
  const std::string home = dir_ + "/home";
  const std::string good = get("home/SLDATA.DAT");
  ASSERT_GT(good.size(), 200000u);
  struct Case {
    const char* name;
    std::string dat;  // what SLDATA.DAT holds
  };
  std::string v6 = good, crowded = good;
  v6[0] = 6;
  crowded[4] = static_cast<char>(3000 & 0xFF);  // ns, the header's share count
  crowded[5] = static_cast<char>(3000 >> 8);
  const Case cases[] = {
      {"cut inside the header", good.substr(0, 5)},
      {"cut inside the share slots", good.substr(0, 8 + 1000 * 268 + 17)},
      {"cut inside the last blocks", good.substr(0, good.size() - 5000)},
      {"version 6", v6},
      {"a header count of 3000", crowded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("home/SLDATA.DAT", c.dat);
    put("home/SLDATA.BAK", good);
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      EXPECT_EQ(run_job("1995-05-02 10:00"), 1) << out_;
      EXPECT_NE(out_.find("shrmgr load ended with status 10"), std::string::npos) << out_;
      EXPECT_NE(out_.find("Capture failed:  data file unreadable"), std::string::npos) << out_;
      EXPECT_NE(get("home/autoread.log").find("Capture not saved: SLDATA.DAT could not be read\r\n"),
                std::string::npos);
      EXPECT_EQ(get("home/autoread.log").find("**Loading Teletext Data**"), std::string::npos)
          << "nothing is downloaded";
      EXPECT_TRUE(get("home/SLDATA.DAT") == c.dat);
      EXPECT_TRUE(get("home/SLDATA.BAK") == good);
    }
    unlink((home + "/autoread.log").c_str());
  }
}

// A missing data file beside its backup is not a new user: nothing is written, and the log says
// how to get the history back.
TEST_F(MainJobTest, AMissingDataFileBesideItsBackupIsNotAFirstRun) {
  write_demo_store();
  const std::string good = get("home/SLDATA.DAT");
  put("home/SLDATA.BAK", good);
  unlink((dir_ + "/home/SLDATA.DAT").c_str());
  EXPECT_EQ(run_job("1995-05-02 10:00"), 1) << out_;
  EXPECT_EQ(out_.find("no share data yet"), std::string::npos) << "not taken for a first run";
  EXPECT_NE(get("home/autoread.log").find("\"Read Backup\""), std::string::npos);
  EXPECT_NE(out_.find("shrmgr load ended with status 10"), std::string::npos) << out_;
  EXPECT_EQ(get("home/SLDATA.DAT"), "") << "no new data file";
  EXPECT_TRUE(get("home/SLDATA.BAK") == good);
}

// A full disk and a read-only folder: the capture fails with its reason and the files of the day
// before stay byte for byte.
TEST_F(MainJobTest, AFullDiskOrAReadOnlyFolderFailsAndKeepsTheFiles) {
  if (!FolderFaults::can_mount()) GTEST_SKIP() << "a full disk needs root to mount a small tmpfs";
  struct Case {
    const char* name;
    bool read_only;
    const char* cause;  // as the log or standard error names it
  };
  const Case cases[] = {{"full disk", false, "SLDATA.DAT: disk full"},
                        {"read-only folder", true, "SLDATA.DAT: read-only file system"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string home = dir_ + "/home";
    ASSERT_EQ(system(("mkdir -p '" + home + "'").c_str()), 0);
    FolderFaults faults;
    ASSERT_TRUE(faults.mount_small_disk(home, 32 << 20));
    write_demo_store();
    ASSERT_EQ(system(("cp '" SOURCE_DIR "'/data/*.* '" + home + "/'").c_str()), 0);
    const std::string dat = get("home/SLDATA.DAT"), alarm = get("home/alarm.dat");
    ASSERT_TRUE(c.read_only ? faults.make_read_only(home) : faults.leave_free(300 << 10));
    EXPECT_EQ(run_job("1995-05-02 10:00"), 1) << out_;
    EXPECT_NE(out_.find("shrmgr load ended with status 15"), std::string::npos) << out_;
    if (c.read_only) {
      EXPECT_NE(out_.find(c.cause), std::string::npos) << "standard error says why: " << out_;
    } else {
      const std::string log = get("home/autoread.log");
      EXPECT_NE(log.find(std::string("Error reading/writing file ") + c.cause), std::string::npos) << log;
      EXPECT_NE(out_.find("Capture failed:  save failed"), std::string::npos) << out_;
    }
    EXPECT_TRUE(get("home/SLDATA.DAT") == dat);
    EXPECT_TRUE(get("home/alarm.dat") == alarm);
    faults.release();
  }
}

// The adapter goes away in the middle of the download (ttxsim killed): the run ends soon after,
// says so once, keeps its files whole and reports the failure in its status.
TEST_F(MainJobTest, AnAdapterLostMidDownloadEndsTheRunWithItsReason) {
  write_demo_store();
  const std::string home = dir_ + "/home";
  ASSERT_EQ(system(("cp '" SOURCE_DIR "'/data/*.* '" + home + "/'").c_str()), 0);
  const std::string before = get("home/SLDATA.DAT");

  // The adapter, as scripts/run.sh starts it.
  int out_pipe[2];
  ASSERT_EQ(pipe(out_pipe), 0);
  const pid_t sim = fork();
  if (sim == 0) {
    dup2(out_pipe[1], 1);
    close(out_pipe[0]);
    execl(BINARY_DIR "/sim/ttxsim", "ttxsim", "--fast", "--speed", "10", static_cast<char*>(nullptr));
    _exit(126);
  }
  close(out_pipe[1]);
  FILE* sim_out = fdopen(out_pipe[0], "r");
  char line[256] = {};
  ASSERT_NE(fgets(line, sizeof line, sim_out), nullptr);
  std::string pty = line;
  ASSERT_EQ(pty.rfind("COM1: ", 0), 0u) << pty;
  pty = pty.substr(6, pty.find('\n') - 6);

  const pid_t prog = fork();
  if (prog == 0) {
    if (chdir(home.c_str()) != 0) _exit(125);
    setenv("TTXGRAB_COM1", pty.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QUOTIX_DATE", "1995-05-02 10:00", 1);
    if (!freopen((dir_ + "/shrmgr.err").c_str(), "w", stderr)) _exit(125);
    execl(BINARY_DIR "/shell/shrmgr", "shrmgr", "load", static_cast<char*>(nullptr));
    _exit(126);
  }
  // A few pages in, the adapter goes.
  for (int i = 0; i < 300 && get("home/autoread.log").find("**Loading Teletext Data**") == std::string::npos;
       ++i)
    usleep(20000);
  sleep(8);  // about half the capture
  kill(sim, SIGKILL);
  waitpid(sim, nullptr, 0);
  fclose(sim_out);
  const auto lost_at = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(prog, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - lost_at > std::chrono::seconds(30)) {
      kill(prog, SIGKILL);
      waitpid(prog, &status, 0);
      FAIL() << "the run did not end within 30 s of losing the adapter";
    }
    usleep(20000);
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 12);
  const std::string log = get("home/autoread.log"), err = get("shrmgr.err");
  EXPECT_NE(log.find("Adapter lost during download\r\n"), std::string::npos) << log;
  EXPECT_NE(err.find("Capture incomplete: adapter lost during download"), std::string::npos) << err;
  size_t comms = 0;
  for (size_t at = err.find("comms error"); at != std::string::npos; at = err.find("comms error", at + 1))
    ++comms;
  EXPECT_LE(comms, 1u) << err;
  // A partial day is saved as the unattended answer says (a slow machine may lose the adapter
  // before the first price: then nothing is saved).
  const bool priced = log.find("(0 shares priced)") == std::string::npos;
  EXPECT_EQ(
      log.find("The download is incomplete.\nSave the prices captured so far? - Yes") != std::string::npos,
      priced)
      << log;
  EXPECT_EQ(get("home/SLDATA.DAT") != before, priced);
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
