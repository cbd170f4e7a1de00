// Print jobs through the PDF route: pages, page DCs, aborting and the default printer entry.
#include "platform/ui/print.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

namespace {

// Page objects in a PDF ("/Type /Page", not "/Pages").
int pdf_pages(const QString& path) {
  // Gives -1 for a file that is missing, unreadable or lacks the PDF header, so none of these can
  // pass for a valid document with no pages.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray data = f.readAll();
  if (!data.startsWith("%PDF-")) return -1;
  // The search runs over the raw bytes, so it counts only page objects stored uncompressed in the
  // file.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
  // Latin-1 turns each byte into exactly one character, so binary stream data cannot upset the
  // decoding.
  return static_cast<int>(QString::fromLatin1(data).count(page));
}

// Gives each test its own temporary directory and points the PDF route at a file in it. The
// route's path is global state, so it is cleared again after each test; the directory goes with
// the fixture.
class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    pdf = dir.filePath(QStringLiteral("out.pdf"));
    ui::set_print_pdf_path(pdf.toStdString());
  }
  void TearDown() override { ui::set_print_pdf_path(""); }
  QTemporaryDir dir;
  QString pdf;
};

TEST_F(PrintTest, PagesDrawnThroughPageDcsLandInThePdf) {
  ui::PrintJob job;
  ASSERT_TRUE(job.start("Print out of TESCO"));
  EXPECT_TRUE(job.running());
  EXPECT_GT(job.dpi(), 96);
  const QSize page = job.page_size();
  ASSERT_GT(page.width(), 1000);
  ASSERT_GT(page.height(), page.width());  // portrait

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ui::DC* dc = job.start_page();
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(dc->is_printer());
    EXPECT_EQ(dc->device_size(), page);
    // The refused call must leave the open page intact, because the drawing below goes on through
    // the same DC.
    EXPECT_EQ(job.start_page(), nullptr);  // one page at a time
    // From here on the drawing uses 640 by 400 logical units, whatever the page's resolution.
    dc->set_mapping(QRect(0, 0, 640, 400), ui::fit_rect(QSize(640, 400), QRect(QPoint(0, 0), page)));
    dc->select_pen(ui::Pen{ui::PenStyle::Dash, 1, ui::rgb(0, 100, 50)});
    const QPoint pts[] = {{30, 280}, {200, 40}, {530, 150}};
    dc->polyline(pts, 3);
    dc->set_raster_op(ui::RasterOp::NotXor);  // draws as the pen on paper
    dc->rectangle(30, 0, 530, 280);
    dc->select_brush(ui::solid_brush(ui::rgb(255, 0, 0)));
    dc->ellipse(90, 90, 110, 110);
    dc->text_out(20, 340, "Print out of TESCO");
    EXPECT_GT(dc->text_extent("Print out of TESCO").width(), 50);
    EXPECT_TRUE(job.end_page());
  }
  EXPECT_FALSE(job.end_page());  // no page open
  EXPECT_TRUE(job.end());
  EXPECT_FALSE(job.running());
  EXPECT_FALSE(job.aborted());
  EXPECT_EQ(job.pages(), 3);
  EXPECT_EQ(pdf_pages(pdf), 3);
}

TEST_F(PrintTest, EndClosesAnOpenPage) {
  ui::PrintJob job;
  ASSERT_TRUE(job.start("one"));
  ASSERT_NE(job.start_page(), nullptr);
  EXPECT_FALSE(job.start("again"));  // one document at a time
  // The page still open is finished and counted, so the document holds one page although
  // end_page() was never called.
  EXPECT_TRUE(job.end());
  EXPECT_EQ(job.pages(), 1);
  EXPECT_EQ(pdf_pages(pdf), 1);
  EXPECT_EQ(job.start_page(), nullptr);  // the job is over
}

TEST_F(PrintTest, AbortCheckEndsTheJobAndRemovesTheFile) {
  struct Case {
    const char* name;
    // The check is asked once by each start_page() and once by each end_page(), but not by
    // start(). With 1 allowed, the first page starts and the check refuses at its end, yet that
    // page counts. With 2, the second start_page() is refused and the count stays at 1.
    int allowed;  // answers of true before the check says stop
    int pages;    // pages ended when the job stops
  } cases[] = {
      {"refused at the first page", 0, 0},
      {"at the end of the first page", 1, 1},
      {"at the start of the second page", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::PrintJob job;
    int asked = 0;
    job.set_abort_check([&] { return asked++ < c.allowed; });
    ASSERT_TRUE(job.start("cancelled"));
    ui::DC* dc = nullptr;
    // A refusal in start_page() shows as a null DC, one in end_page() only through running(), so
    // the loop watches for both.
    for (int page = 0; page < 3 && job.running(); ++page) {
      dc = job.start_page();
      if (!dc) break;
      dc->line(0, 0, 100, 100);
      job.end_page();
    }
    EXPECT_TRUE(job.aborted());
    EXPECT_FALSE(job.running());
    EXPECT_EQ(job.pages(), c.pages);
    EXPECT_FALSE(job.end());
    EXPECT_FALSE(QFile::exists(pdf));
  }
}

TEST_F(PrintTest, ExplicitAbortAndDestructionDiscardTheDocument) {
  {
    ui::PrintJob job;
    ASSERT_TRUE(job.start("dropped"));
    ASSERT_NE(job.start_page(), nullptr);
    job.abort();
    EXPECT_TRUE(job.aborted());
    EXPECT_FALSE(job.keep_going());
    EXPECT_FALSE(QFile::exists(pdf));
    // The same job can print again afterwards.
    ASSERT_TRUE(job.start("second try"));
    ASSERT_NE(job.start_page(), nullptr);
    EXPECT_TRUE(job.end());
    EXPECT_EQ(pdf_pages(pdf), 1);
    // Clears the finished document away, so that the last check of the test sees only what the job
    // destroyed while running leaves behind.
    QFile::remove(pdf);
  }
  {
    ui::PrintJob job;
    ASSERT_TRUE(job.start("left running"));
    ASSERT_NE(job.start_page(), nullptr);
  }
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintTest, SettingsShapeThePagesAndThePaperHoldsThePage) {
  ui::PrintJob job;
  ASSERT_TRUE(job.start("portrait"));
  const QSize portrait = job.page_size();
  // The sheet is given in page coordinates, whose origin is the printable area's corner, so
  // margins make its x and y negative.
  const QRect paper = job.paper_rect();
  // The printable area lies within the sheet.
  EXPECT_TRUE(paper.contains(QRect(QPoint(0, 0), portrait))) << paper.x() << "," << paper.y();
  // A running job refuses another start(), so this one has to go before the landscape job.
  job.abort();

  auto landscape = std::make_shared<QPageLayout>(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                                 QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  job.set_settings(ui::PageSettings{landscape});
  ASSERT_TRUE(job.start("landscape"));
  EXPECT_GT(job.page_size().width(), job.page_size().height());
  // 10 mm margins at the job's resolution (the PDF keeps them in whole points).
  EXPECT_NEAR(-job.paper_rect().x(), 10 / 25.4 * job.dpi(), job.dpi() / 72.0);
  ASSERT_NE(job.start_page(), nullptr);
  EXPECT_TRUE(job.end());
}

TEST_F(PrintTest, UnwritablePdfFailsToStart) {
  // The parent directories do not exist, so the file cannot be created, and start() itself must
  // report it.
  ui::set_print_pdf_path(dir.filePath(QStringLiteral("missing/dir/out.pdf")).toStdString());
  ui::PrintJob job;
  EXPECT_FALSE(job.start("nowhere"));
  EXPECT_FALSE(job.running());
  EXPECT_EQ(job.start_page(), nullptr);
  EXPECT_FALSE(job.end());
}

TEST(PrintRoute, SettingOverridesTheEnvironment) {
  setenv("QUOTIX_PRINT_PDF", "/tmp/from-env.pdf", 1);
  // An empty setting means none, which lets the environment variable through.
  ui::set_print_pdf_path("");
  EXPECT_EQ(ui::print_pdf_path(), "/tmp/from-env.pdf");
  EXPECT_EQ(ui::default_printer_entry(), "PDF file,pdf,/tmp/from-env.pdf");
  ui::PageSettings settings;
  EXPECT_FALSE(ui::printer_setup(nullptr, settings));  // a PDF file has no settings dialog
  EXPECT_TRUE(settings.empty());
  EXPECT_TRUE(ui::printer_caps("PDF file").can_print);
  EXPECT_FALSE(ui::printer_caps("PDF file").has_setup);
  EXPECT_FALSE(ui::printer_caps("Some printer").can_print);
  ui::set_print_pdf_path("/tmp/a,b.pdf");
  EXPECT_EQ(ui::print_pdf_path(), "/tmp/a,b.pdf");
  // The port is everything after the second comma.
  EXPECT_EQ(ui::default_printer_entry(), "PDF file,pdf,/tmp/a,b.pdf");
  // With the setting and the variable both gone, the path is empty, and later tests inherit
  // neither.
  ui::set_print_pdf_path("");
  unsetenv("QUOTIX_PRINT_PDF");
  EXPECT_EQ(ui::print_pdf_path(), "");
}

}  // namespace
