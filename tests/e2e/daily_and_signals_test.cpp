// Whole-program runs of the daily mode and of the close-down on SIGTERM and SIGINT: shrmgr
// headless in a working folder made from data/, ttxsim as the adapter on a pseudo-terminal, a
// fake date through QUOTIX_DATE; the files read back afterwards.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "capture_check.h"
#include "shrmgr_run.h"
#include "store/groups.h"
#include "ttxsim_process.h"

namespace {

// One page of two sub-pages of the demo broadcast: a daily load takes a few cycles.
constexpr const char* kShortSequence = "! One page of today's prices\n*4\n1,222,2\n";

std::vector<std::string> folder_names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  return names;
}

class Unattended : public ShrmgrRun {
 protected:
  void TearDown() override {
    ttxsim_.stop();
    ShrmgrRun::TearDown();
  }

  // A working folder of its own (a sub-folder of the scratch folder, which dir_ then names): the
  // sample configuration, the demo shares with no prices, "Time.dat" of the day before the first
  // test day, and the page sequence given ("" keeps the sample one).
  void make_folder(const std::string& name, const std::string& sequence) {
    dir_ = scratch_->file(name);
    ASSERT_EQ(mkdir(dir_.c_str(), 0755), 0) << dir_;
    for (const char* f : {"SHARES.SEQ", "TTXSETUP.INF", "shrmgr.ini", "popular.pag"})
      put(f, quotix_test::read_file(std::string(SOURCE_DIR) + "/data/" + f));
    if (!sequence.empty()) put("SHARES.SEQ", sequence);
    ASSERT_TRUE(write_demo_store(dir_));
    put("Time.dat", std::string("1/5/95") + '\0');
  }

  // The simulator, ten times as fast as on air (the demo cycle in 1.6 s) unless told otherwise.
  void start_adapter(const std::string& speed = "10") {
    pty_ = ttxsim_.start(TTXSIM_PATH, {"--fast", "--speed", speed, "--duration", "900", "--out",
                                       scratch_->file("ttxsim-broadcast.txt")});
    ASSERT_FALSE(pty_.empty()) << "ttxsim did not start";
  }

  std::vector<std::string> env(const std::string& date) const {
    return {"QUOTIX_DATE=" + date, "TTXGRAB_COM1=" + pty_};
  }

  // Sends the signal and waits at most limit_ms for the program to end.
  int stop_with(pid_t pid, int sig, int limit_ms) {
    kill(pid, sig);
    return wait_exit(pid, limit_ms);
  }

  // Waits until autoread.log holds the text; false after limit_ms.
  bool wait_for_log(const std::string& text, int limit_ms) const {
    for (int waited = 0; waited < limit_ms; waited += 20) {
      if (get("autoread.log").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  quotix_test::TtxsimProcess ttxsim_;
  std::string pty_;
};

// Inside its hours on a working day the daily mode loads once and renames the day's names file;
// asked to close (SIGTERM) it saves as File, Exit does, answering the question to save Yes, and
// "Time.dat" then holds the day. Started again the same day it does not load, and a script line
// ends it without writing anything.
TEST_F(Unattended, TheDailyModeLoadsOnceOnAWorkingDayAndSavesWhenClosed) {
  start_adapter();
  struct Case {
    const char* mode;
    const char* date;  // a Tuesday, inside the mode's hours
    const char* announced;
    const char* prices_of;  // before 9:00 the pages still carry the previous trading day's prices
  };
  const Case cases[] = {
      {"daily", "1995-05-02 20:00", "Auto Load with CRC off on 2/5/95\r\n", "1995-05-02"},
      {"T2000", "1995-05-02 07:00", "Auto Load on 2/5/95\r\n", "1995-05-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    make_folder(c.mode, kShortSequence);
    const pid_t pid = start({c.mode}, "", env(c.date));
    // The download's names, renamed to the day's name, mark the load's end.
    ASSERT_TRUE(wait_for_file("T2a5a9.D", 60000)) << get("autoread.log");
    EXPECT_EQ(stop_with(pid, SIGTERM, 10000), 0) << err_;

    const std::string log = get("autoread.log");
    EXPECT_EQ(count(log, "Auto Load"), 1u) << log;
    EXPECT_EQ(count(log, c.announced), 1u) << log;
    EXPECT_NE(log.find("Closing down: SIGTERM\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Message: You may need to save the data.\nSave Now? - Yes"), std::string::npos) << log;
    EXPECT_FALSE(exists("SNAMES.NNN") || exists("snames.nnn"));
    EXPECT_EQ(get("Time.dat"), std::string("2/5/95") + '\0');
    CaptureCheck saved;
    std::string error;
    ASSERT_TRUE(check_capture(dir_, nullptr, {}, &saved, &error)) << error;
    EXPECT_EQ(saved.date, c.prices_of);
    EXPECT_GT(saved.priced, 0) << "today's prices reached SLDATA.DAT";

    // The same day again, later: no load; the script's File, Exit has nothing to save.
    const std::string data = get("SLDATA.DAT"), names = get("T2a5a9.D");
    const size_t log_before = log.size();
    const std::string later = std::string(c.date).substr(0, 11) + (c.mode[0] == 'T' ? "11:00" : "22:00");
    EXPECT_EQ(wait_exit(start({c.mode}, "wait 1500\nmenu 104\n", env(later)), 30000), 0) << err_;
    EXPECT_EQ(get("autoread.log").find("Auto Load", log_before), std::string::npos) << get("autoread.log");
    EXPECT_EQ(get("SLDATA.DAT"), data);
    EXPECT_EQ(get("T2a5a9.D"), names);
    EXPECT_EQ(get("Time.dat"), std::string("2/5/95") + '\0');
  }
}

// A day whose download stores no price (no aerial) takes no time point: the daily mode saves at
// its close (the store's "Teletext400" group, refreshed by every load, marks it changed) with
// the days it had, and the group keeps the shares priced on the last of them.
TEST_F(Unattended, ADayWithoutAnyPriceTakesNoTimePoint) {
  make_folder("no-aerial", kShortSequence);
  edit_saved_store([] {
    ASSERT_EQ(AlarmIn(), 0);
    AddGrp(kTeletext400Group);
    EXPECT_EQ(AlarmOut(), 0);
  });
  start_adapter();
  ASSERT_EQ(run({"load"}, "", env("1995-05-02 10:00")), 0) << err_ << get("autoread.log");
  CaptureCheck day1;
  std::string error;
  ASSERT_TRUE(check_capture(dir_, nullptr, {}, &day1, &error)) << error;
  ASSERT_EQ(day1.time_points, 1);
  ASSERT_GT(day1.priced, 0);

  ttxsim_.stop();
  pty_ = ttxsim_.start(TTXSIM_PATH, {"--fast", "--speed", "10", "--no-demo", "--duration", "900", "--out",
                                     scratch_->file("ttxsim-quiet.txt")});
  ASSERT_FALSE(pty_.empty()) << "ttxsim did not start";
  const size_t log_before = get("autoread.log").size();
  const pid_t pid = start({"daily"}, "", env("1995-05-03 20:00"));
  const std::string failed = "Capture failed: no aerial connection, no teletext received";
  for (int waited = 0; waited < 60000 && get("autoread.log").find(failed, log_before) == std::string::npos;
       waited += 20)
    usleep(20000);
  EXPECT_EQ(stop_with(pid, SIGTERM, 10000), 13) << "the run failed for want of prices: " << err_;
  const std::string log = get("autoread.log").substr(log_before);
  ASSERT_NE(log.find(failed), std::string::npos) << log;
  EXPECT_NE(log.find("Save Now? - Yes"), std::string::npos) << log;

  CaptureCheck after;
  ASSERT_TRUE(check_capture(dir_, nullptr, {}, &after, &error)) << error;
  EXPECT_EQ(after.time_points, 1);
  EXPECT_EQ(after.date, "1995-05-02");
  EXPECT_EQ(after.priced, day1.priced);
  with_saved_store([&] {
    const int g = FindGroup(kTeletext400Group);
    ASSERT_GE(g, 0);
    int members = 0;
    for (int s = 0; s < fullns; ++s) members += IsInGroup(g, s) ? 1 : 0;
    EXPECT_EQ(members, day1.priced);
  });
}

// Outside its schedule the daily mode waits: nothing is loaded and nothing written.
TEST_F(Unattended, TheDailyModeRestsOnItsDaysOffAndOutsideItsHours) {
  start_adapter();
  struct Case {
    const char* name;
    const char* mode;
    const char* date;
  };
  const Case cases[] = {
      {"evening schedule on a Saturday", "daily", "1995-05-06 20:00"},
      {"morning schedule on a Monday", "T2000", "1995-05-01 07:00"},
      {"evening schedule at noon", "daily", "1995-05-02 12:00"},
      {"morning schedule in the evening", "T2000", "1995-05-02 20:00"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_folder("rest" + std::to_string(n++), kShortSequence);
    const std::string data = get("SLDATA.DAT");
    EXPECT_EQ(wait_exit(start({c.mode}, "wait 1500\nmenu 104\n", env(c.date)), 30000), 0) << err_;
    const std::string log = get("autoread.log");
    EXPECT_NE(log.find("Correct no of shares is"), std::string::npos) << "the run started: " << log;
    EXPECT_EQ(log.find("Auto Load"), std::string::npos) << log;
    EXPECT_EQ(log.find("Loading Teletext Data"), std::string::npos) << log;
    EXPECT_EQ(get("SLDATA.DAT"), data);
    EXPECT_EQ(get("Time.dat"), std::string("1/5/95") + '\0');
    for (const std::string& f : folder_names(dir_))
      EXPECT_FALSE(f.size() > 2 && f.compare(f.size() - 2, 2, ".D") == 0) << f << ": no day's names file";
  }
}

// A signal in the middle of a capture ends "shrmgr load" within seconds: the download is
// cancelled and the data file is the previous one, whole; no temporary file is left.
TEST_F(Unattended, ASignalDuringACaptureEndsTheLoadWithTheDataFileWhole) {
  start_adapter("2");  // the sample sequence then takes about a minute
  const int signals[] = {SIGTERM, SIGINT};
  for (int sig : signals) {
    const std::string name = sig == SIGTERM ? "SIGTERM" : "SIGINT";
    SCOPED_TRACE(name);
    make_folder(name, "");
    const std::string before = get("SLDATA.DAT");
    const pid_t pid = start({"load"}, "", env("1995-05-02 10:00"));
    ASSERT_TRUE(wait_for_log("**Loading Teletext Data**", 30000)) << get("autoread.log");
    std::this_thread::sleep_for(std::chrono::seconds(3));  // pages are coming in
    const auto t0 = std::chrono::steady_clock::now();
    const int status = stop_with(pid, sig, 5000);
    ASSERT_NE(status, -2) << "still running 5 s after " << name;
    EXPECT_GT(status, 0) << "a capture that did not happen is a failed run: " << err_;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));

    const std::string log = get("autoread.log");
    EXPECT_NE(log.find("Closing down: " + name + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Capture failed: the download was aborted"), std::string::npos) << log;
    EXPECT_EQ(log.find("Save "), std::string::npos) << "a cancelled capture is not saved: " << log;
    EXPECT_EQ(get("SLDATA.DAT"), before);
    CaptureCheck c;
    std::string error;
    ASSERT_TRUE(check_capture(dir_, nullptr, {}, &c, &error)) << error;
    EXPECT_EQ(c.shares, 301);
    for (const std::string& f : folder_names(dir_)) EXPECT_NE(f[0], '.') << f << " left behind";
  }
}

// The interactive program closes on SIGTERM as File, Exit does, with the unattended answers: the
// store changed since it was loaded is saved; a dialog open at the time is closed first.
TEST_F(Unattended, ASignalClosesTheInteractiveProgramAsFileExitDoes) {
  struct Case {
    const char* name;
    const char* script;  // ends with "capture ready.png": then the program waits for the user
    bool saved;
  };
  const Case cases[] = {
      {"changed store", "file SLDATA.DAT\nmenu 110\ncapture ready.png\n", true},
      {"share list open", "dialog SLIST\n  capture ready.png\nend\nmenu 301\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_folder(c.name, "");
    unlink((dir_ + "/Time.dat").c_str());
    const ino_t before = inode("SLDATA.DAT");
    const pid_t pid = start({}, c.script);
    ASSERT_TRUE(wait_for_file("ready.png", 30000)) << stderr_text();
    const int status = stop_with(pid, SIGTERM, 5000);
    ASSERT_NE(status, -2) << "still running 5 s after SIGTERM";
    EXPECT_EQ(status, 0) << err_;
    EXPECT_NE(err_.find("shrmgr: closing down: SIGTERM"), std::string::npos) << err_;
    EXPECT_EQ(inode("SLDATA.DAT") != before, c.saved);
    EXPECT_EQ(exists("Time.dat"), c.saved);
    EXPECT_EQ(exists("SBDATA.DAT"), c.saved);
    EXPECT_FALSE(exists("autoread.log")) << "the interactive program keeps no log";
  }
}

}  // namespace
