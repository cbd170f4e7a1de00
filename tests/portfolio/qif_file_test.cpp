// The ledger's QIF file: the exact text written, round trips, older files and damaged ones.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/file_util.h"
#include "portfolio/ledger.h"
#include "portfolio/qif_file.h"
#include "portfolio_fixture.h"

namespace {

// Holding 7 of portfolio 1 is in share 2, so its ledger file is T17.QIF. Tests fill the ledger
// with entry() and save it, or put a file there and load it, then look at the exact text or at the
// entries.
class QifFileTest : public PortfolioTest {
 protected:
  void SetUp() override {
    PortfolioTest::SetUp();
    shares(3, {"3/1/95", "3/1/2012"});
    // After shares(), which would overwrite the name. The ampersand must reach the file unchanged.
    std::strcpy(d2->shareName[2], "M&S PLC");
    hold(1, 7, 2, 0, 0, 0);
  }
  // Writes straight into the ledger, without the limits and price lookup of applying a row, so a
  // test can store values such as a negative number. The balance is not set.
  static void entry(int i, const char* date, int action, int number, float price, float charges,
                    const char* comment = "") {
    LedgerRecord& e = oth->ledger[i];
    e.date = datetoi(date);
    e.action = static_cast<int16_t>(action);
    e.shares = static_cast<int16_t>(number);
    e.price = price;
    e.charges = charges;
    std::snprintf(e.comment, sizeof e.comment, "%s", comment);
  }
};

// Entries with action None are skipped, and the first entry dated 0 ends the ledger, so entry 6 is
// not written. Dates are month first, with an apostrophe before years from 2000 on. The T line
// stays in pence here: 40 x 301.50 = 12060.00.
TEST_F(QifFileTest, WritesTheInvestmentFormExactly) {
  entry(0, "3/1/1995", kBuy, 100, 250, 12.5f, "first, and best");
  entry(1, "31/12/1999", 7, 0, 0, 4.25f);
  entry(2, "5/5/1999", kNone, 1, 1, 1, "left out");
  entry(3, "3/1/2000", kSell, 40, 301.5f, 10);
  entry(4, "29/2/2012", 16, 3, 99.99f, 0);
  entry(6, "1/1/2013", kBuy, 1, 1, 1, "after the end");  // entry 5 is dated 0
  ASSERT_EQ(SaveTrans(2, 1, 7), 1);
  EXPECT_EQ(
      get("T17.QIF"),
      "!Type:Invst\r\n"
      "D01/03/95\r\nYM&S PLC\r\nNBuy\r\nI250.00\r\nQ100\r\nO12.50\r\nT25000.00\r\nMfirst, and best\r\n^^\r\n"
      "D12/31/99\r\nYM&S PLC\r\nNDiv\r\nI0.00\r\nQ0\r\nO4.25\r\nT0.00\r\nM\r\n^^\r\n"
      "D01/03'00\r\nYM&S PLC\r\nNSell\r\nI301.50\r\nQ40\r\nO10.00\r\nT12060.00\r\nM\r\n^^\r\n"
      "D02/29'12\r\nYM&S PLC\r\nNReinvDiv\r\nI99.99\r\nQ3\r\nO0.00\r\nT299.97\r\nM\r\n^^\r\n");
}

// Takes values at the edges: a comment of 99 characters with commas in it, a negative number, a
// price of 0.01, the largest 16-bit number and a date in 2107. Amounts are written with two
// decimals, hence the tolerance.
TEST_F(QifFileTest, SaveAndLoadKeepEveryField) {
  const std::string comment = "bought, after the results, on a tip " + std::string(99 - 36, 'x');
  ASSERT_EQ(comment.size(), 99u);
  entry(0, "3/1/1995", kBuy, 100, 250.25f, 12.5f, comment.c_str());
  entry(1, "3/1/2000", kSell, -3, 0.01f, 0, "");
  entry(2, "31/12/2107", 23, 32767, 123456.78f, 99.99f, "far ahead");
  const LedgerRecord saved[3] = {oth->ledger[0], oth->ledger[1], oth->ledger[2]};
  ASSERT_EQ(SaveTrans(2, 1, 7), 1);
  // Clears the ledger, so that the fields compared below can only come from the file. The stale
  // balance of 5 checks that loading resets that one as well.
  ZeroTrans(0);
  oth->ledger[1].balance = 5;
  ASSERT_EQ(LoadTrans(1, 7), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(oth->ledger[i].date, saved[i].date);
    EXPECT_EQ(oth->ledger[i].action, saved[i].action);
    EXPECT_EQ(oth->ledger[i].shares, saved[i].shares);
    EXPECT_NEAR(oth->ledger[i].price, saved[i].price, 0.005f);
    EXPECT_NEAR(oth->ledger[i].charges, saved[i].charges, 0.005f);
    EXPECT_STREQ(oth->ledger[i].comment, saved[i].comment);
    EXPECT_EQ(oth->ledger[i].balance, 0.0f) << "balances are recomputed when a row is applied";
  }
}

// The older form writes the year 2000 as 100, counted from 1900, and puts the charges on a C line
// instead of an O line. A C line that holds no number must not disturb the charges.
TEST_F(QifFileTest, OlderFilesLoadLikeNewOnes) {
  const std::string older =
      "!Type:Invst\r\nD01/03/100\r\nYM&S "
      "PLC\r\nNBuy\r\nI250.00\r\nQ100\r\nC12.50\r\nT25000.00\r\nMold\r\n^^\r\n"
      "D12/31/99\nNDiv\nCX\nO4.25\n^^\n";  // LF only; "CX" is a status, not charges
  const std::string newer =
      "!Type:Invst\r\nD01/03'00\r\nYM&S "
      "PLC\r\nNBuy\r\nI250.00\r\nQ100\r\nO12.50\r\nT25000.00\r\nMold\r\n^^\r\n"
      "D12/31/1999\r\nNDiv\r\nO4.25\r\n^^\r\n";
  LedgerRecord loaded[2][2];
  int k = 0;
  for (const std::string& text : {older, newer}) {
    put("T17.QIF", text);
    ASSERT_EQ(LoadTrans(1, 7), 2);
    loaded[k][0] = oth->ledger[0];
    loaded[k][1] = oth->ledger[1];
    ++k;
  }
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(std::memcmp(&loaded[0][i], &loaded[1][i], sizeof(LedgerRecord)), 0) << i;
  EXPECT_EQ(loaded[0][0].date, datetoi("3/1/2000"));
  EXPECT_EQ(loaded[0][0].charges, 12.5f);
  EXPECT_EQ(loaded[0][1].date, datetoi("31/12/1999"));
  EXPECT_EQ(loaded[0][1].charges, 4.25f);
}

// The name in the file is not checked on loading, and the next save writes the share's present
// name.
TEST_F(QifFileTest, ARenamedShareKeepsItsLedger) {
  put("T17.QIF", "!Type:Invst\r\nD01/03/95\r\nYOLD NAME\r\nNBuy\r\nQ5\r\n^^\r\n");
  ASSERT_EQ(LoadTrans(1, 7), 1);
  EXPECT_EQ(oth->ledger[0].shares, 5);
  ASSERT_EQ(SaveTrans(2, 1, 7), 1);
  EXPECT_NE(get("T17.QIF").find("\r\nYM&S PLC\r\n"), std::string::npos);
}

// An entry counts only once its ^^ line is reached, so a file cut off before that yields none. A
// bad date costs its own entry but not the ones after it.
TEST_F(QifFileTest, ForeignAndDamagedFiles) {
  EXPECT_EQ(LoadTrans(1, 7), 0) << "no file";
  const struct {
    const char* name;
    std::string text;
    int entries;
  } cases[] = {
      {"another first line", "!Type:Bank\r\nD01/03/95\r\n^^\r\n", 0},
      {"empty", "", 0},
      {"header only", "!Type:Invst", 0},
      {"no end of the last entry", "!Type:Invst\r\nD01/03/95\r\nQ5\r\n", 0},
      {"an unreadable date drops its entry",
       "!Type:Invst\r\nD13/45/95\r\nQ1\r\n^^\r\nD01/03/95\r\nQ2\r\n^^\r\n", 1},
      {"an unknown action is None", "!Type:Invst\r\nD01/03/95\r\nNStockSplit\r\n^^\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put("T17.QIF", c.text);
    EXPECT_EQ(LoadTrans(1, 7), c.entries);
  }
  // Looks at what the last row of the table loaded, so the unknown action has to stay last.
  EXPECT_EQ(oth->ledger[0].action, kNone);
}

// The first 200 entries are kept and the rest ignored; since each number equals its index, entry
// 199 shows that none was skipped.
TEST_F(QifFileTest, LongFilesAndLinesAreCut) {
  std::string text = "!Type:Invst\r\n";
  for (int i = 0; i < 250; ++i) text += "D01/03/95\r\nQ" + std::to_string(i) + "\r\n^^\r\n";
  put("T17.QIF", text);
  EXPECT_EQ(LoadTrans(1, 7), 200);
  EXPECT_EQ(oth->ledger[199].shares, 199);

  // A comment far longer than the field, followed by ordinary lines: if its tail were read as
  // lines of their own, the 7 after it could be lost.
  put("T17.QIF", "!Type:Invst\r\nD01/03/95\r\nM" + std::string(5000, 'c') + "\r\nQ7\r\nI" +
                     std::string(400, '9') + "\r\n^^\r\n");
  ASSERT_EQ(LoadTrans(1, 7), 1);
  EXPECT_EQ(std::string(oth->ledger[0].comment), std::string(99, 'c'));
  EXPECT_EQ(oth->ledger[0].shares, 7) << "the rest of the long line is skipped";
  EXPECT_EQ(oth->ledger[0].price, 0.0f) << "a number beyond a float reads 0";
}

// A year may have two digits, four, or count from 1900 (100 is 2000). Dashes serve as separators,
// but a missing one makes the date unreadable. Dates that do not exist, such as 29 February 1999,
// and the year 1979 read as 0.
TEST_F(QifFileTest, DatesOfEveryForm) {
  const struct {
    const char* text;
    const char* date;  // nullptr: no date
  } cases[] = {
      {"01/03/95", "3/1/1995"},
      {"01/03'00", "3/1/2000"},
      {"01/03/2000", "3/1/2000"},
      {"01/03/100", "3/1/2000"},
      {"1/3/05", "3/1/2005"},
      {" 2/29'12", "29/2/2012"},
      {"12/31/1980", "31/12/1980"},
      {"02/29/99", nullptr},
      {"13/01/95", nullptr},
      {"01/03/1979", nullptr},
      {"", nullptr},
      {"01-03-95", "3/1/1995"},
      {"0103/95", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read_qif_date(c.text), c.date ? datetoi(c.date) : 0);
  }
  // The texts given to datetoi are day first, so 9/11/2001 is 9 November and comes out month first
  // as 11/09'01.
  EXPECT_EQ(qif_date(datetoi("9/11/2001")), "11/09'01");
  EXPECT_EQ(qif_date(datetoi("9/11/1981")), "11/09/81");
}

TEST_F(QifFileTest, AFailedSaveKeepsTheOldFile) {
  put("T17.QIF", "previous");
  entry(0, "3/1/1995", kBuy, 100, 250, 12.5f);
  // Stays in force until reset, so it has to be switched off before the second save, which must
  // succeed.
  platform::set_write_fault_after(10);
  EXPECT_EQ(SaveTrans(2, 1, 7), 0);
  platform::set_write_fault_after(-1);
  // A save that fails part way must leave the earlier file whole, neither emptied nor half
  // overwritten.
  EXPECT_EQ(get("T17.QIF"), "previous");
  EXPECT_EQ(SaveTrans(2, 1, 7), 1);
  EXPECT_NE(get("T17.QIF"), "previous");
}

}  // namespace
