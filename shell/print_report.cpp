// Report texts of the dialogs' "Print" buttons, formed in the 6000-character report buffer.
#include "shell/print_report.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/report.h"

namespace {

// UTF-8 continuation bytes have 10 as their top two bits: 0xBD masks to 0x80 and matches, the lead
// byte 0xC2 masks to 0xC0 and does not.
bool continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters of a UTF-8 text as the text window counts them.
int characters(std::string_view text) {
  // Counting the bytes that start a character makes "½" (two bytes) one, so its cell gets 14
  // blanks and not 13.
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return !continuation_byte(c); }));
}

// Appends what fits of text; the cut falls before a character, never inside one.
void append(ReportBuffer& b, std::string_view text) {
  // Relies on bc never exceeding kReportChars: a negative difference would turn into a huge size_t
  // and disable the cut.
  size_t n = std::min(text.size(), static_cast<size_t>(kReportChars - b.bc));
  // text[n] is the first byte left out, readable only because n is below the size. With one byte
  // free, "½" moves n from 1 back to 0 and nothing is appended.
  if (n < text.size())
    while (n > 0 && continuation_byte(text[n])) --n;
  std::memcpy(b.text.data() + b.bc, text.data(), n);
  b.bc += static_cast<int>(n);
}

void heading_cells(ReportBuffer& b, const char* value_heading) {
  prn_str(b, "Share");
  prn_str(b, value_heading);
  prn_str(b, "Current Price\r\n\r\n");
}

// The three arguments are the first ids of parallel runs of ten controls. For the best list, i = 3
// reads 1112, 123 and 141. A row whose controls all say "No data" still leaves its line end.
void analysis_list(const ControlReader& dlg, ReportBuffer& b, int name0, int value0, int price0) {
  for (int i = 0; i < 10; ++i) {
    prn_obj(dlg, b, name0 + i);
    prn_obj(dlg, b, value0 + i);
    prn_obj(dlg, b, price0 + i);
    prn_crlf(b);
  }
}

void list_report(const ControlReader& dlg, ReportBuffer& b) {
  prn_obj(dlg, b, 111);
  prn_crlf(b);
  // Row 0 alone on the first line, then two rows a line: 1 and 2, ... 27 and 28, 29 alone.
  for (int i = 0; i < 30; ++i) {
    // The two runs adjoin: 113 to 142, then 143 to 172. The last pair has an odd index and gets no
    // line end here; close_report supplies it.
    prn_obj(dlg, b, 113 + i);
    prn_obj(dlg, b, 143 + i);
    if (i % 2 == 0) prn_crlf(b);
  }
}

void analysis_report(const ControlReader& dlg, ReportBuffer& b, int layout) {
  prn_str(b, layout == kCurrentReport      ? "Current Analysis\r\n"
             : layout == kPredictionReport ? "Prediction Analysis\r\n"
                                           : "Best & Worst Movers\r\n");
  const char* value_heading = layout == kMoversReport ? "% Moved" : "Points";
  prn_str(b, "\r\nBest Ten Shares\r\n");
  prn_str(b, "---------------\r\n");
  heading_cells(b, value_heading);
  analysis_list(dlg, b, 1109, 120, 138);
  prn_str(b, "\r\nWorst Ten Shares\r\n");
  prn_str(b, "----------------\r\n");
  heading_cells(b, value_heading);
  analysis_list(dlg, b, 1120, 1130, 1230);
}

void holding_report(const ControlReader& dlg, ReportBuffer& b) {
  prn_sor(dlg, b, "\r\nShare", 105);
  prn_sor(dlg, b, "Maximum Price", 156);
  prn_sor(dlg, b, "Minimum Price", 157);
  prn_sor(dlg, b, "PE Ratio", 158);
  prn_sor(dlg, b, "Yield", 162);
  prn_sor(dlg, b, "Market Sector", 161);
  prn_str(b, "\r\nBuy Information\r\n");
  prn_str(b, "-----------------\r\n");
  // The last heading carries its own line end, so it is not padded and the values start on the
  // next line.
  for (const char* h : {"Date", "Price", "No. Bought", "Buy Commission", "Purchase Cost\r\n"}) prn_str(b, h);
  for (int id : {167, 160, 169, 170, 171}) prn_obj(dlg, b, id);
  prn_crlf(b);
  prn_str(b, "\r\nSell Information\r\n");
  prn_str(b, "-----------------\r\n");
  for (const char* h : {"Date", "Price", "No.to sell", "Sell Commission", "Net Received\r\n"}) prn_str(b, h);
  for (int id : {172, 173, 174, 175, 177}) prn_obj(dlg, b, id);
  // The line break in front of this label ends the row of sell values, which has no prn_crlf of
  // its own.
  prn_sor(dlg, b, "\r\nDividend", 176);
  // Labels of 15 or more characters get no padding, so the trailing blank is what separates them
  // from the value.
  prn_sor(dlg, b, "Total Profit if this sale ", 178);
  prn_sor(dlg, b, "% APR for this share ", 179);
  prn_sor(dlg, b, "Total Profit from previous sales ", 180);
}

// Forms the layout after the report's first line end; false for an unknown number (the caller
// then drops the buffer).
bool form_layout(int layout, const ControlReader& dlg, ReportBuffer& b) {
  // Runs before the layout is known, so b is already changed when false is returned.
  prn_crlf(b);
  switch (layout) {
    case kListReport:
      list_report(dlg, b);
      return true;
    case kCurrentReport:
    case kPredictionReport:
    case kMoversReport:
      analysis_report(dlg, b, layout);
      return true;
    case kHoldingReport:
      holding_report(dlg, b);
      return true;
    case kBarReport:
      return true;
    default:
      return false;
  }
}

// In a full buffer these line ends are cut like any other text.
void close_report(ReportBuffer& b) {
  prn_crlf(b);
  prn_crlf(b);
}

}  // namespace

void prn_str(ReportBuffer& b, std::string_view text) {
  if (text == "No data") return;
  append(b, text);
  // The empty test guards back(), which needs at least one character. An empty text goes on and
  // becomes a cell of 15 blanks, which keeps the later columns in place.
  if (!text.empty() && text.back() == '\n') return;
  const int n = characters(text);
  if (n < kCellChars) prn_space(b, kCellChars - n);
}

void prn_obj(const ControlReader& dlg, ReportBuffer& b, int control) {
  prn_str(b, dlg(control));
}

void prn_sor(const ControlReader& dlg, ReportBuffer& b, std::string_view label, int control) {
  prn_str(b, label);
  prn_obj(dlg, b, control);
  prn_crlf(b);
}

void prn_crlf(ReportBuffer& b) {
  append(b, "\r\n");
}

void prn_space(ReportBuffer& b, int count) {
  static constexpr char kBlanks[kCellChars] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                               ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  // Works in pieces of at most 15, so a count of 20 appends 15 and then 5. It stops early once the
  // buffer is full, and a count of zero or less appends nothing.
  while (count > 0 && b.bc < kReportChars) {
    const int n = std::min(count, kCellChars);
    append(b, std::string_view(kBlanks, static_cast<size_t>(n)));
    count -= n;
  }
}

std::optional<std::string> report_text(int layout, const ControlReader& dlg) {
  ReportBuffer b;
  if (!form_layout(layout, dlg, b)) return std::nullopt;
  close_report(b);
  return std::string(b.view());
}

void out_buf(ReportBuffer& b) {
  // Changes the caller's buffer, so a second call on it would write the report again with two more
  // line ends.
  close_report(b);
  WriteWin(std::string(b.view()));
}

void doprint(ui::Window dlg, int layout) {
  // The controls are read while the layout is being formed, so the dialog must still exist until
  // form_layout returns.
  const ControlReader read = [dlg](int control) { return ui::get_item_text(dlg, control); };
  ReportBuffer b;
  if (!form_layout(layout, read, b)) {
    alert("Sorry cannot print this option");
    return;
  }
  if (layout == kBarReport) alert("bit image dump");
  out_buf(b);
}
