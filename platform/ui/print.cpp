// Print jobs to the default printer or a PDF file.
#include "platform/ui/print.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdlib>

namespace ui {

namespace {

// Produces one document per job run through QPrinter and QPainter, into a PDF when a path is set
// and otherwise on the default printer. start opens the painter, start_page hands out a DC on it,
// end_page closes that page and end finishes the document. The abort check runs at both page
// boundaries, and a refusal goes through abort. The path held here or in the environment is shared
// by the whole program and also decides what the device queries report.
std::string& pdf_setting() {
  static std::string path;
  return path;
}

constexpr const char* kPdfDevice = "PDF file";

}  // namespace

void set_print_pdf_path(const std::string& path) {
  pdf_setting() = path;
}

std::string print_pdf_path() {
  // An empty setting falls back to the environment variable.
  if (!pdf_setting().empty()) return pdf_setting();
  const char* env = std::getenv("QUOTIX_PRINT_PDF");
  return env ? env : "";
}

std::string default_printer_entry() {
  const std::string pdf = print_pdf_path();
  // With the path out.pdf the entry reads "PDF file,pdf,out.pdf".
  if (!pdf.empty()) return std::string(kPdfDevice) + ",pdf," + pdf;
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull() || info.printerName().isEmpty()) return "";
  const std::string name = info.printerName().toStdString();
  return name + ",qtprint," + name;
}

PrinterCaps printer_caps(const std::string& device) {
  if (!print_pdf_path().empty()) return {device == kPdfDevice, false};
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(device));
  if (info.isNull()) return {};
  return {true, true};
}

bool printer_setup(QWidget* parent, PageSettings& settings) {
  if (!print_pdf_path().empty()) return false;
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return false;
  // Serves only to carry the layout into the dialog and back; nothing is printed on it.
  QPrinter printer(info, QPrinter::HighResolution);
  if (settings.layout) printer.setPageLayout(*settings.layout);
  QPageSetupDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  settings.layout = std::make_shared<const QPageLayout>(printer.pageLayout());
  return true;
}

// The page DC draws through the painter, which draws on the printer, so they are released in that
// order; the member order gives the same on destruction.
struct PrintJob::Impl {
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  std::unique_ptr<DC> page_dc;
  std::string pdf_path;  // "" for a printer
};

PrintJob::PrintJob() : impl_(std::make_unique<Impl>()) {}

PrintJob::~PrintJob() {
  // A job destroyed without end() is discarded, its PDF included.
  if (running_) abort();
}

bool PrintJob::start(const std::string& title) {
  if (running_) return false;
  aborted_ = false;
  pages_ = 0;
  page_open_ = false;
  // The job's own file goes before the program-wide path.
  impl_->pdf_path = pdf_file_.empty() ? print_pdf_path() : pdf_file_;
  if (!impl_->pdf_path.empty()) {
    impl_->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impl_->printer->setOutputFormat(QPrinter::PdfFormat);
    impl_->printer->setOutputFileName(QString::fromStdString(impl_->pdf_path));
  } else {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return false;
    impl_->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  }
  if (settings_.layout) impl_->printer->setPageLayout(*settings_.layout);
  impl_->printer->setDocName(text_to_qstring(title));
  impl_->printer->setCreator(QStringLiteral("Quotix"));
  if (!impl_->painter.begin(impl_->printer.get())) {
    // With the printer gone, page_size() and dpi() report no device again.
    impl_->printer.reset();
    return false;
  }
  running_ = true;
  return true;
}

QSize PrintJob::page_size() const {
  return impl_->printer ? QSize(impl_->printer->width(), impl_->printer->height()) : QSize();
}

int PrintJob::dpi() const {
  return impl_->printer ? impl_->printer->resolution() : 0;
}

QRect PrintJob::paper_rect() const {
  if (!impl_->printer) return QRect();
  const QRectF paper = impl_->printer->paperRect(QPrinter::DevicePixel);
  const QRectF page = impl_->printer->pageRect(QPrinter::DevicePixel);
  // Moves the origin to the printable area's corner, where the DC starts: with margins of 100
  // pixels the paper begins at (-100, -100).
  return paper.translated(-page.topLeft()).toAlignedRect();
}

bool PrintJob::keep_going() {
  if (!running_) return false;
  // A check returning false ends the job here, so callers must not touch the page or printer
  // afterwards.
  if (abort_check_ && !abort_check_()) {
    abort();
    return false;
  }
  return true;
}

DC* PrintJob::start_page() {
  if (!running_ || page_open_ || !keep_going()) return nullptr;
  // Qt opens the first page with the document; later ones are asked for.
  if (pages_ > 0 && !impl_->printer->newPage()) {
    abort();
    return nullptr;
  }
  // One painter serves all pages, so a transform left by the previous page would carry over.
  impl_->painter.resetTransform();
  page_open_ = true;
  impl_->page_dc = std::make_unique<DC>(impl_->painter, page_size(), dpi());
  return impl_->page_dc.get();
}

bool PrintJob::end_page() {
  if (!running_ || !page_open_) return false;
  impl_->page_dc.reset();
  page_open_ = false;
  ++pages_;
  return keep_going();
}

bool PrintJob::end() {
  if (!running_) return false;
  // A false end_page() means the check has aborted the job and nothing is left to finish.
  if (page_open_ && !end_page()) return false;
  running_ = false;
  const bool ok = impl_->painter.end();
  impl_->printer.reset();
  if (!ok && !impl_->pdf_path.empty()) QFile::remove(QString::fromStdString(impl_->pdf_path));
  return ok;
}

void PrintJob::abort() {
  if (!running_) return;
  impl_->page_dc.reset();
  page_open_ = false;
  running_ = false;
  aborted_ = true;
  // Must come before painter.end(), which would otherwise complete the print job.
  if (impl_->pdf_path.empty()) impl_->printer->abort();
  impl_->painter.end();
  impl_->printer.reset();
  // Removed only after the painter has ended, as ending it still writes to the file.
  if (!impl_->pdf_path.empty()) QFile::remove(QString::fromStdString(impl_->pdf_path));
}

}  // namespace ui
