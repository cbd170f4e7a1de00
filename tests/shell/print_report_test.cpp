// The report texts: cells, the layouts and the buffer's capacity, without a window.
#include "shell/print_report.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Every control shows its own number ("#105"), so a report shows which control each cell read.
std::string control_number(int id) {
  return "#" + std::to_string(id);
}

std::string cell(const std::string& text) {
  // Without the size test, 15 - text.size() would wrap round to a huge unsigned value for longer
  // texts. The size is in bytes, so this helper suits ASCII texts only.
  return text + std::string(text.size() < 15 ? 15 - text.size() : 0, ' ');
}

std::string blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// A cell is filled with blanks up to 15 characters and never cut, so a text of 15 or more runs
// straight into the next cell. A text ending in a line feed gets no blanks, which would otherwise
// start the next line, and "No data" adds nothing at all.
TEST(ReportCells, PaddedToFifteenUnlessLongEndingInALineFeedOrNoData) {
  struct Case {
    const char* name;
    std::string text;
    std::string appended;
  } cases[] = {
      {"empty", "", blanks(15)},
      {"14 characters", "Buy Commission", "Buy Commission "},
      {"15 characters", "Sell Commission", "Sell Commission"},
      {"26 characters", "Total Profit if this sale ", "Total Profit if this sale "},
      {"ends in a line feed", "Purchase Cost\r\n", "Purchase Cost\r\n"},
      {"No data", "No data", ""},
      {"a two-byte character counts once",
       "\xC2\xA3"
       "12",
       "\xC2\xA3"
       "12" +
           blanks(12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new buffer for each case, so the view holds that one cell.
    ReportBuffer b;
    prn_str(b, c.text);
    EXPECT_EQ(std::string(b.view()), c.appended);
  }
}

TEST(ReportLayouts, ShareListPageWithEmptyRowsGivesBlankPriceCells) {
  // Rows 0-9 hold shares, rows 10-29 are empty ("No data" with no price).
  const ControlReader read = [](int id) -> std::string {
    if (id == 111) return "Share List";
    if (id >= 113 && id < 123) return "SHARE" + std::to_string(id - 113);
    // Price control 143 belongs to row 0 and gives "100.00", control 152 to row 9 and gives
    // "109.00".
    if (id >= 143 && id < 153) return std::to_string(100 + id - 143) + ".00";
    if (id >= 123 && id < 143) return "No data";
    return "";
  };
  // Row 0 shares the first line with no other row; from row 1 on, two rows go on a line.
  std::string want = "\r\n" + cell("Share List") + "\r\n" + cell("SHARE0") + cell("100.00") + "\r\n";
  for (int i = 1; i < 9; i += 2)
    want += cell("SHARE" + std::to_string(i)) + cell(std::to_string(100 + i) + ".00") +
            cell("SHARE" + std::to_string(i + 1)) + cell(std::to_string(101 + i) + ".00") + "\r\n";
  // Row 10's name is "No data" and adds nothing, but its empty price still takes a cell of 15
  // blanks.
  want += cell("SHARE9") + cell("109.00") + blanks(15) + "\r\n";  // row 10's price cell
  // Rows 11 to 28 make nine lines, each with two blank price cells.
  for (int i = 11; i < 29; i += 2) want += blanks(30) + "\r\n";
  want += blanks(15) + "\r\n\r\n";  // row 29 alone, then the two closing line ends
  EXPECT_EQ(report_text(kListReport, read), want);
}

// The three layouts differ in title and value heading but read the same controls. The numbers
// returned by control_number show that the best ten and worst ten come from separate ranges.
TEST(ReportLayouts, AnalysisResultsHeadTheirTwoListsOfTen) {
  struct Case {
    int layout;
    const char* title;
    const char* value_heading;
  } cases[] = {
      {kCurrentReport, "Current Analysis", "Points"},
      {kPredictionReport, "Prediction Analysis", "Points"},
      {kMoversReport, "Best & Worst Movers", "% Moved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    // "Current Price" is not padded because its cell ends in the line feed.
    const std::string headings = cell("Share") + cell(c.value_heading) + "Current Price\r\n\r\n";
    std::string want =
        "\r\n" + std::string(c.title) + "\r\n\r\nBest Ten Shares\r\n---------------\r\n" + headings;
    for (int i = 0; i < 10; ++i)
      want += cell(control_number(1109 + i)) + cell(control_number(120 + i)) + cell(control_number(138 + i)) +
              "\r\n";
    want += "\r\nWorst Ten Shares\r\n----------------\r\n" + headings;
    for (int i = 0; i < 10; ++i)
      want += cell(control_number(1120 + i)) + cell(control_number(1130 + i)) +
              cell(control_number(1230 + i)) + "\r\n";
    want += "\r\n\r\n";
    EXPECT_EQ(report_text(c.layout, control_number), want);
  }
}

TEST(ReportLayouts, HoldingWithItsBuyAndSellLines) {
  // In cells such as "\r\nShare", the leading CR LF counts towards the 15, so 8 blanks follow the
  // 5 letters. "Sell Commission" is exactly 15 long, which is why "Net Received" follows it
  // without a gap.
  const std::string want =
      "\r\n"
      "\r\nShare        #105           \r\n"
      "Maximum Price  #156           \r\n"
      "Minimum Price  #157           \r\n"
      "PE Ratio       #158           \r\n"
      "Yield          #162           \r\n"
      "Market Sector  #161           \r\n"
      "\r\nBuy Information\r\n-----------------\r\n"
      "Date           Price          No. Bought     Buy Commission Purchase Cost\r\n"
      "#167           #160           #169           #170           #171           \r\n"
      "\r\nSell Information\r\n-----------------\r\n"
      "Date           Price          No.to sell     Sell CommissionNet Received\r\n"
      "#172           #173           #174           #175           #177           "
      "\r\nDividend     #176           \r\n"
      "Total Profit if this sale #178           \r\n"
      "% APR for this share #179           \r\n"
      "Total Profit from previous sales #180           \r\n"
      "\r\n\r\n";
  EXPECT_EQ(report_text(kHoldingReport, control_number), want);
}

TEST(ReportLayouts, BarsGiveOnlyLineEndsAndOtherNumbersNothing) {
  EXPECT_EQ(report_text(kBarReport, control_number), "\r\n\r\n\r\n");
  for (int layout : {0, 100, 302, 503, 999}) {
    SCOPED_TRACE(layout);
    // An unknown layout gives no value, which a caller can tell apart from a report that is merely
    // blank.
    EXPECT_FALSE(report_text(layout, control_number).has_value());
  }
}

TEST(ReportCapacity, AppendsAreCutAtSixThousandCharacters) {
  ReportBuffer b;
  // 400 x 20 = 8000 characters are offered; the first 300 cells fill the buffer and the rest are
  // dropped.
  for (int i = 0; i < 400; ++i) prn_str(b, "a cell of twenty ch.");
  EXPECT_EQ(b.bc, kReportChars);
  // Line ends and blanks go through the same limit, so a full buffer stays as it is.
  prn_crlf(b);
  prn_space(b, 40);
  EXPECT_EQ(b.bc, kReportChars);

  // One character short of full: a two-byte character does not fit and is not split.
  ReportBuffer c;
  prn_space(c, kReportChars - 1);
  prn_str(c, "\xC2\xA3\r\n");
  // The first character needs two bytes and one is left. The CR after it would fit, but the rest
  // of the text is dropped with the character that did not.
  EXPECT_EQ(c.bc, kReportChars - 1);

  // A layout whose controls hold long texts stops at the capacity too.
  const std::string report = *report_text(kListReport, [](int) { return std::string(300, 'x'); });
  EXPECT_EQ(report.size(), static_cast<size_t>(kReportChars));
  // The start of the report is intact: the excess is cut from the end.
  EXPECT_EQ(report.substr(0, 3), "\r\nx");
}

}  // namespace
