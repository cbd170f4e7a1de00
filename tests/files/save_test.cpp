// Saving: a failed save leaves the previous files byte for byte; the save sequences' results.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include "file_test_support.h"
#include "files/alarm_file.h"
#include "files/data_file.h"
#include "files/data_transfer.h"

namespace files_test {
namespace {

// Exercises saving and start-up loading through real files in the working folder, forcing failures
// part-way and comparing the files byte for byte. Most tests fill the store from a seed, call pout
// or one of the sequences around it, then check the result, the recorded messages and the files
// left behind. The backup switch, the write fault and data_changed are globals shared with the
// code under test, so tests set them before the call that depends on them. SetUp starts with
// backups off.
class SaveTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    bDoBackup = 0;
  }
  // A first save of one store, then a different store in memory.
  void save_then_change(int mode) {
    // Both fills use the same counts but different seeds, so old and new files have equal size and
    // differ only in content; a size check could not tell them apart.
    fill_store(10, 40, 100);
    ASSERT_EQ(pout(mode), 0);
    ASSERT_EQ(pout(mode), 0);  // a second time so that a backup exists when enabled
    fill_store(10, 40, 101);
  }
};

TEST_F(SaveTest, AFailedWriteLeavesThePreviousFileAndBackupUntouched) {
  // Lets the late faults be placed from the end of the file. Going back 2 * 41 bytes passes the
  // slookup entries 0 to 40, and 36164 more passes the block after d, so a further 100 lands
  // inside d.
  const long long size = files::v5_file_size(10, 40);
  const struct {
    const char* name;
    int mode;
    long long fail_after;  // bytes written before the disk is full
  } cases[] = {
      {"v5 nothing written", files::kSaveV5, 0},
      {"v5 inside the header", files::kSaveV5, 5},
      {"v5 after the header", files::kSaveV5, 8},
      {"v5 inside slot 1250", files::kSaveV5, 8 + 1250 * (264 + 44) + 3},
      {"v5 inside block d", files::kSaveV5, size - 2 * 41 - 36164 - 100},
      {"v5 last byte", files::kSaveV5, size - 1},
      {"v4 after the header", files::kSaveV4, 8},
      {"v4 near the end", files::kSaveV4, 8 + 2500 * (35 + 44) + 22},
  };
  for (int backup : {0, 1}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (backup ? " with backup" : ""));
      bDoBackup = int16_t(backup);
      const char* dat = c.mode == files::kSaveV5 ? "SLDATA.DAT" : "SBDATA.DAT";
      const char* bak = c.mode == files::kSaveV5 ? "SLDATA.BAK" : "SBDATA.BAK";
      save_then_change(c.mode);
      // With backups off no backup file exists, so both reads of it are empty and the later
      // comparison still holds.
      const std::vector<unsigned char> old_dat = read_bytes(dat), old_bak = read_bytes(bak);
      const std::vector<std::string> entries = folder_entries();
      rec.alerts.clear();
      platform::set_write_fault_after(c.fail_after);
      EXPECT_EQ(pout(c.mode), -1);
      // The fault must be off before the retry below, which has to succeed.
      platform::set_write_fault_after(-1);
      // Comparing the whole list also proves that the failure was reported exactly once.
      EXPECT_EQ(rec.alerts, std::vector<std::string>{"Error reading/writing file"});
      EXPECT_TRUE(read_bytes(dat) == old_dat);
      EXPECT_TRUE(read_bytes(bak) == old_bak);
      EXPECT_EQ(folder_entries(), entries) << "a temporary file was left behind";
      // The same store saves once the disk has room again.
      EXPECT_EQ(pout(c.mode), 0);
      // The retry must really replace the file: its content now comes from seed 101, not seed 100.
      EXPECT_FALSE(read_bytes(dat) == old_dat);
    }
  }
}

// Makes every new file descriptor fail while alive: creating any file fails.
class NoFreeDescriptors {
 public:
  // Lowers only the soft limit, which a process may raise again up to its hard limit, then
  // duplicates descriptor 0 until no number below 64 is free.
  NoFreeDescriptors() {
    getrlimit(RLIMIT_NOFILE, &old_);
    rlimit low = old_;
    low.rlim_cur = 64;
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = dup(0)) >= 0;) held_.push_back(fd);
  }
  ~NoFreeDescriptors() {
    for (int fd : held_) close(fd);
    setrlimit(RLIMIT_NOFILE, &old_);
  }

 private:
  rlimit old_;
  std::vector<int> held_;
};

// Here the failure comes at creation, before any byte is written, and has its own alert text. All
// three files must survive, whichever format was being saved.
TEST_F(SaveTest, AFileThatCannotBeCreatedDeletesNothing) {
  bDoBackup = 1;
  for (int mode : {files::kSaveV5, files::kSaveV4}) {
    SCOPED_TRACE(mode);
    fill_store(3, 5, 7);
    // The first save creates SLDATA.DAT and the second turns it into SLDATA.BAK, so there is a
    // backup to lose.
    ASSERT_EQ(pout(files::kSaveV5), 0);
    ASSERT_EQ(pout(files::kSaveV5), 0);
    ASSERT_EQ(pout(files::kSaveV4), 0);
    const std::vector<unsigned char> sl = read_bytes("SLDATA.DAT"), bak = read_bytes("SLDATA.BAK"),
                                     sb = read_bytes("SBDATA.DAT");
    rec.alerts.clear();
    int result;
    {
      // The inner scope frees the descriptors before read_bytes runs; otherwise its fopen would
      // fail and the files would look empty.
      NoFreeDescriptors full;
      result = pout(mode);
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(rec.alerts, std::vector<std::string>{"Error writing- Disk Full"});
    EXPECT_TRUE(read_bytes("SLDATA.DAT") == sl);
    EXPECT_TRUE(read_bytes("SLDATA.BAK") == bak);
    EXPECT_TRUE(read_bytes("SBDATA.DAT") == sb);
  }
}

// Three saves with seeds 1, 2 and 3: the first has nothing to back up, the second moves the first
// into the backup, and the third, with backups off, leaves that backup alone.
TEST_F(SaveTest, BackupKeepsThePreviousFileOnlyWhenEnabled) {
  fill_store(2, 3, 1);
  bDoBackup = 1;
  ASSERT_EQ(pout(files::kSaveV5), 0);
  EXPECT_TRUE(exists("SLDATA.DAT"));
  EXPECT_FALSE(exists("SLDATA.BAK"));
  const std::vector<unsigned char> first = read_bytes("SLDATA.DAT");
  fill_store(2, 3, 2);
  ASSERT_EQ(pout(files::kSaveV5), 0);
  EXPECT_TRUE(read_bytes("SLDATA.BAK") == first);
  const std::vector<unsigned char> second = read_bytes("SLDATA.DAT");
  bDoBackup = 0;
  fill_store(2, 3, 3);
  ASSERT_EQ(pout(files::kSaveV5), 0);
  EXPECT_TRUE(read_bytes("SLDATA.BAK") == first);
  EXPECT_FALSE(read_bytes("SLDATA.DAT") == second);
}

TEST_F(SaveTest, SaveWritesTheDisplayOrderCountAndItsMessage) {
  fill_store(7, 30, 1);
  // Ends the 30-entry display order after entries 0 to 11. With nns set to a stale 0, the expected
  // 12 can only come from a recount during the save.
  Alarm->shareAt[12] = -1;
  nns = 0;
  ASSERT_EQ(pout(files::kSaveV5), 0);
  EXPECT_EQ(nns, 12);
  EXPECT_EQ(rec.lines.back(), "Save 12 shares each with 7 time points\r\n");
  const std::vector<unsigned char> bytes = read_bytes("SLDATA.DAT");
  // Four 16-bit values, low byte first: format 5, np 7, 30 slots in use and 12 shares in the
  // display order.
  const unsigned char header[8] = {5, 0, 7, 0, 30, 0, 12, 0};
  EXPECT_EQ(memcmp(bytes.data(), header, 8), 0);
  EXPECT_EQ(rec.progress_titles.back(), "Saving ....");

  // A view showing no shares (ns 0) still saves every slot in use.
  ns = 0;
  // fullns is still 30, and both the file size and the count restored by the load follow it rather
  // than ns.
  ASSERT_EQ(pout(files::kSaveV5), 0);
  EXPECT_EQ(read_bytes("SLDATA.DAT").size(), (size_t)files::v5_file_size(7, 30));
  ASSERT_EQ(pbin(files::kLoadV5), 0);
  EXPECT_EQ(ns, 30);
  EXPECT_EQ(fullns, 30);
}

TEST_F(SaveTest, SaveDataClearsDataChangedOnlyWhenEveryFileWasWritten) {
  // The write fault counts bytes across the whole sequence, so data_size + 3 lets the data file
  // finish and fails three bytes into the alarm file.
  const long long data_size = files::v5_file_size(4, 8);
  const struct {
    const char* name;
    long long fail_after;  // -1: no fault
    bool date_ok;
    bool expect_ok;
    bool alarm_written;
  } cases[] = {
      {"all written", -1, true, true, true},
      {"data file fails", 100, true, false, false},
      {"date file fails", -1, false, false, false},
      {"alarm file fails", data_size + 3, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the alarm file of the previous case, so its existence shows what this case wrote.
    remove("alarm.dat");
    fill_store(4, 8, 5);
    data_changed = 1;
    int date_calls = 0;
    platform::set_write_fault_after(c.fail_after);
    const bool ok = save_data_files([&] {
      ++date_calls;
      return c.date_ok;
    });
    platform::set_write_fault_after(-1);
    EXPECT_EQ(ok, c.expect_ok);
    EXPECT_EQ(data_changed, c.expect_ok ? 0 : 1);
    EXPECT_EQ(exists("alarm.dat"), c.alarm_written);
    // The date step runs only after the data file succeeded. Together with the alarm file check
    // this fixes the order: data, date, alarm.
    EXPECT_EQ(date_calls, c.fail_after == 100 ? 0 : 1);
  }
}

TEST_F(SaveTest, SaveAtExitWritesTheWholeSessionOnYes) {
  // No answer is queued for the first call, so the recorder replies No.
  fill_store(4, 8, 9);
  data_changed = 1;
  // No: nothing is written and the exit goes on.
  EXPECT_TRUE(save_at_exit(nullptr));
  EXPECT_EQ(rec.questions.back(), "You may need to save the data.\nSave Now?");
  EXPECT_FALSE(exists("SLDATA.DAT"));
  // Yes: the data file, the alarm file and the older form.
  rec.answers = {true};
  EXPECT_TRUE(save_at_exit(nullptr));
  EXPECT_TRUE(exists("SLDATA.DAT"));
  EXPECT_TRUE(exists("alarm.dat"));
  EXPECT_TRUE(exists("SBDATA.DAT"));
  EXPECT_EQ(data_changed, 0);
  // Nothing changed since: no question.
  EXPECT_TRUE(save_at_exit(nullptr));
  // Two questions in total, one answered No and one Yes; the third call added none.
  EXPECT_EQ(rec.questions.size(), 2u);
  // A failing save keeps data_changed and says so.
  data_changed = 1;
  rec.answers = {true};
  // Ten bytes get past the 8-byte header, so the data file fails in its body.
  platform::set_write_fault_after(10);
  EXPECT_FALSE(save_at_exit(nullptr));
  platform::set_write_fault_after(-1);
  EXPECT_EQ(data_changed, 1);
}

// The start-up load tells a new user from a history that did not load or lost its data file.
TEST_F(SaveTest, TheStartUpLoadTellsANewUserFromALostHistory) {
  struct Case {
    const char* name;
    bool dat, bak, dat_cut;
    // Passed to load_at_startup only. The recorder's FileUi is not marked unattended, which is why
    // the new-user case still records its retry question.
    bool unattended;
    std::deque<bool> answers;
    StartupLoad result;
    size_t questions;
  };
  const Case cases[] = {
      {"new user: the retry question", false, false, false, true, {}, StartupLoad::kNewUser, 1},
      {"loads", true, true, false, true, {}, StartupLoad::kLoaded, 0},
      {"cut file", true, true, true, true, {}, StartupLoad::kUnreadable, 0},
      {"backup only, unattended", false, true, false, true, {}, StartupLoad::kMissingBesideBackup, 0},
      {"backup only, declined", false, true, false, false, {false}, StartupLoad::kMissingBesideBackup, 1},
      {"backup only, read", false, true, false, false, {true}, StartupLoad::kLoaded, 1},
  };
  fill_store(3, 6, 11);
  ASSERT_EQ(pout(files::kSaveV5), 0);
  const std::vector<unsigned char> good = read_bytes("SLDATA.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without either file, then puts back just the ones it names.
    remove("SLDATA.DAT");
    remove("SLDATA.BAK");
    if (c.dat)
      write_bytes("SLDATA.DAT",
                  c.dat_cut ? std::vector<unsigned char>(good.begin(), good.begin() + 900) : good);
    if (c.bak) write_bytes("SLDATA.BAK", good);
    // Clears the counters left by fill_store or the previous case, so ns 6 afterwards proves that
    // a load took place.
    zero_data();
    rec.questions.clear();
    rec.answers = c.answers;
    EXPECT_EQ(load_at_startup(c.unattended), c.result);
    EXPECT_EQ(rec.questions.size(), c.questions);
    EXPECT_EQ(data_file_unreadable(), c.result == StartupLoad::kUnreadable);
    if (c.result == StartupLoad::kLoaded) {
      EXPECT_EQ(ns, 6);
    }
  }
}

// The first save over a file that did not load asks; Yes keeps it aside as SLDATA.BAD without
// rotating it into the backup, later saves ask nothing and rotate again.
TEST_F(SaveTest, TheFirstSaveOverAnUnreadableFileAsksAndKeepsItAside) {
  bDoBackup = 1;
  fill_store(3, 6, 12);
  ASSERT_EQ(pout(files::kSaveV5), 0);
  const std::vector<unsigned char> good = read_bytes("SLDATA.DAT");
  // The cut file keeps a whole header but loses most of its body, so the load fails on a file that
  // is present.
  const std::vector<unsigned char> cut(good.begin(), good.begin() + 5000);
  write_bytes("SLDATA.DAT", cut);
  write_bytes("SLDATA.BAK", good);
  ASSERT_EQ(load_at_startup(false), StartupLoad::kUnreadable);
  fill_store(3, 6, 13);

  // Declining makes pout return -1 and leaves the unreadable file where it is, so the same
  // question comes up again at the next save.
  rec.answers = {false};
  EXPECT_EQ(pout(files::kSaveV5), -1);
  EXPECT_EQ(rec.questions.back(), "SLDATA.DAT could not be read when the program started. Replace it?");
  EXPECT_TRUE(read_bytes("SLDATA.DAT") == cut);
  EXPECT_FALSE(exists("SLDATA.BAD"));

  rec.answers = {true};
  EXPECT_EQ(pout(files::kSaveV5), 0);
  EXPECT_TRUE(read_bytes("SLDATA.BAD") == cut);
  EXPECT_TRUE(read_bytes("SLDATA.BAK") == good) << "the backup is still the last file that loaded";
  EXPECT_FALSE(data_file_unreadable());
  // Taken before the next save, which should rotate exactly these bytes into the backup.
  const std::vector<unsigned char> saved = read_bytes("SLDATA.DAT");

  const size_t asked = rec.questions.size();
  EXPECT_EQ(pout(files::kSaveV5), 0);
  EXPECT_EQ(rec.questions.size(), asked);
  EXPECT_TRUE(read_bytes("SLDATA.BAK") == saved);
  // SLDATA.BAD is now taken, so the next free name gets a number and the file kept aside is not
  // overwritten.
  EXPECT_EQ(free_bad_name("SLDATA"), "SLDATA.BAD.1");
}

TEST_F(SaveTest, UnattendedFailuresGoToTheLogAndQuestionsAnswerNo) {
  // The copy keeps the recorder's callbacks, so text sent to the log still arrives in rec.lines.
  files::FileUi ui = rec.ui();
  ui.unattended = true;
  files::set_file_ui(ui);
  fill_store(4, 8, 9);
  platform::set_write_fault_after(0);
  EXPECT_EQ(pout(files::kSaveV5), -1);
  platform::set_write_fault_after(-1);
  EXPECT_TRUE(rec.alerts.empty());
  ASSERT_GE(rec.lines.size(), 2u);
  // The failure leaves two log lines: the alert text first, then the same text with the full path
  // and the cause.
  EXPECT_EQ(rec.lines[rec.lines.size() - 2], "Error reading/writing file\r\n");
  EXPECT_EQ(rec.lines.back(),
            "Error reading/writing file " + platform::resolve_path("SLDATA.DAT") + ": disk full\r\n");
  // The failed save left no data file, so this load reaches the missing-file question. It is
  // logged with its No answer, and the question callback is never called.
  EXPECT_EQ(pbin(files::kLoadV5), -1);
  EXPECT_TRUE(rec.questions.empty());
  EXPECT_EQ(rec.lines.back(), "Cannot find input file \nSwap disks if necessary \nContinue - No\r\n");
}

}  // namespace
}  // namespace files_test
