// The T-name file and the single-day CSV file: their layouts, dates, limits and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "teletext/day_csv.h"
#include "state/download_state.h"
#include "teletext/snames_file.h"
#include "teletext_fixture.h"

namespace {

// Fixture that writes and reads table entries directly, so that the file functions can be checked
// without parsing a page.
class NamesFileTest : public TeletextTest {
 protected:
  static void set_entry(int i, const char* name, char digit, float price) {
    char record[kNameSize] = {};
    // The limit of 10 leaves nine characters and the terminating zero. The digit is stored apart
    // from the name, at offset 12.
    std::snprintf(record, 10, "%s", name);
    record[12] = digit;
    SetTname(i, record, price);
  }
  static std::string entry(int i) {
    char name[kNameSize];
    float price = 0;
    if (!GetTname(i, name, &price)) return "<none>";
    char text[64];
    // The digit is shown as "-" when its byte is zero, the state after a day file, which carries
    // no digits.
    std::snprintf(text, sizeof text, "%s|%c|%.2f", name, name[12] ? name[12] : '-', price);
    return text;
  }
};

TEST_F(NamesFileTest, WritesFixedColumnsAndReadsThemBack) {
  clock_->set_local_time(1995, 5, 9, 12);  // a Tuesday
  set_entry(0, "BP", '1', 361.0f);
  // ':' follows '9' in the character set, so one character can stand for 10 as '0' + 10.
  set_entry(1, "M and S", ':', 1234.5f);  // a name with blanks, format 10
  set_entry(2, "Vodafone9", '2', 0.25f);  // nine characters touch the blank column
  DLCnt = 3;
  ASSERT_EQ(SaveTName(), 1);
  // The digit and the price touch. In "1361.000000" the leading 1 is the digit and the price is
  // 361. The name is padded to ten columns and followed by a blank, so the digit sits at a fixed
  // column even after a name with blanks in it.
  EXPECT_EQ(get(kSnamesFile),
            "3 9/5/95\nBP         1361.000000\nM and S    :1234.500000\nVodafone9  20.250000\n");

  // A fresh table and a count of 0 ensure that what is read back comes from the file and not from
  // the entries set above.
  free_Tbuf();
  ASSERT_TRUE(alloc_Tbuf());
  DLCnt = 0;
  ASSERT_EQ(LoadTName(), 1);
  EXPECT_EQ(DLCnt, 3);
  EXPECT_EQ(entry(0), "BP|1|361.00");
  EXPECT_EQ(entry(1), "M and S|:|1234.50");
  EXPECT_EQ(entry(2), "Vodafone9|2|0.25");
  // The header has the day of saving, 9/5/95, but the prices are dated one trading day earlier.
  EXPECT_EQ(TwoDate, datetoi("8/5/95"));
  EXPECT_EQ(window, std::vector<std::string>{"Recorded Teletext 2000 data from 8/5/95\r\n"});
}

TEST_F(NamesFileTest, LoadingDatesTheNamesWithThePreviousTradingDay) {
  struct Case {
    const char* file_date;
    const char* expected;
  };
  const Case cases[] = {{"8/5/95", "5/5/95"},    // Monday: Friday's prices
                        {"7/5/95", "5/5/95"},    // Sunday
                        {"6/5/95", "5/5/95"},    // Saturday
                        {"10/5/95", "9/5/95"}};  // Wednesday
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_date);
    put(kSnamesFile, std::string("1 ") + c.file_date + "\nBP         1361.000000\n");
    ASSERT_EQ(LoadTName(), 1);
    EXPECT_EQ(TwoDate, datetoi(c.expected));
  }
}

TEST_F(NamesFileTest, CountsStayWithinTheTableAndDLCntIsWhatWasStored) {
  // A count beyond the table, and a file shorter than its count.
  std::string text = "9999 9/5/95\n";
  // Five lines more than the table holds, and a header that claims 9999, so neither may be trusted
  // as the limit.
  for (int i = 0; i < kTnameEntries + 5; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "%-10s %s%f\n", ("N" + std::to_string(i)).c_str(), "1", 1.0);
    text += line;
  }
  put(kSnamesFile, text);
  ASSERT_EQ(LoadTName(), 1);
  EXPECT_EQ(DLCnt, kTnameEntries);
  EXPECT_TRUE(alerts.empty());

  // The header says five, but there are two filled lines with an empty one between them; the count
  // must be what was stored.
  put(kSnamesFile, "5 9/5/95\nBP         1361.000000\n\nShell      1729.000000\n");
  ASSERT_EQ(LoadTName(), 1);
  EXPECT_EQ(DLCnt, 2);

  DLCnt = 4000;  // never more than the table when writing
  ASSERT_EQ(SaveTName(), 1);
  EXPECT_EQ(get(kSnamesFile).substr(0, 5), "2500 ");
}

TEST_F(NamesFileTest, AMissingOrHeaderlessFileLoadsNothing) {
  // A value that a failed load must leave alone.
  DLCnt = 7;
  EXPECT_EQ(LoadTName(), 0);
  put(kSnamesFile, "garbage\n");
  EXPECT_EQ(LoadTName(), 0);
  EXPECT_EQ(DLCnt, 7);
}

// Blanks around names and prices are trimmed, lines of nothing but blanks are skipped, and a
// missing price is read as 0. Unlike the names file, the date is taken as it stands, without going
// back a trading day.
TEST_F(NamesFileTest, TheDayFileFillsTheTable) {
  put(kDayCsvFile, "3/5/95\r\nBP,361\r\n\r\n  Shell , 729.5\r\n   \r\nTesco,\r\n");
  ASSERT_EQ(ImportCSVDate(), 1);
  EXPECT_EQ(TwoDate, datetoi("3/5/95"));
  EXPECT_EQ(DLCnt, 3) << "empty lines are passed over";
  EXPECT_EQ(entry(0), "BP|-|361.00");
  EXPECT_EQ(entry(1), "Shell|-|729.50");
  EXPECT_EQ(entry(2), "Tesco|-|0.00");
  EXPECT_EQ(window, std::vector<std::string>{"Loaded CSV day data for 3/5/95\r\n"});
}

TEST_F(NamesFileTest, BadDayFilesAreRefused) {
  struct Case {
    const char* text;  // null: no file
    const char* message;
    // A missing file or bad date leaves the earlier count of 9. A line without a comma is found
    // only after BP was stored, so the count is then 1 although the import fails.
    int dlcnt;
  };
  const Case cases[] = {
      {nullptr, "Could not find file DAYDATA.CSV", 9},
      {"3-5-95\nBP,361\n", "No valid date found in CSV file", 9},
      {"3/5/95\nBP,361\nShell 729\nTesco,229\n", "Invalid CSV file missing comma(s)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Removes the file of the case before, so that a null text really means no file.
    std::remove(kDayCsvFile);
    if (c.text) put(kDayCsvFile, c.text);
    alerts.clear();
    DLCnt = 9;
    EXPECT_EQ(ImportCSVDate(), 0);
    EXPECT_EQ(alerts, std::vector<std::string>{c.message});
    EXPECT_EQ(DLCnt, c.dlcnt);
  }
}

TEST_F(NamesFileTest, TheDayFileStopsAtTheTableSize) {
  std::string text = "3/5/95\n";
  // Three lines too many are passed over without a message, and the import still counts as
  // successful.
  for (int i = 0; i < kTnameEntries + 3; ++i) text += "S" + std::to_string(i) + ",1\n";
  put(kDayCsvFile, text);
  ASSERT_EQ(ImportCSVDate(), 1);
  EXPECT_EQ(DLCnt, kTnameEntries);
  EXPECT_TRUE(alerts.empty());
}

}  // namespace
