// The price page parser: fields, fraction glyphs, rows, name matching, recording, special pages.
#include "teletext/price_page.h"

#include <cmath>
#include <string>
#include <vector>

#include "store/dates.h"
#include "teletext/broadcast_date.h"
#include "teletext_fixture.h"

namespace {

// Prepares one format row and two time points, with LoadIndex on the second. Tests write rows into
// the page buffer, run process_telepage and then look at the stored prices, the T-name table and
// the view's controls. Columns in a format row count from 1, while the row strings are indexed
// from 0: price column 11 is index 10.
class PricePageTest : public TeletextTest {
 protected:
  void SetUp() override {
    TeletextTest::SetUp();
    // Rows 5..21, names at columns 2 and 22 (7 characters), prices at 11 and 31.
    set_format(1, {1, 7, 22, 2, 22, 11, 31, 6});
    set_dates({"1/2/95", "2/2/95"});
    // Prices belong to time point 1; time point 0 exists so that a write to the wrong one can be
    // seen.
    LoadIndex = 1;
  }
  // T-name entries recorded so far as "name|digit|price".
  static std::vector<std::string> tnames() {
    std::vector<std::string> out;
    for (int i = 0; i < ShareCnt; ++i) {
      // The buffer carries more than the name: byte 12, behind the terminated text, holds the
      // digit of the format row the entry was read with.
      char name[kNameSize];
      float price = 0;
      EXPECT_TRUE(GetTname(i, name, &price));
      char text[64];
      std::snprintf(text, sizeof text, "%s|%c|%.2f", name, name[12], price);
      out.push_back(text);
    }
    return out;
  }
};

TEST_F(PricePageTest, DecodesPriceFieldsWithFractionGlyphs) {
  struct Case {
    const char* name;
    int col;            // where the text is put
    std::string field;  // text put there
    int p;              // column decoded
    bool ok;
    float price;
  };
  // A field is five characters from column p: up to four for the number, and a glyph may follow in
  // the fifth. So "12345" gives 1234, but "1063\" gives 1063.5. The backslash adds a half, { a
  // quarter and } three quarters; in "7{\" the first one decides, giving 7.25. Columns outside the
  // row count as blank: from column -2, the "99" at columns 0 and 1 is still read as 99.
  const Case cases[] = {
      {"three digits", 10, " 514", 10, true, 514},
      {"12 and the half glyph", 10, "12\\", 10, true, 12.5f},
      {"12 right-aligned with half", 10, "  12\\", 10, true, 12.5f},
      {"123 and the half glyph", 10, "123\\", 10, true, 123.5f},
      {"quarter", 10, " 56{", 10, true, 56.25f},
      {"three quarters", 10, " 56}", 10, true, 56.75f},
      {"four digits", 10, "1063", 10, true, 1063},
      {"glyph after four digits", 10, "1063\\", 10, true, 1063.5f},
      {"fifth digit is cut", 10, "12345", 10, true, 1234},
      {"first glyph counts", 10, "7{\\", 10, true, 7.25f},
      {"glyph beyond the five characters", 10, "  12 \\", 10, true, 12},
      {"no number", 10, "x549", 10, false, 0},
      {"blank", 10, "    ", 10, false, 0},
      {"a word is not a number", 10, "nan ", 10, false, 0},
      {"near the row's end", 37, "123", 37, true, 123},
      {"glyph in the last column", 36, "123\\", 36, true, 123.5f},
      {"left of the row", 0, "99", -2, true, 99},
      {"right of the row", 0, "", 40, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string row(40, ' ');
    row.replace(c.col, c.field.size(), c.field);
    row.resize(40);
    // Kept for the comparison at the end: decoding must not alter the page text, whatever it does
    // with the glyphs.
    const std::string before = row;
    float price = -1;
    EXPECT_EQ(decode_price_field(row.c_str(), c.p, &price), c.ok);
    if (c.ok) {
      EXPECT_FLOAT_EQ(price, c.price);
    }
    EXPECT_EQ(row, before) << "the row text changed";
  }
}

TEST_F(PricePageTest, TheFirstShareNeedsTextInColumnsOneAndTwo) {
  // The name column points at column 4; only columns 1 and 2 decide whether the first share is read.
  set_format(1, {1, 7, 22, 4, 22, 11, 31, 6});
  add_shares({"Abc", "Zed"});
  struct Case {
    const char* name;
    const char* lead;  // columns 1 and 2
    bool first_read;
  };
  const Case cases[] = {{"spaces", "  ", false}, {"one letter", "Q ", true}, {"other letter", " Q", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored prices outlive a case, so the first share's is cleared; otherwise a skipped read
    // could pass on the 123 of an earlier one.
    set_pr(0, 1, 0);
    std::string row = share_row("", "", "Zed", "  300");
    // Columns 1 and 2 get the lead text, then "Abc" goes to index 3, which is name column 4 of the
    // format. The name itself is thus present in all cases, and just the lead changes. The second
    // share has no such condition, so Zed gets its 300 each time.
    row.replace(1, 2, c.lead);
    row.replace(3, 3, "Abc");
    row.replace(10, 4, " 123");
    put_row(5, row);
    process_telepage(0, 1, kRefColumns);
    EXPECT_FLOAT_EQ(get_pr(0, 1), c.first_read ? 123 : 0);
    EXPECT_FLOAT_EQ(get_pr(1, 1), 300);
  }
}

TEST_F(PricePageTest, MatchesNamesAndWritesEveryMatchingShare) {
  // BP is listed twice and both entries must get the price, so matching may not stop at the first
  // hit. "?Gone" stands on the page too, but a share whose name starts with a question mark gets
  // no price.
  add_shares({"BP", "Shell", "BP", "3i Grp", "?Gone", "Tesco"});
  // The 999 here and in row 22 would replace a right price and add a T-name entry if the row
  // limits were wrong.
  put_row(4, share_row("Shell", "  999"));  // row 4 is above the parsed rows
  put_row(5, share_row("BP", "  361", "Shell", "  729\\"));
  put_row(6, share_row("3i Grp", "  188", "12:30", "  100"));
  put_row(7, share_row("?Gone", "   50", "Tesco", "  229"));
  put_row(22, share_row("Tesco", "  999"));  // beyond rowCount
  ns = 1;  // a filtered view shows only the first share; matching covers every share in use
  EXPECT_EQ(process_telepage(0, 1, kRefColumns), 1);

  // Indexed by share, not by page position. 729.5 comes from the half glyph after 729, and the 0
  // belongs to "?Gone", which is still recorded as a T-name below.
  const float expected[] = {361, 729.5f, 361, 188, 0, 229};
  for (int s = 0; s < 6; ++s) {
    SCOPED_TRACE(d2->shareName[s]);
    EXPECT_FLOAT_EQ(get_pr(s, 1), expected[s]);
    EXPECT_FLOAT_EQ(get_pr(s, 0), 0) << "another time point was written";
    EXPECT_EQ(d2->foundToday[s], expected[s] != 0 ? 1 : 0);
  }
  // The name with two digits is neither matched nor recorded; the others are, in page order.
  EXPECT_EQ(tnames(), (std::vector<std::string>{"BP|1|361.00", "Shell|1|729.50", "3i Grp|1|188.00",
                                                "?Gone|1|50.00", "Tesco|1|229.00"}));
}

TEST_F(PricePageTest, ANamesOnlyDownloadRecordsButWritesNothing) {
  add_shares({"BP"});
  bNameOnly = 1;
  // "Unknown" is not in the share list but is recorded all the same: recording does not depend on
  // a match.
  put_row(5, share_row("BP", "  361", "Unknown", "   12"));
  process_telepage(kView, 3, kRefColumns);
  EXPECT_FLOAT_EQ(get_pr(0, 1), 0);
  EXPECT_EQ(d2->foundToday[0], 0);
  EXPECT_EQ(tnames(), (std::vector<std::string>{"BP|1|361.00", "Unknown|1|12.00"}));
  // Names fill the controls from 113 on and prices those from 143 on, so the second entry uses 114
  // and 144. Control 142 is the last name slot before the prices begin.
  EXPECT_EQ(text_of(kView, 113), "BP");
  EXPECT_EQ(text_of(kView, 143), "361.00");
  EXPECT_EQ(text_of(kView, 114), "Unknown");
  EXPECT_EQ(text_of(kView, 144), "12.00");
  EXPECT_EQ(text_of(kView, 115), "");  // the rest of the list is blanked
  EXPECT_EQ(text_of(kView, 142), "");
  // Control 174 shows the second argument of process_telepage, which is 3 in this test.
  EXPECT_EQ(text_of(kView, 174), "3");
}

TEST(ShareNameOK, RejectsHeadingsAndRules) {
  struct Case {
    const char* name;
    int ok;
  };
  // Doubled backquotes or hashes at the start mark a rule and are refused, while a single one may
  // begin a name. " AT" is refused in either case of letters but needs its leading space, so "At"
  // passes. A lone space is accepted here, although an empty name is not.
  const Case cases[] = {
      {"", 0},    {"``Rule", 0}, {"`One", 1},           {"##", 0},     {"#1", 1}, {" AT 17:30", 0},
      {" At", 0}, {"At", 1},     {"POPULAR SHARES", 0}, {"Shares", 1}, {"BP", 1}, {" ", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShareNameOK(c.name), c.ok);
  }
}

TEST_F(PricePageTest, CleansNamesBeforeMatching) {
  struct Case {
    const char* raw;  // 10 characters as cut from the row
    int nameLen;
    const char* clean;
  };
  // nameLen is the last index kept, not a length: 3 leaves the four characters "ABCD", and 6 cuts
  // "Amershm  1" before its digit. One digit in a name is allowed, two empty it, and a negative
  // nameLen empties it as well. A value of 20, beyond the ten characters, must do no harm. A blank
  // name ends as one space.
  const Case cases[] = {
      {"BP        ", 6, "BP"},   {"Amershm  1", 6, "Amershm"}, {"          ", 6, " "},
      {"Abc 12    ", 9, ""},     {"Abc 1     ", 9, "Abc 1"},   {"LongName12", 20, ""},
      {"ABCDEFGHIJ", 3, "ABCD"}, {"ABCDEFGHIJ", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    char name[16];
    std::snprintf(name, sizeof name, "%s", c.raw);
    // The cleaning happens in the caller's buffer, which is what this test looks at; the returned
    // match is of no interest here.
    find_share(name, c.nameLen, 1, true);
    EXPECT_STREQ(name, c.clean);
  }
}

TEST_F(PricePageTest, AnIgnoredPageStoresNothing) {
  add_shares({"BP"});
  put_row(5, share_row("BP", "  361"));
  struct Case {
    const char* name;
    const char* ignore;
    int ignore_row;
    float price;
  };
  const Case cases[] = {{"no ignore word", "", 1, 361},
                        {"word in row 1", "ADVERT", 1, 0},
                        {"word in another row", "ADVERT", 2, 361}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_pr(0, 1, 0);
    // The T-name count is reset with the price, because an ignored page must leave both untouched
    // and earlier cases would hide a failure.
    ShareCnt = 0;
    std::snprintf(Ignore, sizeof Ignore, "%s", c.ignore);
    put_row(1, "");
    put_row(2, "");
    put_row(c.ignore_row, "   THIS IS AN ADVERT");
    // An ignored page still answers 1, the same as a parsed one, so the result does not tell the
    // two apart.
    EXPECT_EQ(process_telepage(0, 1, kRefColumns), 1);
    EXPECT_FLOAT_EQ(get_pr(0, 1), c.price);
    EXPECT_EQ(ShareCnt, c.price != 0 ? 1 : 0);
  }
}

TEST_F(PricePageTest, ATeletext2000PageUsesFormatTenAndRestoresCha) {
  add_shares({"BP"});
  // Row 3 is the one cha points at. If it were used in place of row 10, the 361 would not be found
  // and the parsed case would fail.
  set_format(3, {3, 7, 22, 5, 0, 20, 0, 6});  // a layout that finds nothing on this page
  set_format(10, {10, 7, 22, 2, 22, 11, 31, 6});
  put_row(5, share_row("BP", "  361"));
  struct Case {
    const char* name;
    const char* ignore;
    float price;
  };
  // Both ways out of the parser are covered: a page given up because of its ignore word must
  // restore cha just as a fully parsed one does.
  const Case cases[] = {{"ignored", "QXTEXT", 0}, {"parsed", "", 361}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_pr(0, 1, 0);
    ShareCnt = 0;
    std::snprintf(Ignore, sizeof Ignore, "%s", c.ignore);
    put_row(1, " QXTEXT 221");
    cha = 3;
    bT2000 = 1;
    EXPECT_EQ(process_telepage(0, 1, kRefColumns), 1);
    EXPECT_EQ(cha, 3);
    EXPECT_FLOAT_EQ(get_pr(0, 1), c.price);
  }
  // The digit is the character '0' plus the format number, so 10 gives the one after '9', a colon.
  EXPECT_EQ(tnames(), std::vector<std::string>{"BP|:|361.00"});  // format 10's digit is ':'
}

TEST_F(PricePageTest, RecordsAtMost2500NamesCutToNineCharacters) {
  // Name column 2 starts at index 1 and price column 14 at index 13, where the "12" of the row
  // below stands. The last value allows a longer name than the table takes, so the cut to nine
  // characters comes from recording.
  set_format(1, {1, 7, 22, 2, 0, 14, 0, 12});
  put_row(5, " LongShareNm 12");
  // One free entry is left: the first call fills it, and the second must add nothing and raise no
  // message.
  ShareCnt = kTnameEntries - 1;
  process_telepage(0, 1, kRefColumns);
  ASSERT_EQ(ShareCnt, kTnameEntries);
  char name[kNameSize];
  float price = 0;
  ASSERT_TRUE(GetTname(kTnameEntries - 1, name, &price));
  EXPECT_STREQ(name, "LongShare");
  EXPECT_EQ(name[12], '1');
  EXPECT_FLOAT_EQ(price, 12);
  process_telepage(0, 1, kRefColumns);  // the table is full: nothing more is recorded
  EXPECT_EQ(ShareCnt, kTnameEntries);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(PricePageTest, ABadFormatRowParsesNothingAndReadsNoFurther) {
  add_shares({"BP"});
  put_row(5, share_row("BP", "  361"));
  struct Case {
    const char* name;
    int cha_value;
    std::vector<int16_t> format;
  };
  // In the first two cases cha lies outside the format rows while row 1 would find the price, so
  // falling back to row 1 would store 361 and fail. The other two keep a valid cha but hold values
  // far outside the 40 by 25 page, which must not lead to reads beyond the buffer.
  const Case cases[] = {
      {"cha 0", 0, {1, 7, 22, 2, 22, 11, 31, 6}},
      {"cha 11", 11, {1, 7, 22, 2, 22, 11, 31, 6}},
      {"huge row count and columns", 1, {1, -100, 30000, 30000, 30000, -5000, 30000, 30000}},
      {"negative columns", 1, {1, 7, 22, -30000, -30000, -30000, -30000, -30000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& f = c.format;
    tf[1] = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
    cha = static_cast<int16_t>(c.cha_value);
    EXPECT_EQ(process_telepage(0, 1, kRefColumns), 1);
    // cha must come back as it was, even when it is out of range.
    EXPECT_EQ(cha, c.cha_value);
    EXPECT_FLOAT_EQ(get_pr(0, 1), 0);
  }
}

TEST_F(PricePageTest, ASearchTextPageTakesTheNumberAfterTheText) {
  add_shares({"FTSE"});
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> rows;
    const char* text;
    int skip;
    float price;  // 0 = nothing stored
  };
  // The skip counts characters between the end of the text and the place where reading starts. In
  // "Index 42" a skip of 1 passes the space and gives 42. The "100" inside the searched text is
  // not taken for the number, and 3125.6 is longer than a price field could hold. Line ends are
  // dropped from the text before the search, and a text that is then empty matches nothing.
  const Case cases[] = {
      {"found", {{6, "  FT-SE 100 Index  3125.6 up 12"}}, "FT-SE 100 Index\r\n", 2, 3125.6f},
      {"found without line end", {{6, "  FT-SE 100 Index  3125.6"}}, "FT-SE 100 Index", 1, 3125.6f},
      {"unix line feed ends the text", {{6, "xIndex 42"}}, "Index\n", 1, 42},
      {"not on the page", {{6, "  Dow Jones 3900"}}, "FT-SE", 1, 0},
      {"last matching row wins", {{6, "Index 10"}, {9, "Index 20"}}, "Index", 1, 20},
      {"number beyond the row", {{6, "                                   Index"}}, "Index", 1, 0},
      {"skip beyond the row", {{6, "Index 10"}}, "Index", 40, 0},
      {"empty text", {{6, "10"}}, "\r\n", 0, 0},
      {"only the parsed rows", {{3, "Index 10"}}, "Index", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole page is blanked so that a row from an earlier case cannot match again.
    std::memset(TPage.text, ' ', sizeof TPage.text);
    set_pr(0, np, 0);
    texts.clear();
    for (const auto& [r, text] : c.rows) put_row(r, text);
    std::snprintf(seastr, sizeof seastr, "%s", c.text);
    miss_len = static_cast<int16_t>(c.skip);
    // The last argument is a share index here, 0 for FTSE, where the other tests pass one of the
    // special values. The price goes to time point np.
    EXPECT_EQ(process_telepage(kView, 1, 0), 1);
    EXPECT_FLOAT_EQ(get_pr(0, np), c.price);
    // One share counts as listed whether or not the text was found: slot 0 is not blanked.
    EXPECT_NE(text_of(kView, 113), "");
    EXPECT_EQ(text_of(kView, 114), "");
  }
  // The searched text is not a share name read from the page, so no T-name may come of it.
  EXPECT_EQ(ShareCnt, 0);
}

TEST_F(PricePageTest, APositionFileGivesPricesByRowAndColumn) {
  add_shares({"BP", "Shell", "Glaxo", "Tesco"});
  // Rows in a position file count from 1 but columns from 0. "Shell,1,27" therefore means this
  // row, and index 27 is the 7 of 729.
  put_row(0, "        QXTEXT 221   Shell 729  ");
  put_row(5, "  BP      1,361.5   x");
  put_row(6, "  Glaxo 679");
  // Glaxo's price stands at row 7, column 8, and each of its lines misses it for a different
  // reason. The last line has no line feed, so the end of the file is covered as well.
  put("Prices.PAG",
      "! name,row,column\n"
      "BP,6,10\n"     // row 6 is page row 5; "1,361.5" reads as 1361.5 once its comma goes
      "Shell,1,27\n"  // row 1 is the header row
      "\n"
      " Glaxo,7,8\n"  // a comment: begins with a space
      "Glaxo,25,8\n"  // row outside the page
      "Glaxo,7,39\n"  // column outside 0..38
      "Glaxo,7,x\n"   // not a number
      "Nobody,7,8\n"  // no such share
      "Tesco,6,2\n"   // "BP" is no number
      "Glaxo,0,8\n"
      "Glaxo,-3,8");
  // The name differs in case from the file written above and must still find it.
  std::snprintf(seastr, sizeof seastr, "prices.pag");
  // A position file page answers 0, where the other kinds of page answer 1.
  EXPECT_EQ(process_telepage(kView, 1, kRefPositionFile), 0);
  EXPECT_FLOAT_EQ(get_pr(0, np), 1361.5f);
  EXPECT_FLOAT_EQ(get_pr(1, np), 729);
  // One wrongly accepted Glaxo line could have stored a price, so 0 means that all of them were
  // passed over.
  EXPECT_FLOAT_EQ(get_pr(2, np), 0);
  EXPECT_FLOAT_EQ(get_pr(3, np), 0);
  // Shares that got a price are listed without gaps, BP first and Shell second, which leaves the
  // third slot blank.
  EXPECT_EQ(text_of(kView, 113), "BP");
  EXPECT_EQ(text_of(kView, 144), "729.00");
  EXPECT_EQ(text_of(kView, 115), "");
  EXPECT_EQ(ShareCnt, 0);

  // A missing file yields nothing and still ends the slot.
  std::snprintf(seastr, sizeof seastr, "missing.pag");
  set_pr(0, np, 0);
  EXPECT_EQ(process_telepage(kView, 1, kRefPositionFile), 0);
  EXPECT_FLOAT_EQ(get_pr(0, np), 0);
}

TEST_F(PricePageTest, RemembersTheBroadcastDateFromTheHeader) {
  struct Case {
    const char* name;
    int cha_value;
    int today_year, today_month, today_day;
    const char* header;  // columns 26..30 of the top line
    const char* date;    // expected teletextDate, "" = unchanged
  };
  // The header gives no year, so it is taken from today's date and moved by one only around New
  // Year: Dec31 seen on 2 January 2027 belongs to 2026, and Jan01 seen on 31 December 2026 to
  // 2027. A January page in July keeps the current year. Years count from 1900, so 126 is 2026.
  // Feb30 is refused although month and day can both be read.
  const Case cases[] = {
      {"September the 5th", 4, 1995, 9, 20, "Sep05", "5/9/95"},
      {"other format row", 1, 1995, 9, 20, "Sep05", ""},
      {"year of today's date", 4, 2026, 12, 22, "Dec22", "22/12/126"},
      {"December page on 2 January", 4, 2027, 1, 2, "Dec31", "31/12/126"},
      {"January page in July", 4, 2027, 7, 2, "Jan05", "5/1/127"},
      {"January page on 31 December", 4, 2026, 12, 31, "Jan01", "1/1/127"},
      {"June page in December", 4, 2026, 12, 20, "Jun05", "5/6/126"},
      {"space before the day", 4, 1995, 3, 1, "Mar 7", "7/3/95"},
      {"no month", 4, 1995, 9, 20, "Foo05", ""},
      {"no day", 4, 1995, 9, 20, "Sep  ", ""},
      {"no such day", 4, 1995, 2, 20, "Feb30", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock_->set_local_time(c.today_year, c.today_month, c.today_day);
    // Cleared so that 0 afterwards means no date was taken.
    d->teletextDate = 0;
    std::memset(TopLine, ' ', 40);
    // Three letters of the month and two places for the day, the first of which may be a space.
    std::memcpy(TopLine + 26, c.header, 5);
    TopLine[40] = '\0';
    cha = static_cast<int16_t>(c.cha_value);
    // Any nonzero handle will do; it turns to 0 if RememberDate closes the instances.
    hGrab[0] = 5;
    RememberDate();
    EXPECT_EQ(d->teletextDate, c.date[0] ? datetoi(c.date) : 0);
    EXPECT_EQ(hGrab[0], c.date[0] ? 0 : 5) << "the instances are closed only when a date was taken";
  }
}

}  // namespace
