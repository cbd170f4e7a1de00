// Print jobs through the cancel dialog to a PDF file: the text window's pages, Cancel, failures
// and a chart's page, read back with poppler.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "charts/primitives.h"
#include "main_window_fixture.h"
#include "platform/ui/automation.h"
#include "platform/ui/print.h"
#include "shell/print_job.h"
#include "shell/print_text.h"
#include "shell/printer.h"
#include "shell/printing.h"
#include "shell/report.h"
#include "support/pdf_tools.h"
#include "support/scratch_dir.h"
#include "teletext/teletext_font.h"

namespace {

// Printed lines of a text as strings.
std::vector<std::string> wrapped(const std::string& text, int columns) {
  std::vector<std::string> out;
  // A TextLine holds byte offsets into the text, from begin up to but not including end, so the
  // line ends fall between two lines.
  for (const TextLine& l : wrap_text(text, columns)) out.push_back(text.substr(l.begin, l.end - l.begin));
  return out;
}

// The width counts characters, not bytes, so multi-byte sequences stay whole. In the tab case "ab"
// fills columns 0 and 1 and the tab runs to column 8, which uses up the line and puts "c" on the
// next.
TEST(TextLayout, LinesEndAtEachLineEndAndWrapAtTheWidth) {
  struct Case {
    const char* name;
    std::string text;
    int columns;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF, LF and a lone CR", "one\r\ntwo\nthree\rfour", 10, {"one", "two", "three", "four"}},
      {"a line end at the end starts no line", "one\r\n", 10, {"one"}},
      {"empty lines stay", "a\r\n\r\n\r\nb", 10, {"a", "", "", "b"}},
      {"exactly the width", "abcde", 5, {"abcde"}},
      {"one over wraps", "abcdef", 5, {"abcde", "f"}},
      {"long line in pieces", "abcdefghijkl\r\nz", 5, {"abcde", "fghij", "kl", "z"}},
      {"a UTF-8 sequence is one character",
       "\xC2\xBD\xC2\xBD\xC2\xBD|",
       3,
       {"\xC2\xBD\xC2\xBD\xC2\xBD", "|"}},
      {"a tab runs to the next stop", "ab\tc", 8, {"ab\t", "c"}},
      {"four-byte mosaics",
       "\xF0\x9F\xAC\x80\xF0\x9F\xAC\x81x",
       2,
       {"\xF0\x9F\xAC\x80\xF0\x9F\xAC\x81", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrapped(c.text, c.columns), c.lines);
  }
  // For printing, the tab becomes the seven blanks from column 1 to column 8, and the control
  // character becomes one blank.
  EXPECT_EQ(printed_line("a\tb\x01", {0, 4}), "a       b ");
}

// Fixture for whole print jobs. Setting a PDF path makes "PDF file" the printer, so a job runs
// through the real cancel dialog and leaves a file in the scratch directory that the tests read
// back. A job that was cancelled or never started leaves no file.
class PrintingTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(install_teletext_font());
    register_print_dialog();
    ASSERT_TRUE(scratch.ok());
    pdf = scratch.file("out.pdf");
    ui::set_print_pdf_path(pdf);
    bPrinting = 0;
  }
  void TearDown() override {
    ui::set_print_pdf_path("");
    // Put back here as well as in the test that replaces them, so that a failed assertion there
    // cannot pass its fake printer on to the next test.
    printer_services = PrinterServices{};
    MainWindowTest::TearDown();
  }
  bool pdf_exists() const { return access(pdf.c_str(), F_OK) == 0; }
  // Text window lines "Line 001" .. up to n.
  static std::string numbered_lines(int n) {
    std::string s;
    char line[32];
    for (int i = 1; i <= n; ++i) {
      std::snprintf(line, sizeof line, "Line %03d\r\n", i);
      s += line;
    }
    return s;
  }
  quotix_test::ScratchDir scratch{quotix_test::ScratchDir::kStay, "quotix-print"};
  std::string pdf;
};

TEST_F(PrintingTest, EmptyTextWindowStartsNoJob) {
  bool opened = false;
  ui::automation::on_dialog("8600", [&](ui::Window) { opened = true; });
  PRINTFILE(main_);
  // Handles messages still waiting, so a dialog opened late would also be noticed.
  ui::process_pending();
  EXPECT_FALSE(opened);
  EXPECT_FALSE(pdf_exists());
  EXPECT_TRUE(ui::automation::boxes().empty());
}

TEST_F(PrintingTest, CancelDropsTheJobWithoutAWordAndTheNextPrintWorks) {
  WriteWin(numbered_lines(400));
  // The dialog shows what prints where; Cancel arrives after the first page.
  std::string title, device, port;
  ui::automation::on_dialog("8600", [&](ui::Window dlg) {
    title = ui::get_item_text(dlg, printdlg::kTitle);
    device = ui::get_item_text(dlg, printdlg::kDevice);
    port = ui::get_item_text(dlg, printdlg::kPort);
    EXPECT_EQ(ui::get_text(dlg), "Print");
    ui::automation::click(dlg, printdlg::kCancel);
  });
  PRINTFILE(main_);
  EXPECT_EQ(title, "Quotix Text Window");
  EXPECT_EQ(device, "PDF file");
  EXPECT_EQ(port, pdf);
  EXPECT_FALSE(pdf_exists());
  EXPECT_TRUE(ui::automation::boxes().empty());
  // The dialog's handle is cleared when the job ends, so nothing can address a dialog that is
  // gone.
  EXPECT_EQ(hwndPDlg, 0u);

  // The handler above does not run for this second dialog, or the job would be cancelled again and
  // leave no file.
  PRINTFILE(main_);
  EXPECT_TRUE(ui::automation::boxes().empty());
  // A lower bound, since the exact count depends on how many lines fit on a page: with fewer than
  // 80 a page, 400 lines need at least six.
  EXPECT_GE(quotix_test::pdf_page_count(pdf), 6);
}

TEST_F(PrintingTest, PagesHoldTheLinesInOrderUnderTheirHeaders) {
  WriteWin(numbered_lines(150));
  PRINTFILE(main_);
  const int pages = quotix_test::pdf_page_count(pdf);
  ASSERT_GE(pages, 2);
  const std::string text = quotix_test::pdf_layout_text(pdf);
  size_t at = 0;
  for (int p = 1; p <= pages; ++p) {
    const std::string header = "Page " + std::to_string(p) + " of " + std::to_string(pages);
    // Each search starts where the last match was found, so a header that comes before its
    // predecessor is not found. The lines below are checked the same way.
    at = text.find(header, at);
    ASSERT_NE(at, std::string::npos) << header;
  }
  at = 0;
  for (int i = 1; i <= 150; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "Line %03d", i);
    const size_t next = text.find(line, at);
    ASSERT_NE(next, std::string::npos) << line;
    at = next;
  }
}

TEST_F(PrintingTest, SelectedTextPrintsAlone) {
  WriteWin(numbered_lines(150));
  // "Line 010" to "Line 012": nine characters a line in the window.
  ui::edit_set_selection(hwndTextWin, 9 * 9, 9 * 12 - 1);
  PRINTFILE(main_);
  ASSERT_EQ(quotix_test::pdf_page_count(pdf), 1);
  const std::string text = quotix_test::pdf_layout_text(pdf);
  for (const char* in : {"Line 010", "Line 011", "Line 012", "Page 1 of 1"})
    EXPECT_NE(text.find(in), std::string::npos) << in;
  for (const char* out : {"Line 009", "Line 013"}) EXPECT_EQ(text.find(out), std::string::npos) << out;
}

TEST_F(PrintingTest, WithoutAPrinterASaveDialogOffersAPdfFile) {
  ui::set_print_pdf_path("");
  // With no PDF path and an entry that names no printer, printing has to ask for a file.
  printer_services.entry = [] { return std::string(); };
  WriteWin(numbered_lines(10));
  const std::string saved = scratch.file("kept.pdf");
  std::string device, port;
  // Queued before the call, because the save dialog opens and is answered inside PRINTFILE.
  ui::automation::queue_file_answer(saved);
  ui::automation::on_dialog("8600", [&](ui::Window dlg) {
    device = ui::get_item_text(dlg, printdlg::kDevice);
    port = ui::get_item_text(dlg, printdlg::kPort);
  });
  PRINTFILE(main_);
  EXPECT_EQ(device, "PDF file");
  EXPECT_EQ(port, saved);
  EXPECT_EQ(quotix_test::pdf_page_count(saved), 1);
  EXPECT_NE(quotix_test::pdf_layout_text(saved).find("Line 010"), std::string::npos);

  // Cancelling the save dialog prints nothing and says nothing.
  bool opened = false;
  ui::automation::queue_file_answer("");
  ui::automation::on_dialog("8600", [&](ui::Window) { opened = true; });
  PRINTFILE(main_);
  ui::process_pending();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(ui::automation::boxes().empty());
  printer_services = PrinterServices{};
}

TEST_F(PrintingTest, JobThatCannotStartSaysSo) {
  // The folder does not exist, so the file cannot be created and the job fails before its cancel
  // dialog opens.
  ui::set_print_pdf_path(scratch.file("no/such/folder/out.pdf"));
  WriteWin("a line\r\n");
  bool opened = false;
  ui::automation::on_dialog("8600", [&](ui::Window) { opened = true; });
  PRINTFILE(main_);
  ui::process_pending();
  EXPECT_FALSE(opened);
  ASSERT_EQ(ui::automation::boxes().size(), 1u);
  EXPECT_EQ(ui::automation::boxes()[0].text, "Cannot print Quotix Text Window!");
}

// A drawing pass of known shapes: axes, a thick line through three points, the keys at 410 and
// 490 and the "Print out of" line.
struct TestPass {
  // In chart units, in which the page is 640 across and 500 down. The test maps the same points to
  // pixels to look for the line.
  static constexpr QPoint kPoints[3] = {{30, 280}, {300, 40}, {530, 200}};
  // One entry for each run of the pass, holding the printing flag at that moment: the length tells
  // how often the page was drawn.
  std::vector<int> printing_seen;
  std::function<void()> during;  // runs in the middle of the pass
  void operator()(ui::DC& dc) {
    printing_seen.push_back(bPrinting);
    dc.select_pen(ui::Pen{ui::PenStyle::Solid, 1, ui::kBlack});
    dc.line(30, 0, 30, 280);
    dc.line(30, 280, 530, 280);
    dc.select_pen(ui::Pen{ui::PenStyle::Solid, 3, ui::kBlack});
    dc.polyline(kPoints, 3);
    if (during) during();
    dc.select_pen(ui::Pen{ui::PenStyle::Solid, 3, ui::kBlack});
    for (int y : {410, 490}) {
      dc.line(5, y, 25, y);
      dc.text_out(35, y - 5, "key " + std::to_string(y));
    }
    dc.text_out(20, 340, "Print out of TEST");
  }
};

TEST_F(PrintingTest, ChartPageMapsItsUnitsOntoThePrintableArea) {
  // Portrait pages are filled across, landscape ones from top to bottom (the chart centred).
  for (const bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    // The portrait round must start without kept settings, or it would print with whatever an
    // earlier job left behind.
    hInitData.reset();
    if (landscape)
      hInitData =
          PrinterInitData{"PDF file", ui::PageSettings{std::make_shared<QPageLayout>(
                                          QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF())}};
    // The page's geometry, from a job with the same settings.
    QSize page;
    QRect paper;  // relative to the printable area
    int dpi = 0;
    {
      // This job is started only to read the page's measurements and then aborted. The block ends
      // it before the real job writes to the same path.
      auto probe = GETPRINTERDC();
      ASSERT_NE(probe, nullptr);
      ASSERT_TRUE(probe->start("probe"));
      page = probe->page_size();
      paper = probe->paper_rect();
      dpi = probe->dpi();
      probe->abort();
    }
    // Confirms that the settings took effect; otherwise both rounds would measure the same
    // orientation.
    ASSERT_EQ(page.width() > page.height(), landscape);
    TestPass pass;
    // std::ref makes the job call this very object. A copy would keep the recorded flags to itself
    // and leave printing_seen empty here.
    EXPECT_EQ(PRINTDRAWING(main_, "Print out of TEST", std::ref(pass)), PrintOutcome::Printed);
    EXPECT_EQ(pass.printing_seen, std::vector<int>{1});
    EXPECT_EQ(bPrinting, 0);
    EXPECT_EQ(quotix_test::pdf_page_count(pdf), 1);
    EXPECT_NE(quotix_test::pdf_layout_text(pdf).find("Print out of TEST"), std::string::npos);

    constexpr int kRenderDpi = 100;
    const quotix_test::GreyPage img = quotix_test::render_pdf_page(pdf, 1, kRenderDpi, scratch.file("page"));
    ASSERT_TRUE(img.ok());
    // 640 x 500 units as large as the sheet within 15 mm margins allows, centred across, at the
    // top margin; in pixels of the rendered sheet.
    const double margin = 15 / 25.4 * dpi;
    const double width = paper.width() - 2 * margin, height = paper.height() - 2 * margin;
    // The tighter direction sets the scale. On A4 within the margins, portrait offers 180 x 267
    // mm, and 180 / 640 = 0.28 is less than 267 / 500 = 0.53, so the width decides. Landscape
    // offers 267 x 180 mm, and 180 / 500 = 0.36 is less than 267 / 640 = 0.42, so the height
    // decides.
    const double scale = std::min(width / 640.0, height / 500.0);
    // Half of the width left over goes on each side. In portrait on A4 nothing is left over; in
    // landscape 640 x 0.36 = 230 of 267 mm are used, which leaves about 18 mm a side.
    const double left = margin + (width - 640 * scale) / 2;
    // Converts chart units to printer dots and then to pixels of the rendered page, rounded to the
    // nearest. At 300 dpi, k is 1/3.
    auto px = [&](double x, double y) {
      const double k = double(kRenderDpi) / dpi;
      return QPoint(static_cast<int>((left + x * scale) * k + 0.5),
                    static_cast<int>((margin + y * scale) * k + 0.5));
    };
    for (const QPoint& p : TestPass::kPoints) {
      SCOPED_TRACE(std::to_string(p.x()) + "," + std::to_string(p.y()));
      const QPoint at = px(p.x(), p.y());
      // One pixel of tolerance takes up the rounding in the mapping and in the rendering.
      EXPECT_TRUE(img.dark_near(at.x(), at.y(), 1)) << at.x() << "," << at.y();
    }
    // Off the line: white.
    const QPoint off = px(300, 200);
    EXPECT_FALSE(img.dark_near(off.x(), off.y(), 2));
    // The keys: below the chart's 400 units and inside the sheet.
    for (int y : {410, 490}) {
      SCOPED_TRACE(y);
      // x = 15 is the middle of the key's stroke, which runs from 5 to 25.
      const QPoint key = px(15, y);
      EXPECT_GT(key.y(), px(0, 400).y());
      EXPECT_LT(key.y(), img.height);
      EXPECT_TRUE(img.dark_near(key.x(), key.y(), 1));
    }
  }
  // The fixture's TearDown does not clear these settings, so the landscape page would carry over
  // into later tests.
  hInitData.reset();
}

TEST_F(PrintingTest, CancelledOrFailedChartLeavesPrintingOff) {
  TestPass pass;
  // Cancel pressed while the page is drawn: the job ends at the page's end.
  pass.during = [] {
    // Sent straight to the cancel dialog, whose handle is valid while the pass runs.
    ui::send_message(hwndPDlg, ui::Msg::Command, ui::make_wparam(printdlg::kCancel, 0), 0);
  };
  EXPECT_EQ(PRINTDRAWING(main_, "Print out of TEST", std::ref(pass)), PrintOutcome::Cancelled);
  // The pass was called once and, as Cancel takes effect at the end of the page, it also drew the
  // shapes that follow the callback.
  EXPECT_EQ(pass.printing_seen, std::vector<int>{1});
  EXPECT_EQ(bPrinting, 0);
  EXPECT_FALSE(pdf_exists());
  EXPECT_TRUE(ui::automation::boxes().empty());

  ui::set_print_pdf_path(scratch.file("no/such/folder/out.pdf"));
  TestPass never;
  EXPECT_EQ(PRINTDRAWING(main_, "Print out of TEST", std::ref(never)), PrintOutcome::Failed);
  // The job fails at its start, so the drawing code is never called.
  EXPECT_TRUE(never.printing_seen.empty());
  EXPECT_EQ(bPrinting, 0);
  // The one box comes from the failed job; the cancelled one before it showed none.
  ASSERT_EQ(ui::automation::boxes().size(), 1u);
  EXPECT_EQ(ui::automation::boxes()[0].text, "Cannot print Print out of TEST!");
}

}  // namespace
