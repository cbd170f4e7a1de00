// A page of a sector bar chart drawn onto a DC for the printer, in the printed chart's units
// (640 x 500): the title and kind, thirty rows of label, bar and value, and the scale below.
//
// The bars keep the screen's proportions: a bar of the page's maximum spans the scale, 400 units
// from x = 200, and the scale's ticks are those of the screen's strip (axis_ticks).
#pragma once

#include <string>

#include "charts/sector_bars.h"
#include "platform/ui/dc.h"

constexpr int kPrintedBarLeft = 200;   // x of the bars' and the scale's left edge
constexpr int kPrintedBarScale = 400;  // units of a bar of the page's maximum
constexpr int kPrintedRowTop = 40;     // y of the first row
constexpr int kPrintedRowHeight = 14;  // units per row (bars are 10 high)

// The kind's name as the chart shows it: "PE Ratio" or "Yield".
const char* bar_kind_name(BarKind kind);

// Draws the page: title at the top left, the kind under it, the rows and the scale for 0 ..
// maximum under the last row.
void draw_bar_page(ui::DC& dc, const std::string& title, BarKind kind, const BarPage& rows, float maximum);
