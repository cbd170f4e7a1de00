// One price series on a chart: the range's x positions and dates, the series' polyline and its
// key entry.
#pragma once

#include <cstdint>
#include <string>

#include "charts/chart_output.h"
#include "charts/scaling.h"
#include "platform/ui/dc.h"
#include "store/dates.h"

// Key positions: 10, 25, 40 (comparison 10..90) on screen; printing adds this, which puts the key
// below the chart.
constexpr int kPrintKeyOffset = 400;

constexpr const char* kDivideByZero = "Attempt to divide by zero when calculating graph";

// Writes the dates of time points first and last (controls 130, 131) and the title (123) into
// out and the x positions of first..last into x. 0, with the divide-by-zero message, when the
// range has no length in days.
int graph_init(ChartOutput& out, int* x, const int32_t* tx, DayNumber start, DayNumber end, int first,
               int last, const char* title);
// Draws the series over first..last between min and max in a line type and width, then its key
// entry (into key for positions up to 400, else into dc). min = max: the divide-by-zero message
// and nothing drawn.
void graph_draw(ChartOutput& out, ui::DC* key, ui::DC& dc, int first, int last, Series s, const int* x,
                float min, float max, int line_type, int line_width, int key_pos, const std::string& text,
                bool linear);
// Where a key entry at position p goes: its column x (35 or 125) and its line's y.
void key_place(int pos, int* x, int* y);
// A key entry: a short line in the line type and width and the text in the small font. Positions
// 50 < p < 400 go in the second column (x 125) at p - 50; printed ones (above 400) at p - 50.
void dokey(ui::DC& dc, int line_type, int line_width, int pos, const std::string& text);
