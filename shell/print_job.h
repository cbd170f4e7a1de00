// A print job on the default printer, run inside its cancel dialog 8600.
//
// The dialogs are modal, so the job runs inside 8600: the dialog posts itself one step per page,
// and its loop delivers the user's input between two pages. "Cancel" sets fAbort; the job's abort
// check (ABORTPROC) then ends it at the next page boundary: the printer drops the document and a
// PDF file is removed, without any message. A job that cannot start or fails says "Cannot print
// %s!" with its title.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/dc.h"
#include "platform/ui/print.h"
#include "platform/ui/window.h"

// The title of the document being printed, shown in the cancel dialog.
inline std::string szTitle;
// Set when the user cancels the running job.
inline int fAbort = 0;
// The cancel dialog of the running job (0 when none runs).
inline ui::Window hwndPDlg = 0;

namespace printdlg {
constexpr int kTitle = 102;   // szTitle
constexpr int kDevice = 104;  // szDevice
constexpr int kPort = 106;    // szPort
constexpr int kCancel = 2;
}  // namespace printdlg

// What a job prints. The job calls draw_page with each page's DC (its device size is the printable
// area) and the whole sheet (ui::PrintJob::paper_rect), from page 0 on, until it answers false (no
// page follows); a document lays itself out on its first page, when the page's size and resolution
// are known.
struct PrintDocument {
  std::function<bool(ui::DC& dc, const QRect& paper, int page)> draw_page;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// Printed pages keep 15 mm margins from the sheet's edges (a PDF's printable area is the whole
// sheet; a printer's unprintable margins count towards them).
constexpr int kPageMarginMm = 15;
// The part of a page a document draws in, in device pixels: the sheet less the margins, within
// the printable area.
QRect page_area(const ui::DC& dc, const QRect& paper);

// Prints the document on the default printer under the title, with dialog 8600 owned by owner.
// Without any printer, a save dialog offers a PDF file instead (cancelling it prints nothing).
// "Cannot print <title>!" when the job cannot start or fails; nothing after a cancel.
PrintOutcome run_print_job(ui::Window owner, const std::string& title, const PrintDocument& doc);

// The steps of the last job run in the dialog: pages printed and the longest step (ms of the
// platform clock).
struct PrintStats {
  int steps = 0;
  unsigned longest_step_ms = 0;
};
PrintStats last_print_stats();

// The cancel dialog's procedure: shows the title, device and port, prints one page per posted
// step, and sets fAbort on "Cancel" or a close request.
ui::LParam PRINTDLGPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// The job's abort check: nonzero while printing may go on (fAbort not set).
int ABORTPROC(ui::DC* dc, int code);

// Registers dialog 8600 with the window layer (run_print_job does when it is missing).
void register_print_dialog();
