// File lookup ignoring case, configuration search, and atomic replacement with faults injected.
#include "platform/sys/file_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

using platform::AtomicFile;

// Returns the names in dir, hidden ones included, so a temporary file left behind shows up. They
// are sorted because readdir promises no order and the tests compare whole lists. A folder that
// cannot be opened gives an empty list.
std::vector<std::string> list_dir(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs each test in a fresh empty working directory.
class FileUtilTest : public quotix_test::ScratchDirTest {
 protected:
  // The write fault is shared by the whole process. Clearing it here also covers a test that an
  // ASSERT ended before its own reset, which would otherwise make later writes fail.
  void TearDown() override {
    platform::set_write_fault_after(-1);
    quotix_test::ScratchDirTest::TearDown();
  }
};

// The two spellings of "both.txt" must exist side by side, so this test needs a file system that
// tells case apart.
TEST_F(FileUtilTest, FindsFilesIgnoringCasePreferringTheExactName) {
  put("shares.seq", "s");
  put("Mixed.Ini", "m");
  put("BOTH.TXT", "upper");
  put("both.txt", "lower");
  ASSERT_EQ(mkdir("Data", 0755), 0);
  put("Data/prices.dat", "p");
  ASSERT_EQ(mkdir("folder.seq", 0755), 0);

  struct Case {
    const char* name;
    const char* lookup;
    std::string dir;
    std::string expected;
  };
  const Case cases[] = {
      {"exact", "shares.seq", ".", "shares.seq"},
      {"upper case finds lower", "SHARES.SEQ", ".", "shares.seq"},
      {"mixed case", "mixed.INI", ".", "Mixed.Ini"},
      {"exact upper preferred", "BOTH.TXT", ".", "BOTH.TXT"},
      {"exact lower preferred", "both.txt", ".", "both.txt"},
      {"no exact: first in byte order", "Both.Txt", ".", "BOTH.TXT"},
      {"missing", "missing.seq", ".", ""},
      {"folder part in other case", "DATA/PRICES.DAT", ".", "Data/prices.dat"},
      {"missing in folder", "data/missing.dat", ".", ""},
      {"missing folder", "nofolder/shares.seq", ".", ""},
      {"a folder is not a file", "FOLDER.SEQ", ".", ""},
      {"in a given folder", "PRICES.DAT", "Data", "Data/prices.dat"},
      {"absolute", "", "", dir_ + "/Data/prices.dat"},
      {"empty name", "", ".", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty dir marks the "absolute" row. Its lookup is the full path of the scratch folder
    // with "DATA/Prices.DAT" in the wrong case, and "." is passed as the folder to search.
    std::string lookup = c.dir.empty() ? dir_ + "/DATA/Prices.DAT" : c.lookup;
    EXPECT_EQ(platform::find_file(lookup, c.dir.empty() ? "." : c.dir), c.expected);
  }
}

TEST_F(FileUtilTest, ResolvedNamesOpenRenameAndRemoveTheRealFile) {
  put("shares.seq", "contents");
  ASSERT_EQ(mkdir("Data", 0755), 0);
  EXPECT_EQ(platform::resolve_path("SHARES.SEQ"), "shares.seq");
  // Unlike find_file, resolve_path returns a usable name for a file not there yet: the last part
  // stays as given, while a folder that exists gets its real spelling, as "DATA" becomes "Data"
  // below.
  EXPECT_EQ(platform::resolve_path("NEW.SEQ"), "NEW.SEQ");
  EXPECT_EQ(platform::resolve_path("DATA/NEW.SEQ"), "Data/NEW.SEQ");

  FILE* f = platform::open_file("Shares.Seq", "rb");
  ASSERT_NE(f, nullptr);
  // Zero-filled and longer than the eight bytes read, so the buffer is terminated when it becomes
  // a string.
  char buf[16] = {};
  EXPECT_EQ(fread(buf, 1, sizeof buf, f), 8u);
  fclose(f);
  EXPECT_EQ(std::string(buf), "contents");
  EXPECT_EQ(platform::open_file("MISSING.SEQ", "rb"), nullptr);

  EXPECT_TRUE(platform::file_exists("SHARES.SEQ"));
  // The target's folder is matched ignoring case too, but the new file name is kept as written.
  EXPECT_TRUE(platform::rename_file("SHARES.SEQ", "data/moved.seq"));
  EXPECT_EQ(get("Data/moved.seq"), "contents");
  EXPECT_FALSE(platform::file_exists("shares.seq"));
  EXPECT_FALSE(platform::rename_file("SHARES.SEQ", "other.seq"));
  EXPECT_TRUE(platform::remove_file("DATA/MOVED.SEQ"));
  EXPECT_FALSE(platform::remove_file("DATA/MOVED.SEQ"));
  EXPECT_EQ(list_dir("Data"), std::vector<std::string>{});
}

TEST_F(FileUtilTest, ConfigFilesComeFromTheWorkingDirectoryThenTheProgramsNeverPath) {
  const std::string own = platform::program_dir();
  ASSERT_FALSE(own.empty());
  struct stat st {};
  ASSERT_EQ(stat((own + "/").c_str(), &st), 0);
  // The program's folder is outside the scratch folder and may be shared with other runs, so the
  // process id makes the name unique.
  const std::string name = "quotix-cfg-" + std::to_string(getpid()) + ".ini";
  const std::string upper = "QUOTIX-CFG-" + std::to_string(getpid()) + ".INI";

  EXPECT_EQ(platform::find_config_file(upper), "");
  put(own + "/" + name, "beside the program");
  EXPECT_EQ(get(platform::find_config_file(upper)), "beside the program");
  // With both copies present, the one in the working directory must win.
  put(name, "working directory");
  EXPECT_EQ(platform::find_config_file(upper), name);
  // Both copies go before the PATH check, or the last lookup would find one of them. The scratch
  // clean-up does not reach the copy beside the program.
  unlink((own + "/" + name).c_str());
  unlink(name.c_str());

  // A file found only along PATH is not a configuration file.
  ASSERT_EQ(mkdir("bin", 0755), 0);
  put("bin/" + name, "on the path");
  const char* old_path = getenv("PATH");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  std::string saved = old_path ? old_path : "";
  setenv("PATH", (dir_ + "/bin").c_str(), 1);
  EXPECT_EQ(platform::find_config_file(name), "");
  setenv("PATH", saved.c_str(), 1);
}

TEST_F(FileUtilTest, CommitReplacesTheTargetAndLeavesNoTemporaryFile) {
  put("SHARES.SEQ", "old");
  AtomicFile f;
  ASSERT_TRUE(f.open("shares.seq"));
  EXPECT_EQ(f.target(), "SHARES.SEQ");  // the existing file keeps its name
  EXPECT_EQ(get("SHARES.SEQ"), "old");  // untouched until commit
  ASSERT_TRUE(f.write("new ", 4));
  ASSERT_TRUE(f.write("contents", 8));
  // Finished writes are still invisible under the target's name; only the commit swaps the
  // contents.
  EXPECT_EQ(get("SHARES.SEQ"), "old");
  ASSERT_TRUE(f.commit());
  EXPECT_EQ(get("SHARES.SEQ"), "new contents");
  EXPECT_EQ(list_dir("."), std::vector<std::string>{"SHARES.SEQ"});
}

TEST_F(FileUtilTest, NewFilesGetNormalPermissionsAndReplacementsKeepTheirs) {
  // A mask of 027 turns the default 0666 into 0640. That differs from the 0600 of "private.dat",
  // so a replacement that took the default permissions would be noticed. The mask belongs to the
  // process and is put back below.
  mode_t old_mask = umask(027);
  {
    AtomicFile f;
    ASSERT_TRUE(f.open("fresh.dat"));
    ASSERT_TRUE(f.write("x", 1));
    ASSERT_TRUE(f.commit());
  }
  put("private.dat", "p");
  ASSERT_EQ(chmod("private.dat", 0600), 0);
  {
    AtomicFile f;
    ASSERT_TRUE(f.open("private.dat"));
    ASSERT_TRUE(f.write("q", 1));
    ASSERT_TRUE(f.commit());
  }
  umask(old_mask);
  struct stat st {};
  ASSERT_EQ(stat("fresh.dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // 0666 less the umask
  ASSERT_EQ(stat("private.dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileUtilTest, AFullDiskLeavesTheOldFileByteForByte) {
  std::string old_contents;
  // The old file has 300 bytes and the new one 100, with different values and zero bytes among the
  // old ones, so a partly overwritten or shortened file cannot pass for either.
  for (int i = 0; i < 300; ++i) old_contents.push_back(static_cast<char>(i * 7));
  std::string fresh(100, '\0');
  for (size_t i = 0; i < fresh.size(); ++i) fresh[i] = static_cast<char>(0xFF - i);

  struct Case {
    const char* name;
    // How many bytes can be written before the fault strikes: 99 loses the last byte of the 100,
    // while 100 lets the whole file through.
    long long fault_after;
    bool commits;
  };
  const Case cases[] = {
      {"first byte", 0, false},
      {"mid-file, inside a chunk", 50, false},
      {"last byte", 99, false},
      {"room for exactly the file", 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("data.bin", old_contents);
    platform::set_write_fault_after(c.fault_after);
    AtomicFile f;
    ASSERT_TRUE(f.open("data.bin"));
    bool wrote = true;
    // Pieces of seven bytes put the fault at 50 inside the piece that starts at 49, of which one
    // byte still fits. The write stands before "&& wrote", so it is called for the remaining
    // pieces even after a failure.
    for (size_t at = 0; at < fresh.size(); at += 7)
      wrote = f.write(fresh.data() + at, std::min<size_t>(7, fresh.size() - at)) && wrote;
    // Lifted before the commit, so that a refusal there can come only from the failure the file
    // object remembers.
    platform::set_write_fault_after(-1);
    EXPECT_EQ(wrote, c.commits);
    EXPECT_EQ(f.failed(), !c.commits);
    // When nothing has failed there is no error to name, and the description is "unknown error".
    EXPECT_EQ(platform::describe_error(f.error()), c.commits ? "unknown error" : "disk full");
    EXPECT_EQ(f.commit(), c.commits);
    EXPECT_EQ(get("data.bin"), c.commits ? fresh : old_contents);
    EXPECT_EQ(list_dir("."), std::vector<std::string>{"data.bin"});
  }
}

// A save through a symbolic link replaces the file the link points to and keeps the link, also
// with a backup; a link to a file not yet there creates it.
TEST_F(FileUtilTest, SavingThroughASymbolicLinkKeepsTheLink) {
  ASSERT_EQ(mkdir("real", 0755), 0);
  struct Case {
    const char* name;
    const char* link_to;  // what the link "SLDATA.DAT" holds
    const char* real;     // the file it reaches
    bool exists_before;
  };
  // The second row passes through two links, "SLDATA.DAT" to "chain.dat" to the real file. The
  // third points to a name that does not exist until the commit.
  const Case cases[] = {{"relative", "real/store.dat", "real/store.dat", true},
                        {"to a link", "chain.dat", "real/store.dat", true},
                        {"dangling", "real/new.dat", "real/new.dat", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // unlink removes a link itself, not the file behind it. The names must be free again because
    // symlink fails on an existing one; a name that is not there yet does no harm.
    unlink("SLDATA.DAT");
    unlink("SLDATA.BAK");
    unlink("chain.dat");
    unlink("real/new.dat");
    put("real/store.dat", "old");
    ASSERT_EQ(symlink("real/store.dat", "chain.dat"), 0);
    ASSERT_EQ(symlink(c.link_to, "SLDATA.DAT"), 0);
    AtomicFile f;
    ASSERT_TRUE(f.open("SLDATA.DAT"));
    ASSERT_TRUE(f.write("new", 3));
    // The backup lands beside the link, in the working directory, not beside the real file.
    ASSERT_TRUE(f.commit("SLDATA.BAK"));
    struct stat st {};
    // lstat describes the link itself; stat would follow it and could not tell whether the link
    // survived.
    ASSERT_EQ(lstat("SLDATA.DAT", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(get("SLDATA.DAT"), "new");
    EXPECT_EQ(get(c.real), "new");
    EXPECT_EQ(get("SLDATA.BAK"), c.exists_before ? "old" : "");
  }
}

// Temporary files of saves killed on the way are removed at start; this run's own, other files and
// files only resembling the pattern stay.
TEST_F(FileUtilTest, StaleTemporaryFilesOfTheProgramsSavesAreRemoved) {
  const long long now = static_cast<long long>(time(nullptr));
  struct Entry {
    const char* name;
    // A negative age dates the file after now, which is how a temporary file of the present run
    // looks.
    long long age;  // seconds before now
    bool removed;
  };
  // A match needs a leading dot, a listed name in any case, ".tmp" and exactly six letters or
  // digits. The rows that stay each break one condition: too new, four characters, a name not
  // listed, no dot, a seventh character, a hyphen.
  const Entry entries[] = {
      {".SLDATA.DAT.tmpA1b2C3", 3600, true},  {".sldata.dat.tmpZZZZZZ", 3600, true},
      {".alarm.dat.tmp000000", 3600, true},   {".SLDATA.DAT.tmpA1b2C4", -5, false},
      {".SLDATA.DAT.tmpA1b2", 3600, false},   {".OTHER.DAT.tmpA1b2C3", 3600, false},
      {"SLDATA.DAT.tmpA1b2C3", 3600, false},  {".SLDATA.DAT.tmpA1b2C3x", 3600, false},
      {".SLDATA.DAT.tmpA1-2C3", 3600, false},
  };
  for (const Entry& e : entries) {
    put(e.name, "x");
    // Sets the access and modification times, since a file just put there would have the present
    // time.
    timespec times[2] = {{now - e.age, 0}, {now - e.age, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, e.name, times, 0), 0);
  }
  EXPECT_EQ(platform::remove_stale_temp_files(".", {"SLDATA.DAT", "alarm.dat"}, now), 3);
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(access(e.name, F_OK) != 0, e.removed);
  }
}

TEST_F(FileUtilTest, CommitRefusesAfterAFailedWriteEvenWhenLaterWritesWouldFit) {
  put("data.bin", "old");
  AtomicFile f;
  ASSERT_TRUE(f.open("data.bin"));
  // Two of the four bytes of "abcd" still fit. If "efgh" were then accepted, the file would have a
  // hole in its contents, so the first failure has to stick.
  platform::set_write_fault_after(2);
  EXPECT_FALSE(f.write("abcd", 4));
  platform::set_write_fault_after(-1);
  EXPECT_FALSE(f.write("efgh", 4));
  // A refused commit must not make the backup either; the listing below shows that "data.bak"
  // never appears.
  EXPECT_FALSE(f.commit("data.bak"));
  EXPECT_EQ(get("data.bin"), "old");
  EXPECT_EQ(list_dir("."), std::vector<std::string>{"data.bin"});
}

TEST_F(FileUtilTest, CommitWithABackupKeepsThePreviousVersion) {
  put("shares.seq", "version 1");
  put("SHARES.BAK", "version 0");
  AtomicFile f;
  ASSERT_TRUE(f.open("SHARES.SEQ"));
  ASSERT_TRUE(f.write("version 2", 9));
  // The older backup is found under its own spelling and overwritten, so only one previous version
  // is kept: "version 0" is lost and "version 1" takes its place.
  ASSERT_TRUE(f.commit("shares.bak"));
  EXPECT_EQ(get("shares.seq"), "version 2");
  EXPECT_EQ(get("SHARES.BAK"), "version 1");
  // Upper-case letters sort before lower-case ones in byte order.
  EXPECT_EQ(list_dir("."), (std::vector<std::string>{"SHARES.BAK", "shares.seq"}));

  // With no previous file there is nothing to back up.
  AtomicFile g;
  ASSERT_TRUE(g.open("first.seq"));
  ASSERT_TRUE(g.write("one", 3));
  ASSERT_TRUE(g.commit("first.bak"));
  EXPECT_EQ(get("first.seq"), "one");
  EXPECT_FALSE(platform::file_exists("first.bak"));
}

TEST_F(FileUtilTest, AbortAndDestructionRemoveTheTemporaryFile) {
  put("keep.dat", "kept");
  {
    // The block ends without a commit, so the destructor has to discard the temporary file.
    AtomicFile f;
    ASSERT_TRUE(f.open("keep.dat"));
    ASSERT_TRUE(f.write("lost", 4));
    EXPECT_EQ(list_dir(".").size(), 2u);  // the target and the temporary file beside it
  }
  AtomicFile g;
  ASSERT_TRUE(g.open("keep.dat"));
  ASSERT_TRUE(g.write("lost", 4));
  g.abort();
  // An aborted save cannot be committed afterwards.
  EXPECT_FALSE(g.commit());
  EXPECT_EQ(get("keep.dat"), "kept");
  // Covers both ways out: a file left by the destructor or by abort would be listed here.
  EXPECT_EQ(list_dir("."), std::vector<std::string>{"keep.dat"});
  AtomicFile h;
  // The temporary file goes beside the target, so a missing folder already fails at open, before
  // anything is written.
  EXPECT_FALSE(h.open("nofolder/new.dat"));
}

}  // namespace
