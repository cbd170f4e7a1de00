// Printing a chart: one page on which a drawing pass draws for the printer, through the print job
// and its cancel dialog (shell/print_job.h).
#pragma once

#include <functional>
#include <string>

#include "platform/ui/dc.h"
#include "platform/ui/window.h"
#include "shell/print_job.h"

// The printed chart's area in chart units: the 640 x 400 chart with its labels and "Print out of"
// line, and the keys below it (key positions 410 to 490). It is mapped onto the top of the
// page's area within its margins (page_area), keeping its proportions.
constexpr int kPrintAreaWidth = 640;
constexpr int kPrintAreaHeight = 500;

// A drawing pass for the printer: it draws in chart units onto the page's DC.
using PrintPass = std::function<void(ui::DC& dc)>;

// Prints the pass on one page under the title (szTitle), with the cancel dialog owned by owner.
// bPrinting is 1 while the pass draws and 0 afterwards on every path, a failed or cancelled job
// included.
PrintOutcome PRINTDRAWING(ui::Window owner, const std::string& title, const PrintPass& pass);
// Prints the chart of the open chart window: the pass of its kind with the print flag, titled
// "Print out of <share>". True when the page was printed.
bool PRINTDRAWING(ui::Window dlg);
