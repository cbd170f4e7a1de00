// The configuration reader: numbered page-format records, the second group, and the three sections.
#include "state/read_ini.h"

#include <cstring>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

// Two lines the reader skips, then the records of channels 1 to 8.
const char kHead[] =
    "Quotix configuration\n"
    "; layout records follow\n";
// The column values differ by tens, so a swapped field shows up: record 3 has columns 3, 23, 13
// and 33. Start row, row count and name length are the same in all eight.
const char kEightRecords[] =
    "1,5,24,1,21,11,31,8\n"
    "2,5,24,2,22,12,32,8\n"
    "3,5,24,3,23,13,33,8\n"
    "4,5,24,4,24,14,34,8\n"
    "5,5,24,5,25,15,35,8\n"
    "6,5,24,6,26,16,36,8\n"
    "7,5,24,7,27,17,37,8\n"
    "8,5,24,8,28,18,38,8\n";

struct Row {
  int16_t v[8];
};

// Lists the fields in the order in which a record gives them, so an expected value can be written
// just like the line in the file.
Row row_of(int r) {
  const PageFormat& f = tf[r];
  return {{f.formatId, f.startRow, f.rowCount, f.nameCol, f.nameCol2, f.priceCol, f.priceCol2, f.nameLen}};
}

std::vector<int16_t> values(int r) {
  Row x = row_of(r);
  return std::vector<int16_t>(x.v, x.v + 8);
}
// Copies one row of the PE table: its number first, then four values.
std::vector<int16_t> pe_row(int r) {
  return std::vector<int16_t>(spe[r], spe[r] + 5);
}
const std::vector<int16_t> kEmpty(8, 0);

// Runs ReadIni on a file in a scratch directory. The results land in globals (tf, spe, nAdapt,
// Ignore, the backup flag, the vocabulary), and several tests read more than once, so they also
// rely on each reading starting from the defaults.
class ReadIniTest : public quotix_test::ScratchDirTest {
 protected:
  // Writes the text as "shrmgr.ini" and reads it, recording what the reader reported.
  int read(const std::string& text) {
    put("shrmgr.ini", text);
    // Cleared for each reading, so a test that loops over cases sees only the reports of the
    // current one.
    alerts.clear();
    window.clear();
    groups.clear();
    IniCallbacks cb;
    cb.alert = [this](const char* t) { alerts.push_back(t); };
    cb.write_win = [this](const char* t) { window.push_back(t); };
    cb.select_group = [this](const char* t) { groups.push_back(t); };
    return ReadIni(cb);
  }
  std::vector<std::string> alerts, window, groups;
};

TEST_F(ReadIniTest, ReadsACompleteFile) {
  std::string text = std::string(kHead) + kEightRecords +
                     "[2000]\n"
                     "10,4,23,1,0,14,0,9\n"
                     "[Results]\n"
                     "Name=3\n"
                     "Div=Dividend=Net\n"
                     "Million=m\n"
                     "[end of results]\n"
                     "[PE]\n"
                     "1,30,33,36,39\n"
                     "3,31,34,37,40\n"
                     "[end of PE]\n"
                     "[Options]\n"
                     "DefGroup=Banks & Credit\n"
                     "Adapter=Varnhold\n"
                     "Ignore=INDICES\n"
                     "Backup=Yes\n";
  EXPECT_EQ(read(text), 1);
  EXPECT_TRUE(alerts.empty());
  EXPECT_TRUE(window.empty());
  for (int r = 1; r <= 8; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(values(r), (std::vector<int16_t>{int16_t(r), 5, 24, int16_t(r), int16_t(20 + r),
                                               int16_t(10 + r), int16_t(30 + r), 8}));
  }
  EXPECT_EQ(values(9), kEmpty);  // the "[2" line's own row
  EXPECT_EQ(values(10), (std::vector<int16_t>{10, 4, 23, 1, 0, 14, 0, 9}));
  EXPECT_STREQ(translation_of(ResultKey::kName), "3");
  // Only the first "=" separates key and text; a later one belongs to the text.
  EXPECT_STREQ(translation_of(ResultKey::kDiv), "Dividend=Net");
  EXPECT_STREQ(translation_of(ResultKey::kMillion), "m");
  EXPECT_STREQ(translation_of(ResultKey::kTurnover), "");
  EXPECT_EQ(pe_row(1), (std::vector<int16_t>{1, 30, 33, 36, 39}));
  // The section has no line for row 2, so it keeps the default -1 that marks rows 1 to 6 as unset.
  EXPECT_EQ(pe_row(2), (std::vector<int16_t>{-1, 0, 0, 0, 0}));
  EXPECT_EQ(pe_row(3), (std::vector<int16_t>{3, 31, 34, 37, 40}));
  EXPECT_EQ(groups, std::vector<std::string>{"Banks"});
  EXPECT_EQ(nAdapt, 1);
  EXPECT_STREQ(Ignore, "INDICES");
  EXPECT_EQ(bDoBackup, 1);
}

// First-group records must be numbered 1, 2, 3 and so on without a gap. Any other line there,
// unless it opens the second group, raises one alert and stops the reading, yet ReadIni still
// returns 1 and the rows already read stay filled.
TEST_F(ReadIniTest, AFirstGroupLineThatIsNotTheNextRecordEndsTheReading) {
  struct Case {
    const char* name;
    std::string records;  // after the two skipped lines; an options section follows
    int rows_read;        // rows 1..rows_read hold their records, the rest stay empty
  };
  const Case cases[] = {
      {"numbered 1 then 3", "1,5,24,1,21,11,31,8\n3,5,24,3,23,13,33,8\n", 1},
      {"first record misnumbered", "2,5,24,2,22,12,32,8\n", 0},
      {"a blank line", "1,5,24,1,21,11,31,8\n\n2,5,24,2,22,12,32,8\n", 1},
      {"a section before the second group", "1,5,24,1,21,11,31,8\n[Results]\nName=3\n[\n", 1},
      {"a header of no section", "1,5,24,1,21,11,31,8\n[X]\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(kHead + c.records + "[Options]\nBackup=Yes\n"), 1);
    EXPECT_EQ(alerts, std::vector<std::string>{"Format error in SHRMGR.INI"});
    // Goes through the whole table, so rows filled by the previous case would be noticed here.
    for (int r = 1; r <= kFormatRows; ++r) {
      SCOPED_TRACE(r);
      if (r <= c.rows_read)
        EXPECT_EQ(tf[r].formatId, r);
      else
        EXPECT_EQ(values(r), kEmpty);
    }
    EXPECT_EQ(bDoBackup, 0);  // the options after the error were never read
  }
}

TEST_F(ReadIniTest, SecondGroupTakesRowNineThenTenWithoutNumberChecks) {
  std::string text = std::string(kHead) + "1,5,24,1,21,11,31,8\n" +
                     "[2\n"
                     "77,4,23,1,0,14,0,9\n"  // row 10: its number is not compared
                     "11,1,1,1,1,1,1,1\n"    // beyond the table: stored nowhere
                     "[2 again\n"            // back to row 9
                     "10,6\n";               // row 10 again, two values replaced
  EXPECT_EQ(read(text), 1);
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(values(1), (std::vector<int16_t>{1, 5, 24, 1, 21, 11, 31, 8}));
  for (int r = 2; r <= 9; ++r) EXPECT_EQ(values(r), kEmpty) << r;
  // The last record supplied 10 and 6; the other six values are left from the record numbered 77,
  // which went to the same row.
  EXPECT_EQ(values(10), (std::vector<int16_t>{10, 6, 23, 1, 0, 14, 0, 9}));
}

TEST_F(ReadIniTest, AShortRecordKeepsTheRowsOtherValues) {
  // Records may repeat a row only in the second group; there a short line changes the front.
  EXPECT_EQ(read(std::string(kHead) + "[2\n10,4,23,1,0,14,0,9\n[2\n10,4,99\n"), 1);
  // Three values replace the first three, and the remaining five stay from the earlier record.
  EXPECT_EQ(values(10), (std::vector<int16_t>{10, 4, 99, 1, 0, 14, 0, 9}));
}

// Keys must match exactly, including case and with no blank before the "=". Lines with an unknown
// key or without "=" are passed over. The one-letter headers show that a section is recognised by
// the start of its name.
TEST_F(ReadIniTest, ResultsLinesFillTheVocabulary) {
  const std::string long_text(80, 'x');
  std::string text = std::string(kHead) + "[2\n[R\n" +
                     "Div=Dividend=Net\n"
                     "EPS=Earnings\r\n"  // a DOS line end is not part of the text
                     "Profit=Pre-tax\n"
                     "Profit=Pretax!-Loss\n"  // a later line replaces the text
                     "div=lower case key\n"
                     "Turnover =blank in key\n"
                     "Sales=not a key\n"
                     "Comment\n"  // no "="
                     "Spare=" +
                     long_text + "\n" +
                     "Billion=\n"
                     "[\n";
  EXPECT_EQ(read(text), 1);
  EXPECT_STREQ(translation_of(ResultKey::kDiv), "Dividend=Net");
  EXPECT_STREQ(translation_of(ResultKey::kEPS), "Earnings");
  EXPECT_STREQ(translation_of(ResultKey::kProfit), "Pretax!-Loss");
  EXPECT_STREQ(translation_of(ResultKey::kTurnover), "");
  EXPECT_STREQ(translation_of(ResultKey::kComment), "");
  // Of the 80 characters 54 are kept, and a terminating zero follows them.
  EXPECT_EQ(std::string(translation_of(ResultKey::kSpare)), long_text.substr(0, 54));
  EXPECT_STREQ(translation_of(ResultKey::kBillion), "");
}

TEST_F(ReadIniTest, PutTransCutsToTheEntry) {
  // One byte longer than an entry. The filler in that extra byte reveals a write past the end, and
  // the filler elsewhere makes strlen come out right only if PutTrans ends the text itself.
  char entry[kTranslationSize + 1];
  memset(entry, '#', sizeof entry);
  PutTrans(entry, ("Name=" + std::string(98, 'n')).c_str());
  EXPECT_EQ(strlen(entry), 54u);
  EXPECT_EQ(entry[kTranslationSize], '#');  // the byte after the entry is untouched
}

// The first number of a PE line selects the row to fill, so lines may skip rows. Numbers outside 1
// to 10 must store nothing, and the cases include both neighbours of the range, a negative number
// and the largest 16-bit value.
TEST_F(ReadIniTest, PeLinesFillTheirRowsAndOthersAreIgnored) {
  std::string text = std::string(kHead) + "[2\n[PE]\n" +
                     "1,30,33,36,39\n"
                     "3,31,34,37,40\n"
                     "10,1,2,3,4\n"
                     "0,9,9,9,9\n"  // outside 1..10
                     "11,9,9,9,9\n"
                     "-1,9,9,9,9\n"
                     "32767,9,9,9,9\n"
                     "no numbers\n"
                     "7,5\n"  // missing values are 0
                     "[end\n"
                     "8,8,8,8,8\n";  // after the section: a second-group record, not a PE line
  EXPECT_EQ(read(text), 1);
  EXPECT_EQ(pe_row(1), (std::vector<int16_t>{1, 30, 33, 36, 39}));
  EXPECT_EQ(pe_row(2), (std::vector<int16_t>{-1, 0, 0, 0, 0}));
  EXPECT_EQ(pe_row(3), (std::vector<int16_t>{3, 31, 34, 37, 40}));
  for (int r : {4, 5, 6}) EXPECT_EQ(pe_row(r), (std::vector<int16_t>{-1, 0, 0, 0, 0})) << r;
  EXPECT_EQ(pe_row(7), (std::vector<int16_t>{7, 5, 0, 0, 0}));
  // Rows from 7 on start as zeros, not -1, so zeros here show that the line after the section's
  // end was not taken as a PE line.
  EXPECT_EQ(pe_row(8), (std::vector<int16_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(pe_row(10), (std::vector<int16_t>{10, 1, 2, 3, 4}));
}

// Each case is a complete file with its own options section. An adapter value with no matching
// name leaves nAdapt at 0 but still sends the message to the window, while the card is both
// selected and reported.
TEST_F(ReadIniTest, OptionsLines) {
  const std::string not_supported = "Hauppage Adapter is not currently supported\r\n";
  struct Case {
    const char* name;
    const char* lines;
    int adapter;
    int backup;
    const char* ignore;
    std::vector<std::string> window;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {"serial adapter", "Adapter=Varnhold\n", 1, 0, "", {}, {}},
      {"card: selected and reported", "Adapter=Hauppage\n", 2, 0, "", {not_supported}, {}},
      {"unknown adapter: reported only", "Adapter=Other\n", 0, 0, "", {not_supported}, {}},
      {"value ends at a blank", "Adapter=Varnhold card\nBackup=Yes please\n", 1, 1, "", {}, {}},
      {"group name is one word", "DefGroup=Banks & Credit\n", 0, 0, "", {}, {"Banks"}},
      {"backup yes then no", "Backup=Yes\nBackup=No\n", 0, 0, "", {}, {}},
      {"backup other value", "Backup=Yes\nBackup=yes\n", 0, 1, "", {}, {}},
      {"key must begin the line", " Backup=Yes\nXAdapter=Varnhold\n", 0, 0, "", {}, {}},
      {"ignore word", "Ignore=INDICES\r\n", 0, 0, "INDICES", {}, {}},
      {"ignore cut to 29",
       "Ignore=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n",
       0,
       0,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ012",
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(std::string(kHead) + "[2\n[Options]\n" + c.lines), 1);
    EXPECT_EQ(nAdapt, c.adapter);
    EXPECT_EQ(bDoBackup, c.backup);
    EXPECT_STREQ(Ignore, c.ignore);
    EXPECT_EQ(window, c.window);
    EXPECT_EQ(groups, c.groups);
  }
}

// Off unless the file says exactly Yes.
TEST_F(ReadIniTest, NextPageEarlyIsOffUnlessSetToYes) {
  struct Case {
    const char* lines;
    int on;
  };
  for (const Case& c : {Case{"NextPageEarly=Yes\n", 1}, Case{"NextPageEarly=Yes\nNextPageEarly=No\n", 0},
                        Case{"NextPageEarly=yes\n", 0}, Case{"Backup=Yes\n", 0}}) {
    SCOPED_TRACE(c.lines);
    // Set to 1 before each reading, so a 0 afterwards proves that ReadIni cleared the flag and not
    // that it was never touched.
    bNextEarly = 1;
    EXPECT_EQ(read(std::string(kHead) + "[2\n[Options]\n" + c.lines), 1);
    EXPECT_EQ(bNextEarly, c.on);
  }
}

// The second options header resets the flag set in the first section, and no later line sets it
// again. The adapter comes from the second section.
TEST_F(ReadIniTest, EnteringTheOptionsSectionClearsTheBackupFlag) {
  EXPECT_EQ(read(std::string(kHead) + "[2\n[O\nBackup=Yes\n[\n[O\nAdapter=Varnhold\n"), 1);
  EXPECT_EQ(bDoBackup, 0);
  EXPECT_EQ(nAdapt, 1);
}

TEST_F(ReadIniTest, AHeaderDirectlyAfterASectionIsNotRecognised) {
  // "[PE]" ends the results section as its closing line, so the PE lines are never read.
  EXPECT_EQ(read(std::string(kHead) + "[2\n[R\nName=3\n[PE]\n1,30,33,36,39\n"), 1);
  EXPECT_STREQ(translation_of(ResultKey::kName), "3");
  // Still the default of an unset row.
  EXPECT_EQ(pe_row(1), (std::vector<int16_t>{-1, 0, 0, 0, 0}));
}

TEST_F(ReadIniTest, LongLinesAreReadInPiecesOf98) {
  // The rest of an over-long line is read as a line of its own.
  std::string first = "Comment=" + std::string(90, 'c');
  ASSERT_EQ(first.size(), 98u);
  EXPECT_EQ(read(std::string(kHead) + "[2\n[R\n" + first + "EPS=Earnings\n"), 1);
  EXPECT_EQ(std::string(translation_of(ResultKey::kComment)), std::string(54, 'c'));
  EXPECT_STREQ(translation_of(ResultKey::kEPS), "Earnings");
}

// Three readings in a row: the lower-case name, the same file renamed to upper case, and no file
// at all. The first two set values that differ from the defaults, so the third shows that they are
// reset.
TEST_F(ReadIniTest, TheFileIsFoundIgnoringCaseAndAMissingOneLeavesTheDefaults) {
  EXPECT_EQ(read(std::string(kHead) + "1,5,24,1,21,11,31,8\n[2\n[O\nAdapter=Varnhold\n"), 1);
  ASSERT_EQ(nAdapt, 1);
  ASSERT_EQ(rename("shrmgr.ini", "SHRMGR.INI"), 0);
  // Called without callbacks, which the reader accepts.
  EXPECT_EQ(ReadIni(), 1);
  EXPECT_EQ(tf[1].formatId, 1);
  EXPECT_EQ(nAdapt, 1);

  ASSERT_EQ(unlink("SHRMGR.INI"), 0);
  // A missing file is reported by the return value 0, and the globals go back to their defaults
  // instead of keeping the last reading.
  EXPECT_EQ(ReadIni(), 0);
  EXPECT_EQ(values(1), kEmpty);
  EXPECT_EQ(nAdapt, 0);
  EXPECT_EQ(pe_row(1)[0], -1);
  // Rows 6 and 7 are the two sides of the border between the -1 and the 0 defaults.
  EXPECT_EQ(pe_row(6)[0], -1);
  EXPECT_EQ(pe_row(7)[0], 0);
}

}  // namespace
