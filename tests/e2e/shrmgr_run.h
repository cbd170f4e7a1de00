// Runs the real shrmgr in a scratch folder holding a small sample store, headless.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files/alarm_file.h"
#include "files/data_file.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"

// Twelve shares in slot order; sectors 0 "Banks" (slots 0-3), 1 "Oils" (4-7), 5 "Stores" (8-11);
// one group "Favourites" holding CHARLIE and JULIET. The sample store has two days, 3/7/95 and
// 4/7/95, with prices of 100 at time point 0; at time point 1 ALPHA 121 (+21 %), BRAVO 120
// (+20 %), CHARLIE 80 (-20 %), DELTA 79 (-21 %), the others 100. The weekday store has a year
// of weekdays (see write_weekday_store).
inline const char* const kSampleNames[] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA",  "ECHO", "FOXTROT",
                                           "GOLF",  "HOTEL", "INDIA",   "JULIET", "KILO", "LIMA"};
constexpr int kSampleShares = 12;

// The days of a year of weekdays: count weekdays (Monday to Friday) from Monday 2/1/95; 250
// fill the store, 249 leave room for one more.
inline std::vector<DayNumber> weekdays(int count = kTimePoints) {
  std::vector<DayNumber> v;
  for (DayNumber x = rdat(2, 1, 95); static_cast<int>(v.size()) < count; x = PreviousDay(x, 1))
    if (weekday_of(x) < 5) v.push_back(x);
  return v;
}
// The price of sample share s at weekday t of the weekday store: every share and day differ.
inline float weekday_price(int s, int t) {
  return 100.0f * (s + 1) + t;
}

class ShrmgrRun : public ::testing::Test {
 protected:
  // The working folder dir_ is "home" in the scratch folder, so that the script and stderr can lie
  // beside it (a test may make it read-only) and go with it.
  void SetUp() override {
    scratch_ = std::make_unique<quotix_test::ScratchDir>(quotix_test::ScratchDir::kStay, "quotix-e2e");
    ASSERT_TRUE(scratch_->ok()) << scratch_->error();
    dir_ = scratch_->file("home");
    ASSERT_EQ(mkdir(dir_.c_str(), 0755), 0) << dir_;
    shrmgr_ = SHRMGR_PATH;
  }
  void TearDown() override { scratch_.reset(); }

  // Writes the sample store's "SLDATA.DAT" and "alarm.dat" into the scratch folder.
  void write_sample_store() {
    write_store({rdat(3, 7, 95), rdat(4, 7, 95)}, [](int s, int t) {
      static const float kMoved[4] = {121.0f, 120.0f, 80.0f, 79.0f};
      return t == 1 && s < 4 ? kMoved[s] : 100.0f;
    });
  }

  // The sample shares over count weekdays, priced weekday_price.
  void write_weekday_store(int count = kTimePoints) { write_store(weekdays(count), weekday_price); }

  // Writes the twelve sample shares with their sectors and group, over the given days, share s
  // priced price(s, t) at time point t.
  template <typename Price>
  void write_store(const std::vector<DayNumber>& days, Price price) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_TRUE(alloc_store());
    InitData();
    np = static_cast<int16_t>(days.size() - 1);
    for (size_t t = 0; t < days.size(); ++t) d->dates[t] = days[t];
    std::snprintf(sectors[0], kSectorNameSize, "Banks");
    std::snprintf(sectors[1], kSectorNameSize, "Oils");
    std::snprintf(sectors[5], kSectorNameSize, "Stores");
    for (int i = 0; i < kSampleShares; ++i) {
      std::snprintf(d2->shareName[i], kNameSize, "%s", kSampleNames[i]);
      d->sector[i] = static_cast<int16_t>(i < 4 ? 0 : i < 8 ? 1 : 5);
      for (int t = 0; t <= np; ++t) set_pr(i, t, price(i, t));
    }
    ns = fullns = nns = kSampleShares;
    for (int i = 0; i < kSlots; ++i) {
      const int16_t v = static_cast<int16_t>(i < kSampleShares ? i : -1);
      Alarm->shareAt[i] = Alarm->savedShareAt[i] = v;
      Alarm->positionOf[i] = Alarm->savedPositionOf[i] = v;
    }
    GrpCnt = 1;
    std::snprintf(Alarm->groupName[0], sizeof Alarm->groupName[0], "Favourites");
    Alarm->groupBits[0][2] = 1;
    Alarm->groupBits[0][9] = 1;
    Alarm->findSelection = 0;
    if (before_save_) before_save_();
    EXPECT_EQ(pout(files::kSaveV5), 0);
    EXPECT_EQ(AlarmOut(), 0);
    free_store();
    ASSERT_EQ(chdir(cwd), 0);
  }

  // Loads the folder's "SLDATA.DAT" and "alarm.dat" into this process's store, runs check on
  // it, and frees it again.
  template <typename Check>
  void with_saved_store(Check check) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_TRUE(alloc_store());
    InitData();
    const bool loaded = pbin(files::kLoadV5) == 0 && AlarmIn() == 0;
    EXPECT_TRUE(loaded);
    if (loaded) check();
    free_store();
    ASSERT_EQ(chdir(cwd), 0);
  }

  // Starts shrmgr with the arguments (and the script, when not empty) in the working folder, with
  // the environment entries ("NAME=value") added; stderr goes to a file beside the folder. Returns
  // its pid.
  pid_t start(const std::vector<std::string>& args, const std::string& script = "",
              const std::vector<std::string>& env = {}) {
    std::vector<std::string> argv{shrmgr_};
    if (!script.empty()) {
      // Beside the folder, which a test may make read-only.
      std::ofstream(dir_ + ".script.txt", std::ios::binary) << script;
      argv.push_back("--script");
      argv.push_back(dir_ + ".script.txt");
    }
    for (const auto& a : args) argv.push_back(a);
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(125);
      const std::string err = dir_ + ".stderr.txt";
      if (!freopen(err.c_str(), "w", stderr)) _exit(125);
      for (const std::string& e : env) putenv(strdup(e.c_str()));
      std::vector<char*> cargv;
      for (auto& a : argv) cargv.push_back(a.data());
      cargv.push_back(nullptr);
      execv(cargv[0], cargv.data());
      _exit(126);
    }
    return pid;
  }

  // Waits for the process started by start(): its exit status, or -1 when it did not exit
  // normally. With a limit, a process still running after limit_ms is killed and -2 returned.
  // stderr is kept in err_.
  int wait_exit(pid_t pid, int limit_ms = 0) {
    if (pid <= 0) return -1;
    int status = 0;
    for (int waited = 0;; waited += 10) {
      const pid_t r = waitpid(pid, &status, limit_ms ? WNOHANG : 0);
      if (r == pid) break;
      if (r < 0) return -1;
      if (waited >= limit_ms) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        err_ = stderr_text();
        return -2;
      }
      usleep(10000);
    }
    err_ = stderr_text();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Loads the folder's "SLDATA.DAT" into this process's store, runs edit on it and saves it back.
  template <typename Edit>
  void edit_saved_store(Edit edit) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_TRUE(alloc_store());
    InitData();
    const bool loaded = pbin(files::kLoadV5) == 0;
    EXPECT_TRUE(loaded);
    if (loaded) {
      edit();
      EXPECT_EQ(pout(files::kSaveV5), 0);
    }
    free_store();
    ASSERT_EQ(chdir(cwd), 0);
  }

  // Runs shrmgr with the arguments (and the script, when not empty, followed by "quit") to its end;
  // returns its exit status, or -1 when it did not exit normally. stderr is kept in err_.
  int run(const std::vector<std::string>& args, const std::string& script = "",
          const std::vector<std::string>& env = {}) {
    return wait_exit(start(args, script.empty() ? script : script + "quit\n", env));
  }

  // Polls every 20 ms until the file exists in the working folder; false after limit_ms.
  bool wait_for_file(const std::string& name, int limit_ms) const {
    for (int waited = 0; waited < limit_ms; waited += 20) {
      if (exists(name)) return true;
      usleep(20000);
    }
    return exists(name);
  }

  std::string stderr_text() const { return quotix_test::read_file(dir_ + ".stderr.txt"); }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir_ + "/" + name, std::ios::binary);
    out << bytes;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A file of the project's own tree ("data/shrmgr.ini").
  static std::string get_source(const std::string& name) {
    const char* root = getenv("QUOTIX_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const {
    struct stat st;
    return stat((dir_ + "/" + name).c_str(), &st) == 0;
  }
  // The file's inode: an atomic save replaces it with a new one.
  ino_t inode(const std::string& name) const {
    struct stat st;
    return stat((dir_ + "/" + name).c_str(), &st) == 0 ? st.st_ino : 0;
  }

  std::unique_ptr<quotix_test::ScratchDir> scratch_;
  std::string dir_;
  std::string shrmgr_;
  std::string err_;
  // Runs on the sample store just before write_store saves it (results records, more groups).
  std::function<void()> before_save_;
};
