// Whole-program runs of shrmgr on a sample store, driven by automation scripts.
#include "shrmgr_run.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#include "support/folder_faults.h"

namespace {

using ShrmgrTest = ShrmgrRun;

TEST_F(ShrmgrTest, StartsOnTheSampleStoreAndFiltersTheDisplay) {
  write_sample_store();
  const std::string script =
      "expect-text Correct no of shares is 12\n"
      "expect-label 0 AL-LI\n"
      "expect-label 1 None\n"
      "choose Banks\n"
      "expect-label 0 AL-DE\n"
      "choose Favourites\n"
      "expect-label 0 CH-JU\n"
      "choose All\n"
      "expect-label 0 AL-LI\n"
      "choose ====\n"
      "expect-shown No Shares in this Group\n"
      "expect-label 0 AL-LI\n"
      "choose Stores\n"
      "expect-label 0 IN-LI\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

TEST_F(ShrmgrTest, CheckLatestDataReportsMovesBeyondTwentyPercent) {
  write_sample_store();
  const std::string script =
      "menu 201\n"
      "expect-text ALPHA has changed by 21.0 % Check latest value!\r\n"
      "expect-text DELTA has changed by -21.0 % Check latest value!\r\n"
      "expect-no-text BRAVO has changed\n"
      "expect-no-text CHARLIE has changed\n"
      "expect-no-text ECHO has changed\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

TEST_F(ShrmgrTest, SaveDataWritesTheDataAlarmAndDateFiles) {
  write_sample_store();
  const ino_t data_before = inode("SLDATA.DAT"), alarm_before = inode("alarm.dat");
  EXPECT_FALSE(exists("Time.dat"));
  EXPECT_EQ(run({}, "menu 101\nexpect-text Save 12 shares each with 1 time points\n"), 0) << err_;
  EXPECT_NE(inode("SLDATA.DAT"), data_before);
  EXPECT_NE(inode("alarm.dat"), alarm_before);
  const std::string date = get("Time.dat");
  ASSERT_FALSE(date.empty());
  EXPECT_EQ(date.back(), '\0') << "the date text keeps its terminator";
  EXPECT_NE(datetoi(date.c_str()), 0);
}

// Exit with unsaved changes asks first; the answer decides whether anything is written.
TEST_F(ShrmgrTest, ExitWithChangesAsksToSave) {
  struct Case {
    const char* name;
    const char* answer;
    bool saved;
  };
  const Case cases[] = {{"No keeps the files", "no", false}, {"Yes saves everything", "yes", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_sample_store();
    unlink((dir_ + "/Time.dat").c_str());
    unlink((dir_ + "/SBDATA.DAT").c_str());
    const ino_t before = inode("SLDATA.DAT");
    // Opening a file marks the store as changed.
    const std::string script = "file " + dir_ + "/SLDATA.DAT\nmenu 110\nanswer " + c.answer +
                               "\nmenu 104\nexpect-shown You may need to save the data.\\nSave Now?\n";
    EXPECT_EQ(run({}, script), 0) << err_;
    EXPECT_EQ(exists("Time.dat"), c.saved);
    EXPECT_EQ(exists("SBDATA.DAT"), c.saved);
    EXPECT_EQ(inode("SLDATA.DAT") != before, c.saved);
  }
}

TEST_F(ShrmgrTest, ReadBackupAnsweredNoKeepsTheStore) {
  write_sample_store();
  EXPECT_EQ(run({},
                "answer no\nmenu 100\nexpect-shown Loading Backup destroys currrent data\\n Continue?\n"
                "expect-label 0 AL-LI\nmenu 201\nexpect-text ALPHA has changed by 21.0\n"),
            0)
      << err_;
}

// The commands that replace the store keep the user's unsaved work: Open asks first (after the
// sort, an unsaved change), and a backup that is not there leaves the store as it was.
TEST_F(ShrmgrTest, ReplacingTheStoreKeepsUnsavedWork) {
  struct Case {
    const char* what;
    const char* script;
  };
  const Case cases[] = {
      {"Open asks first: No keeps the store, Yes opens",
       "answer ok\nmenu 621\n"
       "answer no\nfile OTHER.DAT\nmenu 110\n"
       "expect-shown Opening a file discards the changes not yet saved.\\nContinue?\n"
       "expect-no-text each with 249 time points\n"
       "answer yes\nmenu 110\nexpect-text Loaded 12 shares each with 249 time points\n"},
      {"Read Backup without a backup",
       "answer yes\nmenu 100\nexpect-shown Backup file SLDATA.BAK is missing\n"
       "expect-label 0 AL-LI\nmenu 201\nexpect-text ALPHA has changed by 21.0\n"
       "choose Favourites\nexpect-label 0 CH-JU\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_weekday_store();
    ASSERT_EQ(rename((dir_ + "/SLDATA.DAT").c_str(), (dir_ + "/OTHER.DAT").c_str()), 0);
    write_sample_store();
    unlink((dir_ + "/SLDATA.BAK").c_str());
    EXPECT_EQ(run({}, c.script), 0) << err_;
  }
}

// A backup read in is what the store now holds: exit asks to save it, and Yes keeps it.
TEST_F(ShrmgrTest, ReadBackupIsSavedAtExitWhenTheUserSaysSo) {
  write_weekday_store();
  ASSERT_EQ(rename((dir_ + "/SLDATA.DAT").c_str(), (dir_ + "/SLDATA.BAK").c_str()), 0);
  write_sample_store();
  EXPECT_EQ(run({},
                "answer yes\nmenu 100\nexpect-text Loaded 12 shares each with 249 time points\n"
                "answer yes\nmenu 104\nexpect-shown You may need to save the data.\\nSave Now?\n"),
            0)
      << err_;
  with_saved_store([] { EXPECT_EQ(np, kMaxNp) << "the backup's year of weekdays is saved"; });
}

TEST_F(ShrmgrTest, SaveAsWritesTheChosenFileAndOpenReadsItBack) {
  write_sample_store();
  const std::string copy = dir_ + "/COPY.DAT";
  EXPECT_EQ(
      run({}, "file " + copy + "\nmenu 111\nexpect-text to file " + copy + "\nfile " + copy +
                  "\nmenu 110\nexpect-text Loaded 12 shares each with 1 time points\nexpect-label 0 AL-LI\n"),
      0)
      << err_;
  EXPECT_TRUE(exists("COPY.DAT"));
}

TEST_F(ShrmgrTest, ExitWithoutChangesDoesNotAsk) {
  write_sample_store();
  EXPECT_EQ(run({}, "menu 104\nexpect-not-shown Save Now?\n"), 0) << err_;
  EXPECT_FALSE(exists("Time.dat"));
}

// The option marks follow their flags from the start, and each toggle flips its own.
TEST_F(ShrmgrTest, OptionMarksFollowTheirFlags) {
  write_sample_store();
  EXPECT_EQ(run({},
                "expect-mark 810 0\nexpect-mark 807 1\nexpect-mark 808 1\nmenu 810\nmenu 807\n"
                "expect-mark 810 1\nexpect-mark 807 0\nexpect-mark 808 1\n"),
            0)
      << err_;
}

// Only the exact keywords select an unattended mode.
TEST_F(ShrmgrTest, KeywordsThatAreNotExactStartInteractively) {
  for (const char* keyword : {"LOAD", "load ", "loadx"}) {
    SCOPED_TRACE(keyword);
    write_sample_store();
    unlink((dir_ + "/autoread.log").c_str());
    EXPECT_EQ(run({keyword}, "expect-text Correct no of shares is 12\nexpect-no-text Auto Load\n"), 0)
        << err_;
    EXPECT_FALSE(exists("autoread.log"));
    EXPECT_FALSE(exists("Time.dat")) << "no save without a user";
  }
}

// Without an adapter the single load runs to its end, says why nothing was captured and keeps
// the files as they were.
TEST_F(ShrmgrTest, SingleLoadWithoutAnAdapterFailsWithItsReason) {
  write_sample_store();
  const std::string before = get("SLDATA.DAT");
  EXPECT_EQ(run({"load"}), 11) << err_;
  const std::string log = get("autoread.log");
  EXPECT_NE(log.find("Correct no of shares is 12\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Auto Load on "), std::string::npos) << log;
  EXPECT_NE(log.find("**Loading Teletext Data**\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Capture failed: the teletext adapter did not answer\r\n"), std::string::npos) << log;
  EXPECT_NE(err_.find("Capture failed: the teletext adapter did not answer"), std::string::npos) << err_;
  EXPECT_EQ(log.find("Save 12 shares"), std::string::npos) << log;
  EXPECT_EQ(get("SLDATA.DAT"), before);
  EXPECT_FALSE(exists("Time.dat"));
}

TEST_F(ShrmgrTest, SingleLoadWithCrcOffSaysSo) {
  write_sample_store();
  EXPECT_EQ(run({"load_crc_off"}), 11) << err_;
  EXPECT_NE(get("autoread.log").find("Auto Load with CRC off on "), std::string::npos);
}

// The daily modes stay open for the timer's loads; nothing is loaded or saved at start-up.
TEST_F(ShrmgrTest, DailyModesStayOpenAndLogTheirStart) {
  for (const char* keyword : {"daily", "T2000"}) {
    SCOPED_TRACE(keyword);
    write_sample_store();
    unlink((dir_ + "/autoread.log").c_str());
    EXPECT_EQ(run({keyword}, "expect-text Correct no of shares is 12\nexpect-no-text Auto Load\n"), 0)
        << err_;
    EXPECT_NE(get("autoread.log").find("Correct no of shares is 12\r\n"), std::string::npos);
    EXPECT_FALSE(exists("Time.dat"));
  }
}

// The full averages run in the progress dialog, then ask about the discontinuities.
TEST_F(ShrmgrTest, FullAveragesRunThenAskAboutDiscontinuities) {
  write_sample_store();
  EXPECT_EQ(run({},
                "answer no\nmenu 618\nexpect-shown Do you want to remove discontinuties now (recommend Yes)\n"
                "expect-enabled 618\n"),
            0)
      << err_;
}

// A page button opens its sub-page menu only when the display reaches its page.
TEST_F(ShrmgrTest, PageButtonsOpenTheSubPagesOfTheirOwnPageOnly) {
  write_sample_store();
  EXPECT_EQ(run({},
                "popup 2001\nbutton 1\nexpect-no-text share list\nexpect-status Loaded 12 shares\n"
                "dialog SLIST\nexpect 174 1\nclick 2\nend\nbutton 0\n"),
            0)
      << err_;
}

// A new user's empty folder: the missing data file is asked about (and answered by the table
// in the unattended run), then the program runs on an empty store.
TEST_F(ShrmgrTest, EmptyFolderStartsWithAnEmptyStore) {
  EXPECT_EQ(run({},
                "expect-shown Cannot find input file\nexpect-text Correct no of shares is 0\n"
                "expect-not-shown Alarm.Dat\nexpect-label 0 None\nchoose Banks\n"
                "expect-shown No Shares in this Group\n"),
            0)
      << err_;
  EXPECT_EQ(run({"load"}), 11) << err_ << "a first run without an adapter";
  const std::string log = get("autoread.log");
  EXPECT_NE(log.find("Cannot find input file \nSwap disks if necessary \nContinue - No"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Correct no of shares is 0"), std::string::npos) << log;
}

// Prices that "Show only excluded" matches from the last download's names are changes: Exit asks
// to save them, and Yes keeps them.
TEST_F(ShrmgrTest, PricesMatchedInTheShareListsAreSavedAtExit) {
  write_sample_store();
  put("SNAMES.NNN", "2 6/7/95\nALPHA      :130.000000\nZULU       :15.000000\n");
  const std::string script =
      "dialog ShareLists\n"
      "  answer yes\n"
      "  click 803\n"
      "  answer no\n"
      "  click 1\n"
      "end\n"
      "menu 806\n"
      "answer yes\n"
      "menu 104\n"
      "expect-shown You may need to save the data.\\nSave Now?\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  ASSERT_TRUE(alloc_store());
  EXPECT_EQ(pbin(files::kLoadV5), 0);
  EXPECT_EQ(np, 2);
  EXPECT_EQ(d->dates[2], datetoi("5/7/95")) << "the day before the names file's date";
  EXPECT_FLOAT_EQ(get_pr(0, 2), 130.0f);
  free_store();
  ASSERT_EQ(chdir(cwd), 0);
}

// The editing commands start the user's editor (here a stand-in that records its arguments) on
// the sequence file and on the chosen page definition file.
TEST_F(ShrmgrTest, EditingCommandsStartTheEditorOnTheirFile) {
  struct Case {
    const char* name;
    std::string script;
    std::string edited;
  };
  const std::string pag = dir_ + "/ftse.pag";
  const Case cases[] = {
      {"805 the sequence file", "menu 805\n", "SHARES.SEQ"},
      {"812 the chosen page file", "file " + pag + "\nmenu 812\n", pag},
  };
  const std::string editor = dir_ + "/editor.sh";
  const std::string record = editor + ".args";
  put("editor.sh", "#!/bin/sh\nprintf '[%s]\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
  ASSERT_EQ(chmod(editor.c_str(), 0700), 0);
  put("SHARES.SEQ", "1,221,1\n");
  put("ftse.pag", "FTSE 100\n");
  setenv("VISUAL", editor.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_sample_store();
    unlink(record.c_str());
    EXPECT_EQ(run({}, c.script + "expect-boxes 0\n"), 0) << err_;
    // The editor runs on its own after the program has gone on (and here ended).
    for (int i = 0; i < 1000 && !exists("editor.sh.args"); ++i) usleep(10000);
    EXPECT_EQ(get("editor.sh.args"), "[" + c.edited + "]\n");
  }
  unsetenv("VISUAL");
}

// Every menu command whose operation is built can be chosen.
TEST_F(ShrmgrTest, CommandsOfBuiltModulesAreEnabled) {
  write_sample_store();
  std::string script;
  for (int id : {110, 100, 101, 111, 115, 104, 616, 613, 611, 615, 614, 200, 201, 202, 204,
                 205, 206, 301, 400, 401, 402, 403, 600, 601, 602, 603, 604, 605, 606, 607,
                 608, 610, 617, 618, 620, 621, 805, 812, 806, 810, 807, 808, 701, 703, 105})
    script += "expect-enabled " + std::to_string(id) + "\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

// The first save over a data file that did not load asks first. Yes keeps the old bytes as
// "SLDATA.BAD" (numbered when one is there) and leaves the backup as the last good file; No
// writes nothing.
TEST_F(ShrmgrTest, TheFirstSaveOverAnUnreadableDataFileAsksFirst) {
  struct Case {
    const char* name;
    const char* answer;
    bool bad_exists;  // a "SLDATA.BAD" from an earlier accident
    const char* kept_as;
  };
  const Case cases[] = {{"No writes nothing", "no", false, nullptr},
                        {"Yes keeps the old file", "yes", false, "SLDATA.BAD"},
                        {"Yes beside an older SLDATA.BAD", "yes", true, "SLDATA.BAD.1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_sample_store();
    const std::string good = get("SLDATA.DAT");
    const std::string cut = good.substr(0, good.size() / 2);
    put("SLDATA.DAT", cut);
    put("SLDATA.BAK", good);
    for (const char* f : {"SLDATA.BAD", "SLDATA.BAD.1", "Time.dat"}) unlink((dir_ + "/" + f).c_str());
    if (c.bad_exists) put("SLDATA.BAD", "older");
    // The configuration of a new user: "Backup=Yes".
    put("shrmgr.ini", get_source("data/shrmgr.ini"));
    const std::string script =
        std::string("expect-text SLDATA.DAT could not be read\nanswer ") + c.answer +
        "\nmenu 101\nexpect-shown SLDATA.DAT could not be read when the program started. "
        "Replace it?\n";
    EXPECT_EQ(run({}, script), 0) << err_;
    EXPECT_TRUE(get("SLDATA.BAK") == good) << "the backup stays the last file that loaded";
    if (c.kept_as == nullptr) {
      EXPECT_TRUE(get("SLDATA.DAT") == cut);
      EXPECT_FALSE(exists("SLDATA.BAD"));
      EXPECT_FALSE(exists("Time.dat"));
    } else {
      EXPECT_TRUE(get(c.kept_as) == cut);
      EXPECT_NE(get("SLDATA.DAT"), cut);
      if (c.bad_exists) {
        EXPECT_EQ(get("SLDATA.BAD"), "older");
      }
      // Saved and readable now: the next start asks nothing.
      EXPECT_EQ(run({},
                    "expect-text Correct no of shares is 0\nmenu 101\n"
                    "expect-not-shown could not be read when the program started\n"),
                0)
          << err_;
    }
  }
}

// A missing data file beside its backup: the program offers the backup (answered Yes headless),
// and the history is back without a file written.
TEST_F(ShrmgrTest, AMissingDataFileBesideItsBackupOffersTheBackup) {
  write_sample_store();
  ASSERT_EQ(rename((dir_ + "/SLDATA.DAT").c_str(), (dir_ + "/SLDATA.BAK").c_str()), 0);
  const std::string backup = get("SLDATA.BAK");
  EXPECT_EQ(run({},
                "expect-shown SLDATA.DAT is missing.\\nRead the backup SLDATA.BAK instead?\n"
                "expect-text Correct no of shares is 12\nexpect-not-shown Cannot find input file\n"),
            0)
      << err_;
  EXPECT_TRUE(get("SLDATA.BAK") == backup);
  EXPECT_FALSE(exists("SLDATA.DAT")) << "nothing is saved until the user saves";
}

// A save at exit that fails: the interactive program stays open for "Save as"; unattended, the
// failure is logged and the exit status says so. The previous files stay as they were.
TEST_F(ShrmgrTest, AFailedSaveAtExitInAReadOnlyFolder) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {{"interactive", {}, 0}, {"unattended", {"daily"}, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FolderFaults faults;
    if (FolderFaults::can_mount()) {
      ASSERT_TRUE(faults.mount_small_disk(dir_, 16 << 20));
    }
    write_sample_store();
    const std::string dat = get("SLDATA.DAT"), alarm = get("alarm.dat");
    ASSERT_TRUE(faults.make_read_only(dir_));
    // Opening a file marks the store as changed; Exit then asks to save, and the save fails.
    std::string script = "file " + dir_ + "/SLDATA.DAT\nmenu 110\n";
    if (c.args.empty())
      script +=
          "answer yes\nmenu 104\nexpect-shown The data could not be saved, so Quotix stays open.\n"
          "expect-text Correct no of shares is 12\nexpect-enabled 104\n";
    else
      script += "menu 104\n";
    // Unattended, the run ends at the exit and the script's own "quit" never comes.
    EXPECT_EQ(run(c.args, script), c.status) << err_;
    if (!c.args.empty()) {
      EXPECT_NE(err_.find("Data not saved at exit: Cannot write SLDATA.DAT: "), std::string::npos) << err_;
      EXPECT_NE(err_.find("autoread.log cannot be written"), std::string::npos) << err_;
    }
    EXPECT_TRUE(get("SLDATA.DAT") == dat);
    EXPECT_TRUE(get("alarm.dat") == alarm);
    faults.release();
  }
}

// A killed save's temporary file is gone after the next start; a symbolic link named SLDATA.DAT
// still points to the saved file after "Save Data".
TEST_F(ShrmgrTest, StaleTemporaryFilesGoAndALinkedDataFileStaysALink) {
  write_sample_store();
  ASSERT_EQ(mkdir((dir_ + "/store").c_str(), 0755), 0);
  ASSERT_EQ(rename((dir_ + "/SLDATA.DAT").c_str(), (dir_ + "/store/shares.dat").c_str()), 0);
  ASSERT_EQ(symlink("store/shares.dat", (dir_ + "/SLDATA.DAT").c_str()), 0);
  put(".SLDATA.DAT.tmpK1ll3d", std::string(1000, 'x'));
  const timespec old_times[2] = {{1000000, 0}, {1000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir_ + "/.SLDATA.DAT.tmpK1ll3d").c_str(), old_times, 0), 0);
  const ino_t before = inode("store/shares.dat");
  EXPECT_EQ(run({}, "expect-text Correct no of shares is 12\nmenu 101\n"), 0) << err_;
  EXPECT_FALSE(exists(".SLDATA.DAT.tmpK1ll3d"));
  struct stat st {};
  ASSERT_EQ(lstat((dir_ + "/SLDATA.DAT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_NE(inode("store/shares.dat"), before) << "the linked file was saved anew";
  EXPECT_TRUE(get("SLDATA.DAT") == get("store/shares.dat"));
}

// Paste is the one menu item greyed until something is cut or copied; the About box names the version.
TEST_F(ShrmgrTest, PasteWaitsForACopyWhileEveryModuleIsBuilt) {
  write_sample_store();
  EXPECT_EQ(
      run({},
          "expect-enabled 106\nexpect-enabled 300\nexpect-grey 612\nexpect-enabled 101\n"
          "expect-enabled 201\ndialog AboutBox\nexpect 102 Version 5.00 May 1995\nclick 1\nend\nmenu 105\n"
          "dialog AboutBox\nexpect 101 Quotix\nclick 1\nend\nmenu 105\nmenu 613\nexpect-enabled 612\n"),
      0)
      << err_;
}

// A desktop in a language with a decimal comma: prices are still shown and read with a point.
TEST_F(ShrmgrTest, PricesKeepTheirDecimalPointUnderACommaLocale) {
  const std::string locales = dir_ + ".locales";
  if (system(("mkdir -p '" + locales + "' && localedef -i de_DE -f UTF-8 '" + locales +
              "/de_DE.utf8' >/dev/null 2>&1")
                 .c_str()) != 0)
    GTEST_SKIP() << "localedef could not build a de_DE locale (Debian package locales)";
  write_sample_store();
  setenv("LOCPATH", locales.c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  const int code =
      run({},
          "popup 2001\ndialog SLIST\nexpect 143 121.00\ntype 144 99.5\nclick 108\nend\nbutton 0\n"
          "popup 2001\ndialog SLIST\nexpect 144 99.50\nclick 2\nend\nbutton 0\nanswer no\n");
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
  EXPECT_EQ(system(("rm -rf '" + locales + "'").c_str()), 0);
  EXPECT_EQ(code, 0) << err_;
}

}  // namespace
