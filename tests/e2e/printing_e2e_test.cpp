// Whole-program printing, headless, to a PDF file (QUOTIX_PRINT_PDF): a share list report in the
// text window, the text window on pages, mosaics and "½", and Cancel in the print dialog. The
// files are read back with poppler's tools.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "shrmgr_run.h"
#include "support/pdf_tools.h"
#include "teletext/teletext_charset.h"

namespace {

class PrintRun : public ShrmgrRun {
 protected:
  std::string pdf() const { return dir_ + "/print.pdf"; }
  int run_printing(const std::string& script) {
    return run({}, script, {"QUOTIX_PRINT_PDF=print.pdf", "QUOTIX_DATE=1995-07-05"});
  }
  // Script lines appending "Line 0001" .. "Line <n>" to the text window, 200 lines a script line.
  static std::string numbered_lines(int n) {
    std::string s;
    char line[32];
    for (int i = 1; i <= n; ++i) {
      if (i % 200 == 1) s += i == 1 ? "append-text " : "\nappend-text ";
      std::snprintf(line, sizeof line, "Line %04d\\r\\n", i);
      s += line;
    }
    return s + "\n";
  }
  // Keeps a picture for docs/ when QUOTIX_SCREENSHOT_DIR names where: a file the program made, or
  // the first printed page rendered (NAME.png).
  static void keep_screenshot(const std::string& made, const std::string& name) {
    if (const char* shots = std::getenv("QUOTIX_SCREENSHOT_DIR")) {
      EXPECT_EQ(std::system(("cp " + quotix_test::quoted(made) + " " +
                             quotix_test::quoted(std::string(shots) + "/" + name))
                                .c_str()),
                0);
    }
  }
  void keep_first_page(const std::string& name) const {
    if (const char* shots = std::getenv("QUOTIX_SCREENSHOT_DIR")) {
      EXPECT_EQ(std::system(("pdftoppm -png -singlefile -r 72 -f 1 -l 1 " + quotix_test::quoted(pdf()) + " " +
                             quotix_test::quoted(std::string(shots) + "/" + name))
                                .c_str()),
                0);
    }
  }
};

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

TEST_F(PrintRun, ShareListReportThenTheTextWindowOnThreePages) {
  write_sample_store();
  constexpr int kLines = 140;
  const std::string script =
      "dialog SLIST\n"
      "  expect 111 List Shares\n"
      "  click 109\n"
      "  click 108\n"
      "end\n"
      "menu 301\n"
      // Row 0 alone, then rows 1 and 2, in 15-character columns.
      "expect-text \\r\\nList Shares    \\r\\nALPHA          121.00         \\r\\n"
      "BRAVO          120.00         CHARLIE        80.00          \\r\\n"
      "DELTA          79.00          ECHO           100.00         \\r\\n\n" +
      numbered_lines(kLines) +
      "menu 106\n"
      "expect-boxes 0\n"
      "expect-file print.pdf\n";
  ASSERT_EQ(run_printing(script), 0) << err_;
  ASSERT_EQ(quotix_test::pdf_page_count(pdf()), 3);
  keep_first_page("print_text_window");

  // pdftotext ends every page with a form feed.
  std::vector<std::string> pages = split(quotix_test::pdf_layout_text(pdf()), '\f');
  ASSERT_GE(pages.size(), 3u);
  int next = 1;  // the numbered line expected next
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::vector<std::string> lines = split(pages[p], '\n');
    size_t first = 0;
    while (first < lines.size() && lines[first].find_first_not_of(' ') == std::string::npos) ++first;
    ASSERT_LT(first, lines.size());
    const std::string& header = lines[first];
    EXPECT_NE(header.find("Quotix Text Window"), std::string::npos) << header;
    EXPECT_NE(header.find("5/7/1995"), std::string::npos) << header;
    EXPECT_NE(header.find("Page " + std::to_string(p + 1) + " of 3"), std::string::npos) << header;
    if (p == 0) {
      EXPECT_NE(pages[0].find("List Shares"), std::string::npos);
      EXPECT_NE(pages[0].find("ALPHA"), std::string::npos);
    }
    // The numbered lines follow one another across the page breaks.
    for (size_t k = first + 1; k < lines.size(); ++k) {
      const size_t at = lines[k].find("Line ");
      if (at == std::string::npos) continue;
      char want[16];
      std::snprintf(want, sizeof want, "Line %04d", next);
      EXPECT_EQ(lines[k].substr(at, 9), want);
      ++next;
    }
  }
  EXPECT_EQ(next, kLines + 1);
}

TEST_F(PrintRun, MoversReportHoldsBothListsInColumns) {
  write_sample_store();
  const std::string script =
      "dialog SANALYSE\n"
      "  click 166\n"
      "  click 1\n"
      "end\n"
      "menu 504\n"
      "expect-text \\r\\nBest & Worst Movers\\r\\n\\r\\nBest Ten Shares\\r\\n---------------\\r\\n"
      "Share          % Moved        Current Price\\r\\n\\r\\n"
      "ALPHA          21.00          121.00         \\r\\nBRAVO          20.00          120.00         "
      "\\r\\n\n"
      "expect-text \\r\\nWorst Ten Shares\\r\\n----------------\\r\\n"
      "Share          % Moved        Current Price\\r\\n\\r\\n"
      "DELTA          -21.00         79.00          \\r\\nCHARLIE        -20.00         80.00          "
      "\\r\\n\n"
      "expect-boxes 0\n";
  EXPECT_EQ(run_printing(script), 0) << err_;
}

TEST_F(PrintRun, MosaicsPrintDarkWhereLitAndTheHalfAsALetter) {
  write_sample_store();
  // The reference cell (all but the bottom right block: its box is the whole cell) and a blank,
  // then one block each, the two columns, all six, and a mixed one.
  const int kCells[] = {1, 2, 4, 8, 16, 32, 21, 42, 63, 0b100110};
  std::string line = "\xC2\xBD ";
  append_utf8(line, mosaic_code_point(31));
  line += ' ';
  for (int bits : kCells) append_utf8(line, mosaic_code_point(bits));
  const std::string script = "menu 615\nmenu 614\nappend-text " + line + "\\r\\n\nmenu 106\nexpect-boxes 0\n";
  ASSERT_EQ(run_printing(script), 0) << err_;
  ASSERT_EQ(quotix_test::pdf_page_count(pdf()), 1);
  EXPECT_NE(quotix_test::pdf_layout_text(pdf()).find("\xC2\xBD"), std::string::npos);

  const quotix_test::GreyPage img = quotix_test::render_pdf_page(pdf(), 1, 200, dir_ + "/page");
  ASSERT_TRUE(img.ok());
  // The printed line is the band of dark rows after the header's band.
  auto row_dark = [&](int y) {
    for (int x = 0; x < img.width; ++x)
      if (img.at(x, y) < 128) return true;
    return false;
  };
  int y = 0;
  while (y < img.height && !row_dark(y)) ++y;  // the header
  while (y < img.height && row_dark(y)) ++y;
  while (y < img.height && !row_dark(y)) ++y;
  const int top = y;
  while (y < img.height && row_dark(y)) ++y;
  const int bottom = y;
  ASSERT_LT(bottom, img.height);
  // The reference cell: the first columns dark over the whole line; its width is where its
  // right column ends, its height that of its left column.
  auto column_dark = [&](int x) {
    int n = 0;
    for (int yy = top; yy < bottom; ++yy) n += img.at(x, yy) < 128;
    return n;
  };
  int x0 = 0;
  while (x0 < img.width / 2 && column_dark(x0) < (bottom - top) * 9 / 10) ++x0;
  int x1 = x0;
  while (x1 < img.width / 2 && column_dark(x1) > 0) ++x1;
  int y0 = top;
  while (y0 < bottom && img.at(x0 + 1, y0) >= 128) ++y0;
  int y1 = y0;
  while (y1 < bottom && img.at(x0 + 1, y1) < 128) ++y1;
  const double w = x1 - x0, h = y1 - y0;
  ASSERT_GT(w, 10);
  ASSERT_GT(h, 1.5 * w);
  // The half two cells before it: a letter's thin strokes, not blocks.
  const double half = img.dark_share(static_cast<int>(x0 - 2 * w), y0, static_cast<int>(x0 - w), y1);
  EXPECT_GT(half, 0.02);
  EXPECT_LT(half, 0.3);
  for (int k = 0; k < static_cast<int>(std::size(kCells)); ++k) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE("bits " + std::to_string(kCells[k]) + " row " + std::to_string(r) + " column " +
                     std::to_string(c));
        const bool lit = (kCells[k] >> (2 * r + c)) & 1;
        const int cx = static_cast<int>(x0 + (k + 2) * w + (c + 0.5) * w / 2);
        const int cy = static_cast<int>(y0 + (r + 0.5) * h / 3);
        EXPECT_EQ(img.dark_share(cx - 2, cy - 2, cx + 3, cy + 3) > 0.5, lit);
      }
    }
  }
}

TEST_F(PrintRun, CancelLeavesNoFileAndNoMessageAndTheNextPrintWorks) {
  write_sample_store();
  const std::string script = numbered_lines(20000) +
                             "dialog 8600\n"
                             "  wait 20\n"
                             "  expect 102 Quotix Text Window\n"
                             "  expect 104 PDF file\n"
                             "  expect 106 print.pdf\n"
                             "  capture print_dialog.png\n"
                             "  click 2\n"
                             "end\n"
                             "menu 106\n"
                             "expect-no-file print.pdf\n"
                             "expect-boxes 0\n"
                             "menu 106\n"
                             "expect-file print.pdf\n"
                             "expect-boxes 0\n";
  ASSERT_EQ(run_printing(script), 0) << err_;
  EXPECT_GT(quotix_test::pdf_page_count(pdf()), 100);
  keep_screenshot(dir_ + "/print_dialog.png", "print_dialog.png");
}

}  // namespace
