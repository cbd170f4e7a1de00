// Printing a chart: one page on which a drawing pass draws for the printer.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/dc.h"
#include "platform/ui/window.h"
#include "shell/print_job.h"

// The printed chart's area in chart units: the 640 x 400 chart with its labels and "Print out of"
// line, and below it the keys at 410 to 490.
constexpr int kPrintedChartWidth = 640;
constexpr int kPrintedChartHeight = 500;

// A drawing pass for the printer: it draws in chart units onto the page's DC.
using PrintPass = std::function<void(ui::DC& dc)>;

// Prints the pass on one page through the cancel dialog: 640 x 500 chart units mapped onto the
// printable area with their proportions kept, at its top. bPrinting is 1 while the pass draws and
// 0 afterwards on every path, a failed or cancelled job included.
PrintOutcome print_chart_page(ui::Window owner, const std::string& title, const PrintPass& pass);
