// The default printer: its entry, iPrinter, and the set-up's settings kept for one printer.
#include "shell/printer.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <string>

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    reset();
    ui::set_print_pdf_path("");
  }
  static void reset() {
    printer_services = PrinterServices{};
    hInitData.reset();
    iPrinter = 0;
    szDevice = szDriver = szPort = "";
  }
  // Fakes: the entry names `current`, every named printer offers a set-up dialog, and the dialog
  // accepts (counting how often it was shown and what it started from).
  void fake_printers() {
    printer_services.entry = [this] { return current + ",qtprint," + current; };
    printer_services.caps = [](const std::string&) { return ui::PrinterCaps{true, true}; };
    printer_services.setup = [this](QWidget*, ui::PageSettings& s) {
      ++shown;
      started_from = s.layout;
      if (!accept) return false;
      s.layout = std::make_shared<QPageLayout>(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF());
      return true;
    };
  }
  std::string current = "A";
  bool accept = true;
  int shown = 0;
  std::shared_ptr<const QPageLayout> started_from;
};

TEST_F(PrinterTest, EntrySplitsAtItsFirstTwoCommas) {
  struct Case {
    const char* entry;
    bool ok;
    const char *device, *driver, *port;
  } cases[] = {
      {"a,b,c", true, "a", "b", "c"}, {"PDF file,pdf,/tmp/a,b.pdf", true, "PDF file", "pdf", "/tmp/a,b.pdf"},
      {"a,b", false, "", "", ""},     {"a,,c", false, "", "", ""},
      {",b,c", false, "", "", ""},    {"a,b,", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::string device = "old", driver = "old", port = "old";
    EXPECT_EQ(split_printer_entry(c.entry, device, driver, port), c.ok);
    EXPECT_EQ(device, c.device);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(port, c.port);
  }
}

TEST_F(PrinterTest, IncompleteEntryGivesNoPrinter) {
  for (const char* entry : {"a,b", "a,,c", ",b,c", ""}) {
    SCOPED_TRACE(entry);
    printer_services.entry = [entry] { return std::string(entry); };
    printer_services.caps = [](const std::string&) { return ui::PrinterCaps{true, true}; };
    iPrinter = 2;
    EXPECT_EQ(GETPRINTERDC(), nullptr);
    EXPECT_EQ(iPrinter, 0);
    EXPECT_EQ(szDevice, "");
    EXPECT_EQ(GETINITIALIZATIONDATA(0), 0);
  }
}

TEST_F(PrinterTest, PdfRouteCanPrintButHasNoSetUp) {
  ui::set_print_pdf_path("/tmp/quotix-printer-test.pdf");
  EXPECT_NE(GETPRINTERDC(), nullptr);
  EXPECT_EQ(iPrinter, 1);
  EXPECT_EQ(szDevice, "PDF file");
  EXPECT_EQ(szPort, "/tmp/quotix-printer-test.pdf");
  EXPECT_EQ(GETINITIALIZATIONDATA(0), 0);
  EXPECT_FALSE(hInitData.has_value());
}

TEST_F(PrinterTest, SettingsHoldForTheirPrinterOnly) {
  fake_printers();
  EXPECT_EQ(GETINITIALIZATIONDATA(0), 1);
  EXPECT_EQ(iPrinter, 2);
  ASSERT_TRUE(hInitData.has_value());
  EXPECT_EQ(hInitData->device, "A");
  EXPECT_EQ(started_from, nullptr);  // the first set-up starts from the printer's own settings

  // Printer A: its jobs carry them, and the next set-up starts from them.
  auto job = GETPRINTERDC();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->settings().layout, hInitData->settings.layout);
  EXPECT_EQ(job->settings().layout->orientation(), QPageLayout::Landscape);
  const auto kept = hInitData->settings.layout;
  accept = false;
  EXPECT_EQ(GETINITIALIZATIONDATA(0), 0);  // cancelled: the kept settings stay
  EXPECT_EQ(started_from, kept);
  ASSERT_TRUE(hInitData.has_value());
  EXPECT_EQ(hInitData->settings.layout, kept);

  // Once B is the default printer, A's settings are gone, and they do not come back with A.
  current = "B";
  job = GETPRINTERDC();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(szDevice, "B");
  EXPECT_TRUE(job->settings().empty());
  EXPECT_FALSE(hInitData.has_value());
  current = "A";
  EXPECT_TRUE(GETPRINTERDC()->settings().empty());
}

TEST_F(PrinterTest, PrinterThatCannotPrintGivesNone) {
  fake_printers();
  printer_services.caps = [](const std::string&) { return ui::PrinterCaps{}; };
  EXPECT_EQ(GETPRINTERDC(), nullptr);
  EXPECT_EQ(iPrinter, 0);
  EXPECT_EQ(GETINITIALIZATIONDATA(0), 0);
  EXPECT_EQ(shown, 0);
}

}  // namespace
