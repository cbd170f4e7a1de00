// Whole-program runs of shrmgr on a sample store, driven by automation scripts.
#include "shrmgr_run.h"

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

TEST_F(ShrmgrTest, SingleLoadRunsToItsEndAndLogsEverything) {
  write_sample_store();
  EXPECT_EQ(run({"load"}), 0) << err_;
  const std::string log = get("autoread.log");
  EXPECT_NE(log.find("Correct no of shares is 12\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Auto Load on "), std::string::npos) << log;
  EXPECT_NE(log.find("**Loading Teletext Data**\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Save 12 shares each with 1 time points"), std::string::npos) << log;
  EXPECT_TRUE(exists("Time.dat"));
}

TEST_F(ShrmgrTest, SingleLoadWithCrcOffSaysSo) {
  write_sample_store();
  EXPECT_EQ(run({"load_crc_off"}), 0) << err_;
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
  EXPECT_EQ(run({"load"}), 0) << err_;
  const std::string log = get("autoread.log");
  EXPECT_NE(log.find("Cannot find input file \nSwap disks if necessary \nContinue - No"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Correct no of shares is 0"), std::string::npos) << log;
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
  for (int id : {110, 100, 101, 111, 115, 104, 616, 613, 611, 615, 614, 200, 201, 202, 204, 205, 206,
                 301, 600, 601, 602, 617, 618, 620, 621, 805, 812, 806, 810, 807, 808, 701, 703, 105})
    script += "expect-enabled " + std::to_string(id) + "\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

TEST_F(ShrmgrTest, CommandsOfModulesNotBuiltAreGreyed) {
  write_sample_store();
  EXPECT_EQ(
      run({},
          "expect-grey 300\nexpect-grey 612\nexpect-enabled 101\n"
          "expect-enabled 201\ndialog AboutBox\nexpect 102 Version 5.00 May 1995\nclick 1\nend\nmenu 105\n"
          "dialog AboutBox\nexpect 101 Quotix\nclick 1\nend\nmenu 105\nmenu 613\nexpect-enabled 612\n"),
      0)
      << err_;
}

}  // namespace
