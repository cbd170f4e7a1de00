// The CSV and ASCII exchange forms: field forms, layout, label checks, round trips, safe writes.
#include "files/exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "exchange_fixture.h"
#include "file_test_support.h"
#include "files/alarm_file.h"
#include "state/read_ini.h"
#include "store/dates.h"
#include "support/scratch_dir.h"

namespace files_test {
namespace {

using quotix_test::read_file;
using quotix_test::write_file;

// Cuts text at each occurrence of by and keeps empty pieces, so n separators give n + 1 pieces:
// "a,b," gives "a", "b" and "". Text that ends in a line end therefore gives one more piece than
// it has rows, which the row counts below allow for.
std::vector<std::string> split(const std::string& text, const std::string& by) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(by, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + by.size();
  }
}

// The row of the CSV text that begins with label (the first one).
std::string row_of(const std::string& csv, const std::string& label) {
  // The comma is part of the comparison, so "Year" does not match the "Year-End" row. The second
  // test catches a row that is the label alone, as in a pass without shares.
  for (const std::string& r : split(csv, "\r\n"))
    if (r.compare(0, label.size() + 1, label + ",") == 0 || r == label) return r;
  // A text no row holds, so a missing label shows up as a plain mismatch in the caller's
  // comparison.
  return "<none>";
}

// Copies the raw bytes behind p. A block or a pointer to a whole array needs no n, but a pointer
// to the first element does: for rmb, sizeof(T) would cover one record. Comparing images is
// stricter than comparing values, as every bit of a float and every unused byte after a name's
// terminator counts.
template <typename T>
std::vector<unsigned char> image(const T* p, size_t n = sizeof(T)) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::vector<unsigned char>(b, b + n);
}

// Everything the CSV form carries, as bytes.
struct Snapshot {
  std::vector<unsigned char> d_, d2_, rmb_, alarm_, sectors_, dp_, slookup_, prices_;
  std::vector<int> counters;
  int groups = 0;
  // Copies the globals as they stand, so a snapshot stays valid when the store is emptied or
  // refilled afterwards.
  static Snapshot take() {
    Snapshot s;
    s.d_ = image(d);
    s.d2_ = image(d2);
    s.rmb_ = image(rmb, sizeof(ResultsRecord) * kSlots);
    s.alarm_ = image(Alarm);
    s.sectors_ = image(&sectors);
    s.dp_ = image(&dp);
    s.slookup_ = image(&slookup);
    // Prices are taken through get_pr for every slot and time point, not just those up to fullns
    // and np, so a price left beyond the shares or dates in use also makes two snapshots differ.
    for (int r = 0; r < kSlots; ++r)
      for (int t = 0; t < kTimePoints; ++t) {
        const float p = get_pr(r, t);
        const auto b = image(&p);
        s.prices_.insert(s.prices_.end(), b.begin(), b.end());
      }
    s.counters = {np, ns, fullns, nport[0], nport[1], nport[2], nport[3]};
    s.groups = GrpCnt;
    return s;
  }
};

// Gives each test a store filled by the fixture and ways to send it through either form as text.
// The read helpers empty the store first, so whatever a test finds afterwards came from the text.
class ExchangeTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // Set after the base class has done its own set-up; a test that wants backups turns them on
    // itself.
    bDoBackup = 0;
  }
  // n shares with their slots' names and a price of 100 + slot at two time points.
  static void small_store(int n) { exchange_fixture::fill(n, 2); }
  // Overwrites SDATA.CSV, so a test that still needs what CsvOut wrote must hold it as a string
  // first. The result is 0 for an import that ran to its end and -2 for one that stopped.
  int read_csv_text(const std::string& text) {
    EXPECT_TRUE(write_file("SDATA.CSV", text));
    exchange_fixture::empty_store();
    return files::fcinp(fopen("SDATA.CSV", "rb"));
  }
  int read_ascii_text(const std::string& text) {
    EXPECT_TRUE(write_file("SDATA.DAT", text));
    exchange_fixture::empty_store();
    return files::finp(fopen("SDATA.DAT", "rb"));
  }
  // Relies on CsvOut's default file name being SDATA.CSV, the same file read_csv_text overwrites.
  std::string csv_of_store() {
    EXPECT_EQ(files::CsvOut(), 0);
    return read_file("SDATA.CSV");
  }
};

TEST_F(ExchangeTest, FieldFormsWrittenAndReadBack) {
  small_store(3);
  // Three reals that two decimals cannot carry: 0.001 rounds to 0.00, 123.456 rounds to 123.46,
  // and 1e11 is written as 0.00. The import then brings back the rounded values, not these.
  d->maxPrice[0] = 0.001f;
  d->maxPrice[1] = 123.456f;
  d->maxPrice[2] = 1e11f;
  Alarm->hiAlarm[0] = 31001;
  nport[0] = 1;
  d->holdQty[0][0] = 32000;
  d->holdBuyDate[0][0] = rdat(1, 6, 145);  // 2045: above 32767
  rmb[0].numShares = 5000000;
  std::snprintf(d2->shareName[1], kNameSize, "M,S");
  std::snprintf(rmb[1].notes, sizeof rmb[1].notes, "up 5%%, div same");
  std::snprintf(sectors[7], kSectorNameSize, "Oil, Gas; Chem");
  // A tab inside a name cannot be carried: the whole name is written as "Error" and comes back as
  // that.
  std::snprintf(d2->shareName[2], kNameSize, "BAD\tNAME");
  const std::string csv = csv_of_store();

  EXPECT_EQ(row_of(csv, "Max"), "Max,0.00,123.46,0.00");
  EXPECT_EQ(row_of(csv, "Share"), "Share,SHARE 000,M|S,Error");
  // A comma inside a note becomes "|", so it does not count as a separator. Slot 2 has no note,
  // and its empty field is the trailing comma that keeps the row at three fields.
  EXPECT_NE(csv.find("\r\nNotes,up 5%| div same 0,up 5%| div same,\r\n"), std::string::npos);
  // Sector names stand one to a row and use another exchange than names and notes: comma and
  // semicolon change places. Doing the same swap on reading restores "Oil, Gas; Chem".
  EXPECT_NE(csv.find("\r\nSector 6\r\nOil; Gas, Chem\r\nSector 8\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\r\n31001,"), std::string::npos) << "no integer is written as 0 for its size";
  // The cut text starts with a line end, so piece 0 is empty, piece 1 is the "name" heading and
  // piece 2 is the first holding. In that row, field 2 is the quantity and field 3 the purchase
  // date.
  const std::string holding = split(csv.substr(csv.find("\r\nname,")), "\r\n")[2];
  EXPECT_EQ(split(holding, ",")[2], "32000");
  EXPECT_EQ(split(holding, ",")[3], std::to_string(rdat(1, 6, 145)));
  EXPECT_EQ(split(row_of(csv, "Num-Shares"), ",")[1], "5000000");

  ASSERT_EQ(read_csv_text(csv), 0);
  EXPECT_FLOAT_EQ(d->maxPrice[0], 0.0f);
  EXPECT_FLOAT_EQ(d->maxPrice[1], 123.46f);
  EXPECT_FLOAT_EQ(d->maxPrice[2], 0.0f);
  EXPECT_EQ(Alarm->hiAlarm[0], 31001);
  EXPECT_EQ(d->holdQty[0][0], 32000);
  EXPECT_EQ(d->holdBuyDate[0][0], rdat(1, 6, 145));
  EXPECT_EQ(int32_t(rmb[0].numShares), 5000000);
  EXPECT_STREQ(d2->shareName[1], "M,S");
  EXPECT_STREQ(rmb[1].notes, "up 5%, div same");
  EXPECT_STREQ(sectors[7], "Oil, Gas; Chem");
  EXPECT_STREQ(d2->shareName[2], "Error");
}

TEST_F(ExchangeTest, FieldsEndAtSeparatorsLineEndsAndNinetyEightCharacters) {
  const std::string long_field(120, 'x');
  // The plain next skips empty fields and blank lines, and a lone "\n" ends a field as "\r\n"
  // does. A field longer than 98 characters is not cut off but continues as the next field: 120
  // characters come back as 98 and 22.
  files::FieldReader in("a,,b\r\n\r\nc\n" + long_field + ",d", ',');
  std::vector<std::string> got;
  std::string f;
  while (in.next(f)) got.push_back(f);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", std::string(98, 'x'), std::string(22, 'x'), "d"}));

  // next_counted keeps empty fields, which rows with one field per share need: skipping the gap
  // between "a" and "b" would move "b" to the wrong share. row_first goes to the next row that is
  // not blank, and next after it skips gaps again.
  files::FieldReader rows("Notes,a,,b\r\nx,,y\r\n\r\n,z", ',');
  std::vector<std::string> counted;
  rows.next(f);
  for (int i = 0; i < 3; ++i) {
    rows.next_counted(f);
    counted.push_back(f);
  }
  EXPECT_EQ(counted, (std::vector<std::string>{"a", "", "b"}));
  rows.row_first(f);
  EXPECT_EQ(f, "x");
  rows.next(f);
  EXPECT_EQ(f, "y");
  rows.row_first(f);
  EXPECT_EQ(f, "") << "an empty field that starts a row is its first field; blank lines are not";
  rows.next(f);
  EXPECT_EQ(f, "z");
}

TEST_F(ExchangeTest, PassesOfAtMost254Shares) {
  struct Case {
    int shares;
    std::vector<size_t> fields;  // fields of each pass's "Share" row, its label included
  };
  // A pass holds up to 254 shares, and a full pass is followed by another. So 254 shares give a
  // row of 255 fields and then a pass with the bare label, 300 give 255 and 1 + 46 = 47, and 3
  // give a single row of 4.
  const Case cases[] = {{254, {255, 1}}, {300, {255, 47}}, {3, {4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shares);
    small_store(c.shares);
    const std::string csv = csv_of_store();
    std::vector<size_t> share_rows, date_rows;
    size_t widest = 0;
    for (const std::string& r : split(csv, "\r\n")) {
      const size_t n = split(r, ",").size();
      widest = std::max(widest, n);
      // The second comparison is for the pass without shares, where the row has no comma after its
      // label.
      if (r.compare(0, 6, "Share,") == 0 || r == "Share") share_rows.push_back(n);
      // Counts the rows of the first date only, one for each pass, so date_rows can be held
      // against the same numbers as share_rows.
      if (r.compare(0, 6, "2/1/95") == 0) date_rows.push_back(n);
    }
    EXPECT_EQ(share_rows, c.fields);
    EXPECT_EQ(date_rows, c.fields) << "every pass has its date rows";
    EXPECT_LE(widest, 255u);
    ASSERT_EQ(read_csv_text(csv), 0);
    EXPECT_EQ(fullns, c.shares);
    // The last share lies in the last pass that has shares, so its price shows that the passes
    // were joined at the right slot. The fixture sets a price to 0 where (s + t) % 17 is 0. Slots
    // 253, 299 and 2 at time 1 avoid this (254 % 17 is 16), so the formula holds.
    EXPECT_FLOAT_EQ(get_pr(c.shares - 1, 1), exchange_fixture::cents(2500 + 101 * (c.shares - 1) + 13));
  }
}

TEST_F(ExchangeTest, EachCheckedLabelOutOfPlaceStopsTheImport) {
  small_store(3);
  const std::string csv = csv_of_store();
  struct Case {
    const char* label;
    const char* message;
  };
  // Some messages name the section rather than the label in the row: "name" reports "Portfolio
  // name", "IntDiv" reports "Interim Dividend", and "Group Names" reports "Alarm Info", the
  // section it belongs to.
  const Case cases[] = {
      {"Share", "Data Synchronisation error at\nShare.\n Check 2nd number in file (number of shares)"},
      {"Max", "Data Synchronisation error at\nMax"},
      {"Min", "Data Synchronisation error at\nMin"},
      {"Time", "Data Synchronisation error at\nTime"},
      {"Portfolio",
       "Data Synchronisation error at\nPortfolio\nCheck 1st number in file (number of time points)"},
      {"name", "Data Synchronisation error at\nPortfolio name"},
      {"Commission", "Data Synchronisation error at\nCommission"},
      {"Sectors", "Data Synchronisation error at\nSector Name"},
      {"Results", "Data Synchronisation error at\nResults"},
      {"Fullname", "Data Synchronisation error at\nFullname"},
      {"Year-End", "Data Synchronisation error at\nYear-End"},
      {"Final", "Data Synchronisation error at\nFinal"},
      {"Interim", "Data Synchronisation error at\nInterim"},
      {"Num-Shares", "Data Synchronisation error at\nNum-Shares"},
      {"IntDiv", "Data Synchronisation error at\nInterim Dividend"},
      {"FinDiv", "Data Synchronisation error at\nFinal Dividend"},
      {"Notes", "Data Synchronisation error at\nNotes"},
      {"Year", "Data Synchronisation error at\nYear"},
      {"Turnover", "Data Synchronisation error at\nTurnover"},
      {"Profit", "Data Synchronisation error at\nProfit"},
      {"Alarm Info", "Data Synchronisation error at\nAlarm Info"},
      {"Group Names", "Data Synchronisation error at\nAlarm Info"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string spoilt = csv;
    const std::string label = c.label;
    // Looks for the label with its comma first and as a row of its own second, since headings such
    // as "Alarm Info" may have no fields. The leading line end keeps a match from starting in the
    // middle of a row.
    size_t at = spoilt.find("\r\n" + label + ",");
    if (at == std::string::npos) at = spoilt.find("\r\n" + label + "\r\n");
    ASSERT_NE(at, std::string::npos);
    // The offset of 2 steps over the line end to the label's first letter, so "Max" becomes "#ax"
    // while the length and the number of fields stay the same. Only the label check can notice the
    // change.
    spoilt[at + 2] = '#';
    rec.alerts.clear();
    rec.lines.clear();
    EXPECT_EQ(read_csv_text(spoilt), -2);
    EXPECT_EQ(rec.alerts, std::vector<std::string>{c.message});
    // A wrong "Year" label also leaves a line in the log with the text that was found, here
    // "#ear", and the item number.
    if (label == "Year") {
      EXPECT_EQ(rec.lines, std::vector<std::string>{"year #ear item 0\r\n"});
    }
    // "Share" is left out because its check comes before the names are read; the other labels are
    // checked after them.
    if (label != "Share") {
      EXPECT_STREQ(d2->shareName[2], "SHARE 002") << "what was read before the stop stays";
    }
  }
  // The soft labels are reported and reading goes on.
  for (const char* label : {"EPS", "Div", "Type"}) {
    SCOPED_TRACE(label);
    std::string spoilt = csv;
    spoilt[spoilt.find(std::string("\r\n") + label + ",") + 2] = '#';
    rec.alerts.clear();
    EXPECT_EQ(read_csv_text(spoilt), 0);
    // label + 1 is pointer arithmetic that drops the first letter, so "EPS" is expected as "#PS
    // should be EPS Pass 0".
    EXPECT_EQ(rec.alerts,
              std::vector<std::string>{"#" + std::string(label + 1) + " should be " + label + " Pass 0"});
    // Values in and after the rows with a wrong label still land in place: year 0 has eps 4.50,
    // and year 9 has type 9 % 4 = 1.
    EXPECT_FLOAT_EQ(float(rmb[2].years[0].eps), exchange_fixture::cents(450));
    EXPECT_EQ(rmb[2].years[9].type, 1);
  }
}

TEST_F(ExchangeTest, CountsAndIndicesFromTheFileAreKeptInRange) {
  small_store(300);
  std::string csv = csv_of_store();
  // A "Share" row one name short stops at the first "Max" check.
  {
    std::string short_row = csv;
    const size_t share = short_row.find("\r\nShare,") + 2;
    // share + 6 is the first letter of the first name, as "Share," has six characters. Erasing
    // from the label's comma up to the next one removes ",SHARE 000" and leaves a well-formed row
    // with 299 names in all but the passes' expected count.
    const size_t comma = short_row.find(',', share + 6);
    short_row.erase(share + 5, comma - (share + 5));
    rec.alerts.clear();
    EXPECT_EQ(read_csv_text(short_row), -2);
    EXPECT_EQ(rec.alerts, std::vector<std::string>{"Data Synchronisation error at\nMax"});
  }
  struct Counts {
    const char* head;
    const char* message;
  };
  // Each head is the first row of a file: the time points, then the shares. Each has one value out
  // of range, too large or negative, and the message repeats both numbers as they were read.
  const Counts counts[] = {{"250,3", "Max no of time points=250 and Max no of shares=3"},
                           {"1,2401", "Max no of time points=1 and Max no of shares=2401"},
                           {"-1,3", "Max no of time points=-1 and Max no of shares=3"},
                           {"1,-3", "Max no of time points=1 and Max no of shares=-3"}};
  for (const Counts& c : counts) {
    SCOPED_TRACE(c.head);
    rec.alerts.clear();
    // Puts the head in place of the file's own first row and keeps the rest, so the counts are the
    // only thing wrong.
    EXPECT_EQ(read_csv_text(std::string(c.head) + "\r\n" + csv.substr(csv.find("\r\n") + 2)), -2);
    EXPECT_EQ(rec.alerts, std::vector<std::string>{c.message});
    // The store was emptied before the read, so 0 shows that refused counts are not put into the
    // store.
    EXPECT_EQ(fullns, 0);
    rec.alerts.clear();
    std::string head = c.head;
    std::replace(head.begin(), head.end(), ',', '\t');
    // The ASCII text is the counts row alone. The message about the counts, not the one about a
    // file that ends too soon, shows that they are checked before more is read.
    EXPECT_EQ(read_ascii_text(head + "\r\n"), -2);
    EXPECT_EQ(rec.alerts, std::vector<std::string>{c.message});
  }
  // Holdings, sectors and counts out of range.
  small_store(3);
  csv = csv_of_store();
  // Changes the first occurrence only. A text that is not found fails the test here, where
  // otherwise the unchanged file would be read and mislead the checks below.
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // Sector numbers -1 and 60 both come back as 60, while 59 is in range and stays.
  std::string spoilt = replace(csv, "\r\nSector,0,1,2\r\n", "\r\nSector,-1,60,59\r\n");
  spoilt = replace(spoilt, "\r\nGrowth| Income,0,", "\r\nGrowth| Income,2500,");
  // The count of -3 is taken as 0, yet the portfolio's three holding rows are still in the text.
  // The import must pass over them and find the next label, or it would return -2.
  spoilt = replace(spoilt, "\r\nNum Port,3\r\n", "\r\nNum Port,-3\r\n");
  // The number of groups has no label; it is the row just before "Group Names". The backward
  // search finds the line end in front of that row, and the replacement covers only the digits
  // between the two line ends.
  const size_t groups = spoilt.find("\r\nGroup Names");
  const size_t count = spoilt.rfind("\r\n", groups - 1);
  spoilt.replace(count + 2, groups - count - 2, "-5");
  ASSERT_EQ(read_csv_text(spoilt), 0);
  EXPECT_EQ(d->sector[0], 60);
  EXPECT_EQ(d->sector[1], 60);
  EXPECT_EQ(d->sector[2], 59);
  EXPECT_EQ(d->holdShare[0][0], -1);
  EXPECT_EQ(nport[2], 0);
  EXPECT_EQ(d->holdShare[2][0], -1) << "holdings beyond the count are cleared";
  EXPECT_EQ(GrpCnt, 0);
}

TEST_F(ExchangeTest, TheAlarmSectionHasARowPerSlotAndSixtyFourGroupsAtMost) {
  small_store(3);
  // A name sort's display order: the rows still follow the slots.
  const int16_t order[3] = {2, 0, 1};
  // Sets both directions of the display order, which must stay each other's inverse: position 0
  // shows slot 2, so positionOf[2] is 0. The levels 100, 200 and 300 go by slot, so rows in
  // display order would start with 300.
  for (int i = 0; i < 3; ++i) {
    Alarm->shareAt[i] = order[i];
    Alarm->positionOf[order[i]] = static_cast<int16_t>(i);
    Alarm->hiAlarm[i] = static_cast<int16_t>(100 * (i + 1));
  }
  const std::string csv = csv_of_store();
  // Piece 0 is empty, piece 1 is the heading, pieces 2 to 4 are the three slots and piece 5 is the
  // fixture's group count.
  const std::vector<std::string> rows = split(csv.substr(csv.find("\r\nHi Alarm;")), "\r\n");
  ASSERT_GE(rows.size(), 7u);
  EXPECT_EQ(rows[1], "Hi Alarm;LoAlarm;Flags;Gp1;Gp2;Gp3;Gp4");
  for (int i = 0; i < 3; ++i) {
    const std::vector<std::string> v = split(rows[2 + i], ",");
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0], std::to_string(100 * (i + 1)));
  }
  EXPECT_EQ(rows[5], "5");
  ASSERT_EQ(read_csv_text(csv), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Alarm->hiAlarm[i], 100 * (i + 1));
  EXPECT_STREQ(Alarm->groupName[1], "Banks, Insurers");

  // A section built by hand and given straight to CSVAlarmIn. It carries no number of shares, so
  // its three rows of seven fields have to match the three shares that the import above left in
  // the store.
  std::string section = "Alarm Info\r\n";
  for (int w = 0; w < 21; ++w) section += "1,";
  section += "\r\nheading\r\n0,0,0,0,0,0,0\r\n0,0,0,0,0,0,0\r\n0,0,0,0,0,0,0\r\n70\r\nGroup Names\r\n";
  for (int g = 0; g < 70; ++g) section += "G" + std::to_string(g) + ",";
  files::FieldReader in(section, ',');
  EXPECT_EQ(files::CSVAlarmIn(in), 0);
  EXPECT_EQ(GrpCnt, 64);
  EXPECT_STREQ(Alarm->groupName[63], "G63");
  EXPECT_TRUE(in.at_end()) << "the names beyond 64 are read and dropped";
}

TEST_F(ExchangeTest, AFifthPortfolioIsReadThroughAndNamesAreCut) {
  small_store(3);
  std::snprintf(rmb[0].fullName, sizeof rmb[0].fullName, "%s", "A Twenty Letter Name");
  std::string csv = csv_of_store();
  // The fifth section with three holdings.
  const size_t fifth = csv.rfind("\r\nNum Port,0\r\n");
  // The file has five portfolio sections and the store has four portfolios. The last "Num Port,0"
  // belongs to the fifth section, and its holdings go in just before the "Commission" row that
  // follows it.
  const size_t rows = csv.find("\r\nCommission,", fifth);
  csv.insert(rows, "\r\nX,1,10,0,1.00,0,0,0,0,0\r\nX,2,10,0,1.00,0,0,0,0,0\r\nX,0,10,0,1.00,0,0,0,0,0");
  // The text replaced and the new one are both 14 characters long, line ends included. The rows
  // were inserted further on, so the offset in fifth still holds.
  csv.replace(fifth, 14, "\r\nNum Port,3\r\n");
  // A full name of 25 characters keeps 20.
  const size_t full = csv.find("A Twenty Letter Name");
  csv.insert(full + 20, "XXXXX");
  // Builds the expected store afresh with the uncut 20-character name. The csv text is already
  // complete, and read_csv_text empties the store again before the import.
  const Snapshot before = [&] {
    small_store(3);
    std::snprintf(rmb[0].fullName, sizeof rmb[0].fullName, "%s", "A Twenty Letter Name");
    return Snapshot::take();
  }();
  ASSERT_EQ(read_csv_text(csv), 0);
  const Snapshot after = Snapshot::take();
  EXPECT_TRUE(after.d_ == before.d_) << "the four portfolios are as they were";
  EXPECT_TRUE(after.rmb_ == before.rmb_);
  EXPECT_TRUE(after.sectors_ == before.sectors_) << "reading went on after the fifth section";
}

TEST_F(ExchangeTest, TheWholeStoreComesBackAndWritesTheSameFileAgain) {
  struct Case {
    const char* form;
    int (*write)(const std::string&);
    int (*read)(FILE*);
    const char* file;
  };
  // Both forms go through the same steps by way of function pointers; the file name has to be the
  // one that belongs to the form.
  const Case cases[] = {{"CSV", files::CsvOut, files::fcinp, "SDATA.CSV"},
                        {"ASCII", files::AsciiOut, files::finp, "SDATA.DAT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // 300 shares need two CSV passes, so the round trip also crosses the boundary after share 254.
    exchange_fixture::fill(300, 30);
    const Snapshot before = Snapshot::take();
    ASSERT_EQ(c.write(c.file), 0);
    const std::string first = read_file(c.file);
    EXPECT_TRUE(Snapshot::take().d_ == before.d_ && Snapshot::take().rmb_ == before.rmb_)
        << "writing changes nothing in the store";
    exchange_fixture::empty_store();
    rec.alerts.clear();
    ASSERT_EQ(c.read(fopen(c.file, "rb")), 0);
    // The text after << is evaluated only when the expectation fails, so alerts[0] is read only
    // when there is an alert.
    EXPECT_TRUE(rec.alerts.empty()) << rec.alerts[0];
    const Snapshot after = Snapshot::take();
    EXPECT_EQ(after.counters, before.counters);
    EXPECT_TRUE(after.d_ == before.d_);
    EXPECT_TRUE(after.d2_ == before.d2_);
    EXPECT_TRUE(after.prices_ == before.prices_);
    // The ASCII form consists of counts, shares, dates, portfolios and the tariff. Results,
    // alarms, sector names, pruning, the lookup and groups are therefore compared for the CSV form
    // alone.
    if (std::string(c.form) == "CSV") {
      EXPECT_TRUE(after.rmb_ == before.rmb_);
      EXPECT_TRUE(after.alarm_ == before.alarm_);
      EXPECT_TRUE(after.sectors_ == before.sectors_);
      EXPECT_TRUE(after.dp_ == before.dp_);
      EXPECT_TRUE(after.slookup_ == before.slookup_);
      EXPECT_EQ(after.groups, before.groups);
    }
    // The second file is written from the store that was read back, under another name so that the
    // first stays on disk. Equal bytes show that reading and writing again changes no field, also
    // where the form has no snapshot comparison above.
    ASSERT_EQ(c.write(std::string(c.file) + ".2"), 0);
    EXPECT_TRUE(read_file(std::string(c.file) + ".2") == first) << "written again, byte for byte";
  }
}

// Files written before the tariff carried its fourth rate and the minimum/fixed mode.
TEST_F(ExchangeTest, FilesWithoutTheFourthRateAreRead) {
  exchange_fixture::fill(3, 2);
  ASSERT_EQ(files::CsvOut(), 0);
  ASSERT_EQ(files::AsciiOut(), 0);
  const std::string csv = read_file("SDATA.CSV"), ascii = read_file("SDATA.DAT");
  // Pins the tariff row before it is edited. The store keeps the first rate as 0.0165 and the file
  // shows it as 1.65; commBand4, the sum of the other three bands, is not in the row.
  ASSERT_NE(
      csv.find(",VAT,Rate4,MinMode\r\n1.65,0.50,0.25,7000.00,13000.00,20000.00,25.00,0.50,17.50,0.10,1\r\n"),
      std::string::npos);
  ASSERT_EQ(ascii.substr(ascii.size() - 14), "17.50\t0.10\t1\r\n");
  std::string old_csv = csv;
  // Both cuts follow from the text: ",Rate4,MinMode" has 14 characters, and ",0.10,1" has 7, which
  // leaves the row's line end in place.
  old_csv.replace(old_csv.find(",Rate4,MinMode"), 14, "");
  old_csv.replace(old_csv.find(",0.10,1\r\n"), 7, "");
  // The last 9 characters are a tab, "0.10", a tab, "1" and the line end. The line end is put
  // back, so the row finishes after the VAT rate.
  const std::string old_ascii = ascii.substr(0, ascii.size() - 9) + "\r\n";
  for (int form = 0; form < 2; ++form) {
    SCOPED_TRACE(form == 0 ? "CSV" : "ASCII");
    EXPECT_EQ(form == 0 ? read_csv_text(old_csv) : read_ascii_text(old_ascii), 0);
    EXPECT_TRUE(rec.alerts.empty());
    EXPECT_FLOAT_EQ(d->vatRate, 17.5f);
    // Fields missing at the end of the tariff are read as 0 and raise no alert.
    EXPECT_FLOAT_EQ(d->commRate4, 0.0f);
    EXPECT_EQ(d->commMinMode, 0);
    EXPECT_EQ(form == 0 ? read_csv_text(csv) : read_ascii_text(ascii), 0);
    EXPECT_FLOAT_EQ(d->commRate4, exchange_fixture::cents(10) / 100.0f);
    EXPECT_EQ(d->commMinMode, 1);
  }
}

TEST_F(ExchangeTest, AsciiFieldsMayBeSpreadOverLinesAndDoubled) {
  exchange_fixture::fill(5, 4);
  ASSERT_EQ(files::AsciiOut(), 0);
  const Snapshot before = Snapshot::take();
  std::string text = read_file("SDATA.DAT");
  std::string loose;
  int n = 0;
  for (char ch : text) {
    if (ch != '\t') {
      loose += ch;
      continue;
    }
    // The tabs are treated in turns of three: the first is doubled, the second kept, the third
    // becomes a line end. The increment is complete before either branch is chosen, so the inner
    // test sees the same n.
    loose += ++n % 3 == 0 ? "\r\n" : (n % 3 == 1 ? "\t\t" : "\t");
  }
  ASSERT_EQ(read_ascii_text(loose), 0);
  const Snapshot after = Snapshot::take();
  EXPECT_TRUE(after.d_ == before.d_);
  EXPECT_TRUE(after.d2_ == before.d2_);
  EXPECT_TRUE(after.prices_ == before.prices_);
}

// An ASCII file cut short (a copy that stopped, a disk that filled) stops the import where it
// ends, as a label out of place stops the CSV import, instead of reading zeros for the rest.
TEST_F(ExchangeTest, AnAsciiFileCutShortStopsTheImport) {
  exchange_fixture::fill(5, 4);
  ASSERT_EQ(files::AsciiOut(), 0);
  const std::string text = read_file("SDATA.DAT");
  const std::vector<std::string> rows = split(text, "\r\n");
  // The last 1 is the empty piece that split returns after the closing line end, so the tariff is
  // the last row but one.
  ASSERT_EQ(rows.size(), 1 + 5 + 1 + 5 + 42 + 3 + 1 + 1u) << "counts, shares, dates, portfolios, tariff";
  auto first_rows = [&](size_t n) {
    std::string t;
    for (size_t r = 0; r < n; ++r) t += rows[r] + "\r\n";
    return t;
  };
  // Row 0 holds the counts and rows 1 to 3 the slots 0 to 2, so rows[4] is slot 3. Dropping its
  // last 8 characters ends the file among that share's prices, and the message counts from 0 as
  // well.
  const std::string share3 = first_rows(4) + rows[4].substr(0, rows[4].size() - 8);
  // Leaves out the tariff row and the empty last piece, so the cases can add a tariff of their
  // own.
  const std::string tariff = first_rows(rows.size() - 2);
  struct Case {
    const char* name;
    std::string text;
    const char* stopped_at;  // nullptr: read to its end
  };
  // Seven rows come before the portfolios: counts, five shares and dates. Cutting after 6, 7 or 30
  // rows thus ends before the dates, before the portfolios or inside portfolio 1. A tariff of nine
  // fields, ending with the VAT rate, is complete without the fourth rate and is no early end.
  const Case cases[] = {
      {"empty", "", "the dates"},
      {"in the prices of share 3", share3, "share 3 of 5"},
      {"after the shares", first_rows(6), "the dates"},
      {"after the dates", first_rows(7), "the portfolios"},
      {"in portfolio 1", first_rows(30), "the portfolios"},
      {"in the tariff", tariff + "165.00\t50.00\t", "the commission rates"},
      {"without the fourth rate",
       tariff + "165.00\t50.00\t25.00\t7000.00\t13000.00\t20000.00\t25.00\t0.50\t17.50\r\n", nullptr},
      {"whole", text, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec.alerts.clear();
    rec.lines.clear();
    EXPECT_EQ(read_ascii_text(c.text), c.stopped_at ? -2 : 0);
    if (c.stopped_at) {
      EXPECT_EQ(rec.alerts,
                std::vector<std::string>{
                    std::string("The ASCII file ends too soon:\nthe import stopped at ") + c.stopped_at});
      EXPECT_TRUE(rec.lines.empty()) << "no \"Loaded ASCII file\" line: " << rec.lines[0];
    } else {
      EXPECT_TRUE(rec.alerts.empty());
      EXPECT_FLOAT_EQ(d->vatRate, 17.5f);
    }
  }
}

TEST_F(ExchangeTest, AFailedWriteLeavesThePreviousFileAndItsBackup) {
  struct Case {
    const char* form;
    int (*write)(const std::string&);
    const char* file;
    const char* backup;
  };
  const Case cases[] = {{"CSV", files::CsvOut, "SDATA.CSV", "SDATA.CSB"},
                        {"ASCII", files::AsciiOut, "SDATA.DAT", "SDATA.BAK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // With backups on, the first write creates the file, the second moves it to the backup and the
    // third fails. Both files then exist with different contents, three shares in the backup and
    // four in the file, so a change to either one shows.
    bDoBackup = 1;
    small_store(3);
    ASSERT_EQ(c.write(c.file), 0);
    const std::string old = read_file(c.file);
    small_store(4);
    ASSERT_EQ(c.write(c.file), 0);
    EXPECT_EQ(read_file(c.backup), old) << "the previous file becomes the backup";
    const std::string previous = read_file(c.file), previous_backup = read_file(c.backup);
    small_store(5);
    rec.alerts.clear();
    platform::set_write_fault_after(100);
    EXPECT_EQ(c.write(c.file), -1);
    // Turns the write fault off again; left on, it would also reach the next form's writes.
    platform::set_write_fault_after(-1);
    EXPECT_EQ(rec.alerts, std::vector<std::string>{"Error reading/writing file"});
    EXPECT_EQ(read_file(c.file), previous);
    EXPECT_EQ(read_file(c.backup), previous_backup);
  }
}

TEST_F(ExchangeTest, CancelledWorkKeepsThePreviousFileAndWhatWasRead) {
  exchange_fixture::fill(40, 30);
  ASSERT_EQ(files::CsvOut(), 0);
  const std::string previous = read_file("SDATA.CSV");
  // The progress window stops after a few steps.
  files::FileUi ui = rec.ui();
  // Stands in for the progress window: it runs up to five steps, stops early if step returns
  // false, and calls finish in every case, even when start refuses.
  ui.run_progress = [](files::FileSteps& s) {
    EXPECT_TRUE(s.cancellable());
    if (s.start())
      for (int i = 0; i < 5 && s.step(); ++i) {
      }
    s.finish();
  };
  files::set_file_ui(ui);
  // One share more than in the file on disk, so a write that replaced it in spite of the cancel
  // would be noticed.
  exchange_fixture::fill(41, 30);
  rec.alerts.clear();
  EXPECT_EQ(files::CsvOut(), -1);
  EXPECT_TRUE(rec.alerts.empty()) << "a cancel is no failure to report";
  EXPECT_EQ(read_file("SDATA.CSV"), previous);
  exchange_fixture::empty_store();
  EXPECT_EQ(files::fcinp(fopen("SDATA.CSV", "rb")), -2);
  EXPECT_EQ(fullns, 40);
  EXPECT_STREQ(d2->shareName[39], "SHARE 039") << "what was read before the cancel stays";
  EXPECT_NE(d->dates[2], 0) << "the header, the attributes and three date rows were read";
  // The five steps are the header, the attributes and the date rows 0, 1 and 2, so row 3 is the
  // first one not read. The results come later still, which is why the full name is empty.
  EXPECT_EQ(d->dates[3], 0) << "nothing after the cancel";
  EXPECT_EQ(rmb[0].fullName[0], '\0');
}

// An import replaces the store: the shares held before leave nothing behind that the file does
// not bring, whether their slots are now another share's or empty, and whether the import ran to
// its end or stopped at a label.
TEST_F(ExchangeTest, AnImportKeepsNothingOfTheSharesItReplaces) {
  exchange_fixture::fill(3, 2);
  std::snprintf(d2->shareName[0], kNameSize, "NEWCO");
  ASSERT_EQ(files::AsciiOut(), 0);
  ASSERT_EQ(files::CsvOut(), 0);
  const std::string ascii = read_file("SDATA.DAT"), csv = read_file("SDATA.CSV");
  std::string stopped = csv;
  // The stopped import has read the three names but no results.
  stopped[stopped.find("\r\nMax,") + 2] = '#';
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    int (*read)(const std::string&);
    int result;
    bool groups_from_file;  // the CSV import takes groups and alarm flags from alarm.dat
  };
  // These imports take a file name and get no emptied store, unlike the read helpers above:
  // clearing what was there is part of what is tested.
  const Case cases[] = {
      {"ASCII", "SDATA.DAT", ascii, [](const std::string& f) { return files::pin(f); }, 0, true},
      {"CSV", "SDATA.CSV", csv, [](const std::string& f) { return files::pcin(f); }, 0, false},
      {"CSV stopped at Max", "SDATA.CSV", stopped, [](const std::string& f) { return files::pcin(f); }, -2,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store before: five shares with results (the lookup not the identity), attributes, flags,
    // groups and a holding's ledger open.
    exchange_fixture::fill(5, 3);
    // Every value set here differs from what an import should leave: an identity lookup, no found
    // flags and an empty ledger.
    std::swap(slookup[0], slookup[4]);
    for (int s = 0; s < 5; ++s) d2->foundToday[s] = 1;
    oth->ledger[0].date = d->dates[0];
    oth->ledger[0].action = 3;
    ASSERT_TRUE(write_file(c.file, c.text));
    rec.alerts.clear();
    EXPECT_EQ(c.read(c.file), c.result);
    // Each slot's check stops at its first fault, the next case still runs.
    [&] {
      for (int s = 0; s < kSlots; ++s) {
        SCOPED_TRACE(s);
        const ResultsRecord& r = rmb[s];
        // Only the CSV import that ran to its end brings results, and only for its three shares.
        // In all other slots and cases the records must be blank, though the store held results
        // for five shares.
        const bool from_file = std::string(c.name) == "CSV" && s < 3;
        if (!from_file) {
          ASSERT_STREQ(r.fullName, "");
          ASSERT_EQ(int(r.years[0].year), 0);
          ASSERT_EQ(float(r.interimDiv), 0.0f);
          ASSERT_EQ(int(r.numShares), 0);
        }
        ASSERT_EQ(slookup[s], s);
        ASSERT_EQ(d2->foundToday[s], 0);
        // Slots 3 and 4 belonged to the replaced store and are beyond the three shares in the
        // file.
        if (s >= 3) {
          ASSERT_EQ(d->maxPrice[s], 0.0f);
        }
        if (c.groups_from_file) {
          ASSERT_EQ(Alarm->alarmFlags[s], 0);
          for (const auto& word : Alarm->groupBits) ASSERT_EQ(word[s], 0);
        }
      }
    }();
    EXPECT_EQ(oth->ledger[0].date, 0);
    if (c.result == 0) {
      EXPECT_STREQ(d2->shareName[0], "NEWCO");
      EXPECT_STREQ(d2->shareName[3], "");
    }
  }
}

TEST_F(ExchangeTest, ACsvImportIsCompletedFromTheAlarmFile) {
  small_store(3);
  ASSERT_EQ(files::CsvOut(), 0);
  // Changed after the CSV was written and before the alarm file is, so the two files disagree:
  // level 1001 against 777, 5 groups against 2, "Sector 0" against "Saved sector". The values
  // found after the import tell which file was applied last.
  Alarm->hiAlarm[1] = 777;
  GrpCnt = 2;
  std::snprintf(sectors[0], kSectorNameSize, "Saved sector");
  ASSERT_EQ(AlarmOut(), 0);
  exchange_fixture::empty_store();
  // Both switches are on before the import, so the zeros checked below must come from pcin.
  bAvg = bBuySell = 1;
  EXPECT_EQ(files::pcin(), 0);
  EXPECT_EQ(Alarm->hiAlarm[1], 777) << "the alarm file's levels replace the CSV's";
  EXPECT_EQ(GrpCnt, 2);
  EXPECT_STREQ(sectors[0], "Saved sector");
  EXPECT_EQ(Alarm->shareAt[2], 2);
  EXPECT_EQ(Alarm->shareAt[3], -1) << "the display order ends at the shares";
  EXPECT_EQ(bAvg, 0);
  EXPECT_EQ(bBuySell, 0);
  EXPECT_STREQ(d2->shareName[2], "SHARE 002");

  rec.alerts.clear();
  // -1 means the file could not be opened, as distinct from -2 for an import that stopped on the
  // way. The store must not be cleared before the file is known to exist.
  EXPECT_EQ(files::pcin("NOFILE.CSV"), -1);
  EXPECT_EQ(files::pin("NOFILE.DAT"), -1);
  EXPECT_EQ(rec.alerts,
            (std::vector<std::string>{"Could not find input data file", "Could not find input data file"}));
  EXPECT_STREQ(d2->shareName[2], "SHARE 002") << "a missing file leaves the store as it was";
  EXPECT_EQ(fullns, 3);
}

}  // namespace
}  // namespace files_test
