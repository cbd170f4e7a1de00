// Results pages: value texts, figure rows, company names, and filing into the records.
#include "teletext/results.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "store/share_slots.h"
#include "teletext_fixture.h"

namespace {

// The vocabulary of the sample configuration.
const char* const kVocabulary[] = {"Name=5",
                                   "Turnover=Turnover!Sales",
                                   "Profit=Pre-tax profit!-Pre-tax loss",
                                   "EPS=EPS",
                                   "Div=Final div",
                                   "InterimDiv=Interim div",
                                   "TotalDiv=Total div",
                                   "Comment=12,13",
                                   "Million=m",
                                   "Billion=bn"};

// Fixture that gives each test the sample vocabulary and helpers to lay out a page, create two
// companies and photograph the records. Tests may replace single vocabulary lines, since SetUp
// restores them for the next test.
class ResultsTest : public TeletextTest {
 protected:
  void SetUp() override {
    TeletextTest::SetUp();
    // Cleared first so that no entry replaced by an earlier test survives into this one.
    std::memset(translation, 0, sizeof translation);
    for (const char* line : kVocabulary) PlaceTrans(line);
  }
  static void vocabulary(const char* line) { PlaceTrans(line); }
  static void blank_page() { std::memset(TPage.text, ' ', sizeof TPage.text); }

  // A final-results announcement for Acme as the demo broadcast lays it out.
  static void acme_page() {
    // Starts from blanks, so a test may call this and then overwrite single rows without leftovers
    // from another page.
    blank_page();
    put_row(1,
            "\x03"
            "COMPANY RESULTS        1/3");
    // The control code is a literal of its own because a hexadecimal escape takes in as many hex
    // digits as follow. Joined to the text, the "Ac" of "Acme" would become part of the escape;
    // the "C" of the comment and heading rows has the same effect.
    put_row(4,
            "\x07"
            "Acme Holdings Group (Final)");
    put_row(6, " Turnover       #120.5m   (#110.0m)");
    put_row(7, " Pre-tax profit #12.5m    (#10.0m)");
    put_row(8, " EPS            4.5p      (4.0p)");
    put_row(9, " Final div      2.0p      (same)");
    put_row(10, " Total div      3.0p      (2.8p)");
    put_row(12,
            "\x06"
            "Chairman expects further progress");
    put_row(13, " in the current year.");
  }

  // Shares ALPHA (slot 0) and ACME (slot 1) with their own records.
  static void two_companies() {
    // Expects an empty store: only then do the names land in slots 0 and 1, the numbers used by
    // the loop.
    add_shares({"ALPHA", "ACME"});
    for (int s = 0; s < 2; ++s) {
      // Links share s to record s, so a result filed in rmb[1] is shown under the share ACME.
      slookup[s] = static_cast<int16_t>(s);
      // The record name is in capitals while the page writes "Acme Holdings Group", so filing also
      // depends on a comparison that ignores case.
      NewResult(s, s == 0 ? "Alpha Mining" : "ACME HOLDINGS GROUP");
    }
  }

  // Copies the raw bytes of the kSlots records. Comparing two such copies reveals a change in
  // whichever field it happened, including names and type bytes.
  static std::vector<uint8_t> records() {
    const auto* p = reinterpret_cast<const uint8_t*>(rmb);
    return std::vector<uint8_t>(p, p + sizeof(ResultsRecord) * kSlots);
  }
  // The test macros take their arguments by reference, which a packed field may not allow. Passing
  // by value avoids this, and the int16_t(...) conversions on the years do the same.
  static float f(float v) { return v; }  // a copy of a packed field
};

// Amounts come out in millions: "#1,250,000" is 1.25 and "#1.23bn" is 1230. Pence come out as
// hundredths, so "4.5p" is 0.045. A number without a unit is divided by a million, which turns
// "12" into 0.000012, and text without digits gives 0.
TEST_F(ResultsTest, ValueTextsScaleToMillionsAndPence) {
  struct Case {
    const char* text;
    float value;
  };
  const Case cases[] = {
      {"#12.5m", 12.5f},     {"#1,250,000", 1.25f}, {"#1.23bn", 1230.0f}, {"4.5p", 0.045f},
      {"same", kSameMarker}, {"nil", 0.0f},         {"#", 0.0f},          {"n/a", 0.0f},
      {"#nil", 0.0f},        {"12", 0.000012f},     {"#0.5bn", 500.0f},
  };
  // The tolerance grows with the value. At 1230 it is about 0.0012, enough for float rounding,
  // while at 0 it is still one millionth.
  for (const Case& c : cases)
    EXPECT_NEAR(ConvertToNum(c.text), c.value, 1e-6 * (1 + std::fabs(c.value))) << c.text;
  // A unit text that is not configured matches nothing.
  vocabulary("Million=");
  // With no text for millions the "m" is ignored and 12.5 counts as a plain amount: 12.5 /
  // 1,000,000 = 0.0000125. The tolerance has to be far smaller than in the loop to tell this from
  // zero.
  EXPECT_NEAR(ConvertToNum("#12.5m"), 0.0000125f, 1e-9f);
}

// The first number after the label is the current figure and the one in brackets the previous one.
// A missing label or bracket gives 0.
TEST_F(ResultsTest, FigurePairsAreReadAfterTheirLabel) {
  struct Case {
    const char* vocabulary;
    std::vector<std::pair<int, std::string>> rows;
    ResultItem key;
    float now, before;
  };
  // A "-" after "!" marks a label whose current figure is negated. A loss of "#3.1m (#2.0m)" gives
  // -3.1 and 2.0: the bracketed figure keeps its sign. With "(same)" the previous figure is copied
  // after the negation, so both become -3.1.
  const Case cases[] = {
      {"Profit=Pre-tax profit!-Pre-tax loss",
       {{7, " Pre-tax loss  #3.1m (#2.0m)"}},
       ResultItem::kProfit,
       -3.1f,
       2.0f},
      {"Profit=Pre-tax profit!-Pre-tax loss",
       {{7, " Pre-tax profit #4.0m (#3.0m)"}},
       ResultItem::kProfit,
       4.0f,
       3.0f},
      // Without "!" a leading "-" is part of the label.
      {"Profit=-Pre-tax loss", {{7, " Pre-tax loss  #3.1m (#2.0m)"}}, ResultItem::kProfit, 0, 0},
      {"Profit=-Pre-tax loss", {{7, " -Pre-tax loss #2.5m (#2.0m)"}}, ResultItem::kProfit, 2.5f, 2.0f},
      {"EPS=EPS", {{8, " EPS 4.5p (same)"}}, ResultItem::kEPS, 0.045f, 0.045f},
      {"Profit=Pre-tax profit!-Pre-tax loss",
       {{7, " Pre-tax loss #3.1m (same)"}},
       ResultItem::kProfit,
       -3.1f,
       -3.1f},
      {"Turnover=Turnover!Sales", {{6, " Turnover #12.5m"}}, ResultItem::kTurnover, 12.5f, 0},
      // Where the label stands: column 0, column 5, further on.
      {"Turnover=Turnover!Sales", {{6, "Turnover #12.5m (#10.0m)"}}, ResultItem::kTurnover, 12.5f, 10.0f},
      {"Turnover=Turnover!Sales",
       {{6, "     Turnover #12.5m (#10.0m)"}},
       ResultItem::kTurnover,
       12.5f,
       10.0f},
      {"Turnover=Turnover!Sales",
       {{6, "\x07Group Sales  #1.23bn (#1.1bn)"}},
       ResultItem::kTurnover,
       1230.0f,
       1100.0f},
      // The first row holding any label wins, whichever label it is.
      {"Turnover=Turnover!Sales",
       {{6, " Sales #5.0m"}, {7, " Turnover #9.0m"}},
       ResultItem::kTurnover,
       5.0f,
       0},
      {"Turnover=Turnover!Sales", {{6, " Profit #1.0m"}}, ResultItem::kTurnover, 0, 0},
      {"Turnover=", {{6, " Turnover #9.0m"}}, ResultItem::kTurnover, 0, 0},
      // The header row is searched too; row 24 is not.
      {"Turnover=Turnover", {{24, " Turnover #9.0m"}}, ResultItem::kTurnover, 0, 0},
  };
  for (const Case& c : cases) {
    // Blanked for each case, because a label left from the case before could be found first.
    blank_page();
    vocabulary(c.vocabulary);
    for (const auto& [r, text] : c.rows) put_row(r, text);
    // Starting from -1 proves that the zeros expected in some cases were written by GetTransNum
    // and not just left in place.
    float pair[2] = {-1, -1};
    GetTransNum(pair, c.key);
    // The message quotes the first row of the case, so a case needs at least one row.
    EXPECT_NEAR(pair[0], c.now, 1e-5f) << c.vocabulary << " on " << c.rows[0].second;
    EXPECT_NEAR(pair[1], c.before, 1e-5f) << c.vocabulary << " on " << c.rows[0].second;
  }
}

// "Name=5" counts rows from 1 and so points at the row written by put_row(4, ...). The name is
// returned without its control code and without the "(Final)" part.
TEST_F(ResultsTest, CompanyNamesMatchTheirRecords) {
  acme_page();
  // One full row of 40 columns and the terminating zero.
  char name[41];
  GetResultName(name);
  EXPECT_STREQ(name, "Acme Holdings Group");
  EXPECT_EQ(ResultCmp("ACME HOLDINGS GROUP", name), 1);
  // A record name may be shorter than the page's name if it ends at a word boundary: "ACME
  // HOLDINGS" matches, "ACME HOLDING" breaks off inside a word and does not.
  EXPECT_EQ(ResultCmp("ACME HOLDINGS", name), 1);
  EXPECT_EQ(ResultCmp("ACME HOLDING", name), 0);
  EXPECT_EQ(ResultCmp("Acme Holdings Group", name), 1) << "a name matches itself";
  EXPECT_EQ(ResultCmp("", ""), 0) << "an empty page name matches nothing";
  // A "Name" row off the page reads no name.
  for (const char* line : {"Name=0", "Name=26", "Name="}) {
    vocabulary(line);
    // The buffer still holds the name read above on the first pass, so the empty result shows that
    // the call clears it.
    GetResultName(name);
    EXPECT_STREQ(name, "") << line;
  }
}

// The record's newest year is 1993 and the page brings figures for 1995 and 1994. The new years
// take places 0 and 1, and the 1993 figures move down to place 2.
TEST_F(ResultsTest, FilingFillsLastYearThenThisYear) {
  two_companies();
  // A reference into the record array, so the checks after the call see what was filed.
  ResultsRecord& r = rmb[1];
  r.years[0].year = 1993;
  r.years[0].turnover = 90;
  r.years[0].profit = 8;
  // Marks place 1 to show that a type byte belongs to its place and does not move down with the
  // figures of its year.
  r.years[1].type = 7;
  // A leftover of the earlier year, which must not pass for an interim dividend of the new one.
  r.interimDiv = 1.5f;
  acme_page();
  data_changed = 0;
  Process_Results(kView);

  EXPECT_EQ(int16_t(r.years[0].year), 1995);
  EXPECT_FLOAT_EQ(f(r.years[0].turnover), 120.5f);
  EXPECT_FLOAT_EQ(f(r.years[0].profit), 12.5f);
  // Stored in pence, whereas ConvertToNum returns 0.045 for the same text.
  EXPECT_FLOAT_EQ(f(r.years[0].eps), 4.5f);
  // The dividend of a year comes from the "Total div" row; the final dividend has its own field
  // outside the years.
  EXPECT_FLOAT_EQ(f(r.years[0].dividend), 3.0f);
  EXPECT_FLOAT_EQ(f(r.finalDiv), 2.0f);
  EXPECT_FLOAT_EQ(f(r.interimDiv), 0.0f) << "cleared with the new year; the page has none";
  EXPECT_EQ(int16_t(r.years[1].year), 1994);
  EXPECT_FLOAT_EQ(f(r.years[1].turnover), 110.0f);
  EXPECT_FLOAT_EQ(f(r.years[1].profit), 10.0f);
  EXPECT_FLOAT_EQ(f(r.years[1].eps), 4.0f);
  EXPECT_FLOAT_EQ(f(r.years[1].dividend), 2.8f);
  EXPECT_EQ(r.years[1].type, 7) << "type bytes stay where they are";
  EXPECT_EQ(int16_t(r.years[2].year), 1993);
  EXPECT_FLOAT_EQ(f(r.years[2].turnover), 90.0f);
  // The record keeps the first 36 characters of the comment, with the control code turned into a
  // space: 34 characters of text and two blanks. The second comment row does not fit, while the
  // view shows both rows, 2 * 40 = 80 characters.
  EXPECT_EQ(std::string(r.notes), " Chairman expects further progress  ");
  EXPECT_EQ(data_changed, 1);
  EXPECT_EQ(int16_t(rmb[0].years[0].year), 0) << "the other company's record is untouched";

  EXPECT_EQ(text_of(kView, resview::kShare), "ACME");
  EXPECT_EQ(text_of(kView, resview::kCompany), "Acme Holdings Group");
  EXPECT_EQ(text_of(kView, resview::kTurnover), "120.50");
  EXPECT_EQ(text_of(kView, resview::kEps), "4.50");
  EXPECT_EQ(text_of(kView, resview::kDiv), "2.00");
  EXPECT_EQ(text_of(kView, resview::kTotalDiv), "3.00");
  EXPECT_EQ(text_of(kView, resview::kInterimDiv), "0.00");
  EXPECT_EQ(text_of(kView, resview::kComment).substr(0, 36), " Chairman expects further progress  ");
  EXPECT_EQ(text_of(kView, resview::kComment).size(), 80u);
}

// The record already holds 1995, so the years stay where they are. Only the interim dividend is on
// the page, and figures the page lacks keep their values instead of becoming 0.
TEST_F(ResultsTest, ASecondAnnouncementOfTheYearChangesOnlyItsFigures) {
  two_companies();
  ResultsRecord& r = rmb[1];
  r.years[0] = {1995, 120.5f, 12.5f, 4.5f, 3.0f, 0};
  r.years[1] = {1994, 110.0f, 10.0f, 4.0f, 2.8f, 0};
  r.finalDiv = 2.0f;
  blank_page();
  // Here the page's name is the shorter one, the reverse of the shortened record names in the name
  // test, and it must still find ACME.
  put_row(4, " Acme Holdings (Interim)");
  put_row(9, " Interim div    1.2p      (1.0p)");
  // Called with 0 instead of a view; the filing into the record is expected all the same.
  Process_Results(0);
  EXPECT_FLOAT_EQ(f(r.interimDiv), 1.2f);
  EXPECT_FLOAT_EQ(f(r.finalDiv), 2.0f);
  EXPECT_EQ(int16_t(r.years[0].year), 1995);
  EXPECT_FLOAT_EQ(f(r.years[0].turnover), 120.5f);
  EXPECT_FLOAT_EQ(f(r.years[0].dividend), 3.0f);
  EXPECT_EQ(int16_t(r.years[1].year), 1994);
  EXPECT_FLOAT_EQ(f(r.years[1].turnover), 110.0f);
}

TEST_F(ResultsTest, PagesThatAreNotFiled) {
  two_companies();
  // This record would be the natural but wrong match for a page without a name. The last case
  // relies on it to show that an empty name finds nothing.
  NewResult(2, "");  // a record with an empty name, of share 2
  add_shares({"BLANK"});
  slookup[2] = 2;
  // A null alert or window means that no message of that kind is expected.
  struct Case {
    const char* what;
    const char* vocabulary;
    std::string name_row;
    const char* alert;
    const char* window;
    const char* share_field;
  };
  // Comment rows count from 0, unlike the name row, and the comment takes two rows from its first
  // one. "24,24" is therefore refused because row 25 would be needed. In the comment cases the
  // share field already shows ACME, so the company is looked up before the filing is given up.
  const Case cases[] = {
      {"comment's last row off the page", "Comment=12,25", " Acme Holdings Group (Final)",
       "Error in comment definition-check SHARES.INI file", nullptr, "ACME"},
      {"comment's first row below the page", "Comment=-1,0", " Acme Holdings Group (Final)",
       "Error in comment definition-check SHARES.INI file", nullptr, "ACME"},
      {"comment's second row off the page", "Comment=24,24", " Acme Holdings Group (Final)",
       "Error in comment definition-check SHARES.INI file", nullptr, "ACME"},
      {"unknown company", "Comment=12,13", " Zeta Plastics (Final)", nullptr,
       "Result for Zeta Plastics but could not find in list\r\n", "Not Found"},
      {"no name on the page", "Comment=12,13", "", nullptr, "Result for  but could not find in list\r\n",
       "Not Found"},
  };
  for (const Case& c : cases) {
    acme_page();
    put_row(4, c.name_row);
    vocabulary(c.vocabulary);
    // The three lists collect messages and texts, so they are emptied to keep one case's output
    // from counting for the next.
    alerts.clear();
    window.clear();
    texts.clear();
    data_changed = 0;
    // Taken after the page and vocabulary are set, so a difference can only come from the call
    // that follows.
    const std::vector<uint8_t> before = records();
    Process_Results(kView);
    EXPECT_TRUE(records() == before) << c.what << ": nothing filed";
    EXPECT_EQ(data_changed, 0) << c.what;
    EXPECT_EQ(alerts, c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(window, c.window ? std::vector<std::string>{c.window} : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(text_of(kView, resview::kShare), c.share_field) << c.what;
  }
  // The last rows a comment may take.
  acme_page();
  vocabulary("Comment=23,24");
  put_row(23, "Row 23");
  Process_Results(0);
  // Six characters of text and 30 blanks again make the 36 characters of the field.
  EXPECT_EQ(std::string(rmb[1].notes), "Row 23" + std::string(30, ' '));
}

}  // namespace
