// Print jobs: documents of pages drawn through a DC, to the default printer or to a PDF file.
//
// Jobs go to a PDF file when set_print_pdf_path() names one or, failing that, the environment
// variable QUOTIX_PRINT_PDF does (headless runs and tests); otherwise to the platform's default
// printer through Qt's print support. A job is start(), then per page start_page() (a DC for the page)
// and end_page(), then end(); abort() discards it. The abort check, when set, is asked at every page
// start and end and by keep_going(); once it answers false the job is aborted. A PDF of an aborted or
// failed job is removed, so a file that exists is a finished document.
#pragma once

#include <QSize>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/dc.h"

class QWidget;

namespace ui {

// The PDF file print jobs go to ("" = the environment's QUOTIX_PRINT_PDF, else the default printer).
void set_print_pdf_path(const std::string& path);
// Where jobs go now: a PDF file path, or "" for the default printer.
std::string print_pdf_path();
// The default printer entry "device,driver,port": "PDF file,pdf,<path>" for the PDF route,
// "<printer name>,qtprint,<printer name>" for a printer, "" when there is none.
std::string default_printer_entry();
// Shows the page set-up dialog of the default printer; its choices hold for later jobs. False when
// the user cancels or printing goes to a PDF file (which has no settings to offer).
bool printer_setup(QWidget* parent);

class PrintJob {
 public:
  PrintJob();
  ~PrintJob();  // aborts a job still running
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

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

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::function<bool()> abort_check_;
  bool running_ = false;
  bool aborted_ = false;
  bool page_open_ = false;
  int pages_ = 0;
};

}  // namespace ui
