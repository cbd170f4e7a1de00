// Printing the text window ("&Print", 106): its text on pages of the default printer.
//
// The page: 15 mm margins inside the sheet, a header line on every page (the title, the date and
// "Page n of m") and a blank line, then the text in the text window's own fixed-pitch teletext
// font at 10 points, so that the 15-character columns of the reports line up and a teletext page
// pasted from the clipboard prints its mosaics. A line longer than the printable width wraps onto
// the next line; nothing is cut. Lines per page follow from the printable height.
#pragma once

#include <QRect>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr const char* kTextWindowTitle = "Quotix Text Window";
constexpr int kTextPointSize = 10;
constexpr int kTabColumns = 8;

// One printed line: the bytes [begin, end) of the text (without the line end).
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
};

// The text's lines ("\r\n", "\n" or a lone "\r" end one), each wrapped into printed lines of at
// most columns characters (a UTF-8 sequence is one character, a tab runs to the next multiple of
// eight). A line end at the very end of the text starts no further line.
std::vector<TextLine> wrap_text(std::string_view text, int columns);
// A printed line as drawn: tabs expanded to blanks, other control characters as blanks.
std::string printed_line(std::string_view text, const TextLine& line);

// The text laid out on pages and drawn page by page (a PrintDocument's pages).
class TextPrint {
 public:
  // date: the text of the date in the header.
  TextPrint(std::string text, std::string title, std::string date);
  // Draws page `page` (laying the text out on page 0); true while further pages follow.
  bool draw_page(ui::DC& dc, const QRect& paper, int page);
  // After page 0: the layout.
  int pages() const { return pages_; }
  int lines_per_page() const { return lines_per_page_; }
  int columns() const { return columns_; }
  const std::vector<TextLine>& lines() const { return lines_; }

 private:
  void lay_out(ui::DC& dc, const QRect& paper);

  std::string text_, title_, date_;
  std::vector<TextLine> lines_;
  QRect area_;  // the text's area in device pixels
  int line_height_ = 0;
  int columns_ = 0;
  int lines_per_page_ = 0;
  int pages_ = 0;
};

// The text window's font for the printer at a resolution (10 points).
ui::Font text_print_font(int dpi);

// "&Print" (106): prints the text selected in the text window, or the whole text window when
// nothing is selected; an empty text window starts no job.
void PRINTFILE(ui::Window w);
