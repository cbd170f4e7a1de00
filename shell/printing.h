// Printing a chart: one page through the platform's print job (a PDF file when QUOTIX_PRINT_PDF
// names one).
#pragma once

#include <string>

#include "platform/ui/window.h"

// The title of the document being printed.
inline std::string szTitle;

// The printed chart's area in chart units: the chart with its date labels, and the key of up to
// nine entries below it. It is mapped onto the top of the page, keeping its proportions.
constexpr int kPrintAreaWidth = 640;
constexpr int kPrintAreaHeight = 450;

// Prints the chart of the open chart window on one page (a pass with bPrinting set); "Cannot print
// %s!" with the title when the job cannot start or fails. True when the page was printed.
bool PRINTDRAWING(ui::Window dlg);
