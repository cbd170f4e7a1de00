// The text window laid out on printed pages.
#include "shell/print_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/sys/clock.h"
#include "platform/ui/dialog.h"
#include "shell/print_job.h"
#include "shell/shell_state.h"
#include "teletext/teletext_font.h"

namespace {

bool continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence starting with c (1 for a stray byte).
size_t sequence_length(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

std::string today_text() {
  const platform::LocalTime t = platform::local_time();
  char s[16];
  std::snprintf(s, sizeof s, "%d/%d/%d", t.day, t.month, t.year);
  return s;
}

}  // namespace

namespace {

// Wraps the text's bytes [i, end), one line without its line end, into out.
void wrap_line(std::string_view text, size_t i, size_t end, int columns, std::vector<TextLine>& out) {
  size_t start = i;
  int col = 0;
  while (i < end) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int width = c == '\t' ? kTabColumns - col % kTabColumns : 1;
    // A character's bytes: the lead byte and the continuation bytes that follow it.
    const size_t want = sequence_length(c);
    size_t len = 1;
    while (len < want && i + len < end && continuation_byte(text[i + len])) ++len;
    if (col > 0 && col + width > columns) {
      out.push_back({start, i});
      start = i;
      col = 0;
      continue;
    }
    col += c == '\t' ? std::min(width, columns - col) : width;
    i += len;
  }
  out.push_back({start, end});
}

}  // namespace

std::vector<TextLine> wrap_text(std::string_view text, int columns) {
  std::vector<TextLine> out;
  columns = std::max(columns, 1);
  const size_t n = text.size();
  out.reserve(n / 32 + 1);
  const char* data = text.data();
  // The next CR at or after i (n when none is left), found once for the lines before it.
  size_t cr = 0;
  auto next_cr = [&](size_t from) {
    const void* p = from < n ? std::memchr(data + from, '\r', n - from) : nullptr;
    return p ? static_cast<size_t>(static_cast<const char*>(p) - data) : n;
  };
  cr = next_cr(0);
  size_t i = 0;
  while (i < n) {
    if (cr < i) cr = next_cr(i);
    const void* lf = std::memchr(data + i, '\n', std::min(cr, n) - i);
    const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : std::min(cr, n);
    // A line no longer in bytes than the width and without tabs prints as it stands.
    if (end - i <= static_cast<size_t>(columns) && std::memchr(data + i, '\t', end - i) == nullptr)
      out.push_back({i, end});
    else
      wrap_line(text, i, end, columns, out);
    i = end;
    if (i < n && text[i] == '\r') {
      ++i;
      if (i < n && text[i] == '\n') ++i;
    } else if (i < n) {
      ++i;  // "\n"
    }
  }
  return out;
}

std::string printed_line(std::string_view text, const TextLine& line) {
  std::string out;
  out.reserve(line.end - line.begin);
  int col = 0;
  for (size_t i = line.begin; i < line.end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      do {
        out += ' ';
      } while (++col % kTabColumns != 0);
      continue;
    }
    out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    if (!continuation_byte(static_cast<char>(c))) ++col;
  }
  return out;
}

ui::Font text_print_font(int dpi) {
  ui::Font f;
  // The text face first, so that "½" and the other Latin-1 signs print as letters; the mosaic
  // family then gives the block characters of pasted teletext pages.
  f.face = std::string(kTeletextTextFace) + "," + kTeletextFamily;
  f.height = -std::max(1, static_cast<int>(std::lround(kTextPointSize * dpi / 72.0)));
  f.pitch = ui::FontPitch::Fixed;
  return f;
}

TextPrint::TextPrint(std::string text, std::string title, std::string date)
    : text_(std::move(text)), title_(std::move(title)), date_(std::move(date)) {}

void TextPrint::lay_out(ui::DC& dc, const QRect& paper) {
  area_ = page_area(dc, paper);
  dc.select_font(text_print_font(dc.dpi()));
  const ui::TextMetrics m = dc.text_metrics();
  line_height_ = std::max(1, m.height + m.external_leading);
  constexpr int kProbe = 100;
  const double advance = dc.text_extent(std::string(kProbe, 'M')).width() / double(kProbe);
  columns_ = std::max(1, static_cast<int>(area_.width() / std::max(advance, 1.0)));
  // The header line and a blank line, then the text.
  lines_per_page_ = std::max(1, area_.height() / line_height_ - 2);
  lines_ = wrap_text(text_, columns_);
  pages_ = std::max(1, static_cast<int>((lines_.size() + lines_per_page_ - 1) / lines_per_page_));
}

bool TextPrint::draw_page(ui::DC& dc, const QRect& paper, int page) {
  if (page == 0) lay_out(dc, paper);
  dc.select_font(text_print_font(dc.dpi()));
  dc.set_background_mode(ui::BackgroundMode::Transparent);
  dc.set_text_colour(ui::kBlack);
  const int top = area_.top();
  char number[48];
  std::snprintf(number, sizeof number, "Page %d of %d", page + 1, pages_);
  dc.text_out(area_.left(), top, title_);
  dc.text_out(area_.center().x() - dc.text_extent(date_).width() / 2, top, date_);
  dc.text_out(area_.right() + 1 - dc.text_extent(number).width(), top, number);
  const size_t first = static_cast<size_t>(page) * lines_per_page_;
  const size_t last = std::min(lines_.size(), first + lines_per_page_);
  for (size_t k = first; k < last; ++k) {
    const TextLine& line = lines_[k];
    if (line.begin == line.end) continue;
    const int y = top + static_cast<int>(2 + k - first) * line_height_;
    dc.text_out(area_.left(), y, printed_line(text_, line));
  }
  return page + 1 < pages_;
}

void PRINTFILE(ui::Window w) {
  if (!ui::is_window(hwndTextWin)) return;
  // Text selected in the window: only that.
  std::string text = ui::edit_selected_text(hwndTextWin);
  if (text.empty()) text = ui::get_text(hwndTextWin);
  if (text.empty()) return;
  TextPrint print(std::move(text), kTextWindowTitle, today_text());
  PrintDocument doc;
  doc.draw_page = [&print](ui::DC& dc, const QRect& paper, int page) {
    return print.draw_page(dc, paper, page);
  };
  run_print_job(w, kTextWindowTitle, doc);
}
