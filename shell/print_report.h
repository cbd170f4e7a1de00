// The plain-text reports that the dialogs' "Print" buttons append to the text window.
//
// A report is formed in a buffer of at most 6000 characters from cells: a text of fewer than 15
// characters that does not end with a line feed is followed by blanks up to 15, so that cells line
// up in columns; "No data" (an empty row of a list) gives no cell at all. Lines end with CR LF. The
// dialog's controls are read through a function from control number to text, so the layouts are
// formed and tested without a window.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/window.h"

constexpr int kReportChars = 6000;  // the buffer's capacity: longer reports are cut here
constexpr int kCellChars = 15;      // the column width cells are padded to

// The report being formed; bc counts the characters in it (never more than kReportChars).
struct ReportBuffer {
  std::array<char, kReportChars> text{};
  int bc = 0;
  std::string_view view() const { return std::string_view(text.data(), static_cast<size_t>(bc)); }
};

// The text of a control of the dialog being reported.
using ControlReader = std::function<std::string(int control)>;

// Appends a cell: the text, then the blanks that pad it to 15 characters (none after a text of 15
// or more characters or one ending with a line feed). "No data" appends nothing. Characters are
// counted as the text window shows them (a UTF-8 sequence is one); an append that would pass the
// capacity is cut there, never in the middle of a character.
void prn_str(ReportBuffer& b, std::string_view text);
// Appends a cell with the control's text.
void prn_obj(const ControlReader& dlg, ReportBuffer& b, int control);
// Appends the label's cell, the control's cell and a line end.
void prn_sor(const ControlReader& dlg, ReportBuffer& b, std::string_view label, int control);
// Appends CR LF.
void prn_crlf(ReportBuffer& b);
// Appends count blanks.
void prn_space(ReportBuffer& b, int count);

// The layouts: 301 the share list page, 501 / 502 / 504 the analysis results, 303 the portfolio
// holding, 101 the PE and yield bars (line ends only).
constexpr int kListReport = 301;
constexpr int kHoldingReport = 303;
constexpr int kCurrentReport = 501;
constexpr int kPredictionReport = 502;
constexpr int kMoversReport = 504;
constexpr int kBarReport = 101;

// The report of a layout exactly as the text window gets it (starting with a line end, ending with
// the two of out_buf); nothing for a layout number outside the list.
std::optional<std::string> report_text(int layout, const ControlReader& dlg);

// Appends two line ends and writes the buffer to the text window (WriteWin).
void out_buf(ReportBuffer& b);
// The report of the dialog's current contents by layout, appended to the text window. Layout 101
// also shows "bit image dump"; any other number shows "Sorry cannot print this option" and writes
// nothing.
void doprint(ui::Window dlg, int layout);
