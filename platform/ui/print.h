// Print jobs: documents of pages drawn through a DC, to the default printer or to a PDF file.
//
// Jobs go to a PDF file when set_print_pdf_path() names one or, failing that, the environment
// variable QUOTIX_PRINT_PDF does (headless runs and tests); otherwise to the platform's default
// printer through Qt's print support. A job is start(), then per page start_page() (a DC for the page)
// and end_page(), then end(); abort() discards it. The abort check, when set, is asked at every page
// start and end and by keep_going(); once it answers false the job is aborted. A PDF of an aborted or
// failed job is removed, so a file that exists is a finished document.
//
// Page settings (paper, orientation, margins) chosen in a printer's set-up dialog belong to the
// caller, which hands them to the jobs they are meant for.
#pragma once

#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/dc.h"

class QPageLayout;
class QWidget;

namespace ui {

// The PDF file print jobs go to ("" = the environment's QUOTIX_PRINT_PDF, else the default printer).
void set_print_pdf_path(const std::string& path);
// Where jobs go now: a PDF file path, or "" for the default printer.
std::string print_pdf_path();
// The default printer entry "device,driver,port": "PDF file,pdf,<path>" for the PDF route,
// "<printer name>,qtprint,<printer name>" for a printer, "" when there is none.
std::string default_printer_entry();
// What the printer named by an entry's device name offers: whether a job can start on it, and
// whether it has a set-up dialog (a real printer does; the PDF file has none).
struct PrinterCaps {
  bool can_print = false;
  bool has_setup = false;
};
PrinterCaps printer_caps(const std::string& device);

// Page settings of a printer as its set-up dialog left them; empty = the printer's own.
struct PageSettings {
  std::shared_ptr<const QPageLayout> layout;
  bool empty() const { return layout == nullptr; }
};
// Shows the page set-up dialog of the default printer, starting from settings when they are not
// empty; true when the user accepted, and settings then hold the choice. False when the user
// cancels or printing goes to a PDF file (which has no settings to offer).
bool printer_setup(QWidget* parent, PageSettings& settings);

class PrintJob {
 public:
  PrintJob();
  ~PrintJob();  // aborts a job still running
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Sends this job to a PDF file whatever the route ("" = the route of print_pdf_path()).
  void set_pdf_file(const std::string& path) { pdf_file_ = path; }

  // The page settings the next start() applies (a PDF file takes them too); empty = the defaults.
  void set_settings(const PageSettings& settings) { settings_ = settings; }
  const PageSettings& settings() const { return settings_; }

  // Opens the printer or the PDF file; false when there is no printer, the file cannot be written,
  // or a job is already running. title names the document.
  bool start(const std::string& title);
  // Begins a page and gives its DC (valid until end_page); nullptr when no job runs, a page is
  // already open or the job was aborted.
  DC* start_page();
  bool end_page();
  // Ends an open page and finishes the document; false when the job was aborted or failed.
  bool end();
  // Discards the job: the printer drops it, a PDF file is removed.
  void abort();

  // Asked while printing; answering false aborts the job (the program's cancel dialog sets it).
  void set_abort_check(std::function<bool()> check) { abort_check_ = std::move(check); }
  // Asks the abort check now: true while the job may go on (aborts it otherwise).
  bool keep_going();

  bool running() const { return running_; }
  bool aborted() const { return aborted_; }
  int pages() const { return pages_; }  // pages ended so far
  // Printable area of a page in device pixels, and device pixels per inch.
  QSize page_size() const;
  int dpi() const;
  // The whole sheet in device pixels, placed relative to the printable area's top left corner
  // (so a printer's unprintable margins give it a negative left and top).
  QRect paper_rect() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::function<bool()> abort_check_;
  PageSettings settings_;
  std::string pdf_file_;
  bool running_ = false;
  bool aborted_ = false;
  bool page_open_ = false;
  int pages_ = 0;
};

}  // namespace ui
